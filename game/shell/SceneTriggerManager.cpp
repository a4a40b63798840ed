/*
 * Loads the scene named in the scene data, either when a collider tagged "Player" enters or when
 * ChangeScene is called directly. With no name set, it logs a warning and loads nothing.
 */
#include "game/shell/SceneTriggerManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

using namespace engine;

NL_REGISTER(SceneTriggerManager) {
    c.field("nextSceneName", &SceneTriggerManager::nextSceneName).op("ChangeScene", &SceneTriggerManager::ChangeScene);
}

void SceneTriggerManager::onTriggerEnter(Collider& other) {
    if (other.compareTag("Player")) ChangeScene();
}

void SceneTriggerManager::ChangeScene() {
    if (nextSceneName.empty()) {
        log::warning("Next scene name is not set in the SceneChangeTrigger component.");
        return;
    }
    world().loadScene(nextSceneName);
}
