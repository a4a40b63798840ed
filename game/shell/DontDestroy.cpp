#include "game/shell/DontDestroy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

engine::Ref<DontDestroy> DontDestroy::instance;

NL_REGISTER(DontDestroy) {}

void DontDestroy::onCreate() {
    // 1. The first copy persists; a later one (from a reloaded scene) goes away.
    if (!instance) {
        world().dontDestroyOnLoad(sceneObject());
        instance = this;
    } else {
        world().destroy(sceneObject());
    }
    // 2.-3. Back in the main menu the persistent copy is dropped, so the next scene that
    // has one brings a fresh copy. Every copy subscribes; each one leaves with its object.
    world().sceneLoaded.add(
        [](const SceneInfo& scene) {
            if (scene.name == "MainMenu" && instance) instance->world().destroy(instance->sceneObject());
        },
        this);
}

void DontDestroy::onDestroy() { world().sceneLoaded.removeOwner(this); }
