/*
 * Swaps two button sets, showing one and hiding the other; nothing runs at start, so the scene's
 * own state stands until the first call.
 */
#include "game/lab/ComputerButtons.h"

#include "game/lab/LabPointer.h"

using lab::setShown;

NL_REGISTER(ComputerButtons) {
    c.field("OffButtons", &ComputerButtons::OffButtons)
        .field("OnButtons", &ComputerButtons::OnButtons)
        .op("On", &ComputerButtons::On)
        .op("Off", &ComputerButtons::Off);
}

void ComputerButtons::On() {
    setShown(OnButtons, true);
    setShown(OffButtons, false);
}

void ComputerButtons::Off() {
    setShown(OnButtons, false);
    setShown(OffButtons, true);
}
