/*
 * Hands the switch's value to the engine's virtual input and keeps no copy.
 */
#include "game/shell/UICompatibility.h"

#include "engine/input/VirtualInput.h"

NL_REGISTER(UICompatibility) { c.op("SetCompatibility", &UICompatibility::SetCompatibility); }

void UICompatibility::SetCompatibility(bool value) { engine::VirtualInput::setUICompatibility(value); }
