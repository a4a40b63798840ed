/*
 * Shows or hides the three station buttons as one group, so one call locks them all and another
 * frees them.
 */
#include "game/lab/Buttons.h"

#include "game/lab/LabPointer.h"

using lab::setShown;

NL_REGISTER(Buttons) {
    c.field("MicroscopeButton", &Buttons::MicroscopeButton)
        .field("GrabberButton", &Buttons::GrabberButton)
        .field("ScannerButton", &Buttons::ScannerButton)
        .op("ActivateButtons", &Buttons::ActivateButtons)
        .op("DeactivateButtons", &Buttons::DeactivateButtons);
}

// No earlier state is kept: a button that was hidden on its own before the call shows again too.
void Buttons::ActivateButtons() {
    setShown(MicroscopeButton, true);
    setShown(GrabberButton, true);
    setShown(ScannerButton, true);
}

void Buttons::DeactivateButtons() {
    setShown(MicroscopeButton, false);
    setShown(GrabberButton, false);
    setShown(ScannerButton, false);
}
