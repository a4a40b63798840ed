/*
 * Switches both off through GameEntry::Antiaddiction on the first frame.
 */
#include "game/shell/GameScene.h"

#include "game/sdk/GameEntry.h"

NL_REGISTER(GameScene) {}

void GameScene::onFirstFrame() {
    GameEntry::Antiaddiction->ShowLoadingPanel(false);
    GameEntry::Antiaddiction->CanvasLogEnable(false);
}
