/*
 * Sets the target frame rate to 60 on the first frame.
 */
#include "game/shell/FPSlimit.h"

#include "engine/platform/Application.h"

NL_REGISTER(FPSlimit) {}

void FPSlimit::onFirstFrame() { engine::Application::setTargetFrameRate(60); }
