/*
 * Loads the scene named in nextScene on the first frame.
 */
#include "game/shell/BootScene.h"

#include "engine/core/World.h"

NL_REGISTER(BootScene) { c.field("nextScene", &BootScene::nextScene); }

void BootScene::onFirstFrame() { world().loadScene(nextScene); }
