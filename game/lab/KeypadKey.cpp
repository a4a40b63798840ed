/*
 * Sends one key's text to the KeypadController found on this object or above it, either from a
 * pointer click or from the prompt. Both ways end in SendKey, and the latch set by Pressed makes
 * Use wait until the click's button is up.
 */
#include "game/lab/KeypadKey.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/lab/KeypadController.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(KeypadKey) {
    c.field("key", &KeypadKey::key).field("pressSound", &KeypadKey::pressSound).op("SendKey", &KeypadKey::SendKey)
        .op("Use", &KeypadKey::Use);
}

void KeypadKey::SendKey() {
    auto* keypad = sceneObject().getComponentInParent<KeypadController>();
    if (!keypad) {
        log::error("KeypadKey on " + sceneObject().path() + ": no KeypadController on this object or above it.");
        return;
    }
    // Played only once a keypad is found, so a key without one stays silent.
    if (pressSound) pressSound->PlayOneShot();
    keypad->PasswordEntry(key);
}

void KeypadKey::Pressed() {
    SendKey();
    latch_.clicked();
}

void KeypadKey::Use() {
    if (latch_.allowsPrompt()) SendKey();
}
