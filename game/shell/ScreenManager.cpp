/*
 * Passes the switch's value straight to the engine's full-screen setting and keeps no state.
 */
#include "game/shell/ScreenManager.h"

#include "engine/platform/Application.h"

NL_REGISTER(ScreenManager) { c.op("SetFullscreen", &ScreenManager::SetFullscreen); }

void ScreenManager::SetFullscreen(bool isFullscreen) { engine::Screen::setFullScreen(isFullscreen); }
