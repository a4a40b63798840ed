/*
 * Swaps a button between its ready and pressed looks and switches a trigger object, purely by
 * showing and hiding scene objects. The class keeps no state, so any operation can be called at
 * any time or repeated with the same result. Unset references are skipped.
 */
#include "game/lab/MicroscopeActivate.h"

#include "game/lab/LabPointer.h"

using namespace engine;
using lab::setShown;

NL_REGISTER(MicroscopeActivate) {
    c.field("ReadyButton", &MicroscopeActivate::ReadyButton)
        .field("PressedButton", &MicroscopeActivate::PressedButton)
        .field("ButtonColliderUp", &MicroscopeActivate::ButtonColliderUp)
        .field("ButtonColliderDown", &MicroscopeActivate::ButtonColliderDown)
        .field("MicroscopeTrigger", &MicroscopeActivate::MicroscopeTrigger)
        .op("ButtonPressed", &MicroscopeActivate::ButtonPressed)
        .op("ReadyMicro", &MicroscopeActivate::ReadyMicro)
        .op("ReadyUP", &MicroscopeActivate::ReadyUP)
        .op("ReadyDown", &MicroscopeActivate::ReadyDown)
        .op("ActivateTrigger", &MicroscopeActivate::ActivateTrigger)
        .op("DeactivateTrigger", &MicroscopeActivate::DeactivateTrigger);
}

void MicroscopeActivate::ButtonPressed() {
    setShown(PressedButton, true);
    setShown(ReadyButton, false);
}

// Changes the looks only; the two variants below also bring back a collider object.
void MicroscopeActivate::ReadyMicro() {
    setShown(ReadyButton, true);
    setShown(PressedButton, false);
}

// Shows the upper collider object and leaves the lower one as it is. No method here hides either.
void MicroscopeActivate::ReadyUP() {
    setShown(ButtonColliderUp, true);
    setShown(ReadyButton, true);
    setShown(PressedButton, false);
}

void MicroscopeActivate::ReadyDown() {
    setShown(ButtonColliderDown, true);
    setShown(ReadyButton, true);
    setShown(PressedButton, false);
}

void MicroscopeActivate::ActivateTrigger() { setShown(MicroscopeTrigger, true); }
void MicroscopeActivate::DeactivateTrigger() { setShown(MicroscopeTrigger, false); }
