#include "game/effects/FlashlightMask.h"

#include "engine/input/Input.h"
#include "game/player/InputManager.h"

using namespace engine;

NL_REGISTER(FlashlightMask) {
    c.field("Light", &FlashlightMask::Light)
        .field("src", &FlashlightMask::src)
        .field("Sound1", &FlashlightMask::Sound1)
        .field("isFlashlightOn", &FlashlightMask::isFlashlightOn)
        .op("TurnOnFlashlight", &FlashlightMask::TurnOnFlashlight)
        .op("TurnOffFlashlight", &FlashlightMask::TurnOffFlashlight)
        .op("PlaySpund", &FlashlightMask::PlaySpund)
        .op("Toggle", &FlashlightMask::Toggle);
}

void FlashlightMask::onFrame() {
    // F is read straight from the keyboard. The player's flashlight control (the gamepad's
    // d-pad left, as rebound) works it too: a gamepad has no F.
    Keyboard* kb = Keyboard::current();
    if ((kb && kb->key(Key::F).wasPressedThisFrame) || holvane::InputManager::toggleFlashLight) Toggle();
}

void FlashlightMask::Toggle() {
    if (isFlashlightOn) TurnOffFlashlight();
    else TurnOnFlashlight();
}

void FlashlightMask::TurnOnFlashlight() {
    if (Light) Light->setActive(true);
    PlaySpund();
    isFlashlightOn = true;
}

void FlashlightMask::TurnOffFlashlight() {
    if (Light) Light->setActive(false);
    PlaySpund();
    isFlashlightOn = false;
}

void FlashlightMask::PlaySpund() {
    if (!src) return;
    src->clip = Sound1;
    src->play();
}
