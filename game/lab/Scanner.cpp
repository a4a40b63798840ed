/*
 * Switches the scanner's scene objects on and off when its ops are called, keeping no state beyond
 * the references. The start button is two looks and a collider flipped together; the result texts
 * are two lists that appear together but are hidden in two stages by a routine.
 */
#include "game/lab/Scanner.h"

#include "game/lab/LabPointer.h"

using namespace engine;
using lab::setShown;

NL_REGISTER(Scanner) {
    c.field("ReadyButton", &Scanner::ReadyButton)
        .field("PressedButton", &Scanner::PressedButton)
        .field("ButtonCollider", &Scanner::ButtonCollider)
        .field("GrabberButtonCollider", &Scanner::GrabberButtonCollider)
        .field("HolderText", &Scanner::HolderText)
        .field("ComputerText", &Scanner::ComputerText)
        .field("grabPlantObjects", &Scanner::grabPlantObjects)
        .op("ButtonPressed", &Scanner::ButtonPressed)
        .op("ReadyScanner", &Scanner::ReadyScanner)
        .op("ReadyGrabber", &Scanner::ReadyGrabber)
        .op("DeactivateGrabber", &Scanner::DeactivateGrabber)
        .op("ActivateHolderText", &Scanner::ActivateHolderText)
        .op("DeactivateHolderText", &Scanner::DeactivateHolderText)
        .op("DisableAllGrabPlantObjects", &Scanner::DisableAllGrabPlantObjects)
        .op("EnableAllGrabPlantObjects", &Scanner::EnableAllGrabPlantObjects);
}

namespace {
void showAll(const std::vector<Ref<SceneObject>>& list, bool on) {
    for (auto& o : list) setShown(o, on);  // unset entries are skipped
}
}  // namespace

// The collider goes along with the ready look; ReadyScanner is the exact reverse and restores
// both.
void Scanner::ButtonPressed() {
    setShown(PressedButton, true);
    setShown(ReadyButton, false);
    setShown(ButtonCollider, false);
}

void Scanner::ReadyScanner() {
    setShown(ReadyButton, true);
    setShown(PressedButton, false);
    setShown(ButtonCollider, true);
}

// Only the grabber's collider is switched here; the start button keeps its state.
void Scanner::ReadyGrabber() { setShown(GrabberButtonCollider, true); }
void Scanner::DeactivateGrabber() { setShown(GrabberButtonCollider, false); }

void Scanner::ActivateHolderText() {
    showAll(HolderText, true);
    showAll(ComputerText, true);
}

void Scanner::DeactivateHolderText() { startRoutine(HideTexts()); }

// A coroutine, so frames go on during the wait and the device's texts stay up 2 s longer than the
// computer's.
Routine Scanner::HideTexts() {
    // 1. the computer's texts go at once
    showAll(ComputerText, false);
    // 2. wait 2 s
    co_await seconds(2.f);
    // 3. then the device's own
    showAll(HolderText, false);
}

// Doesn't remember which entries were showing, so the enabling counterpart shows every set entry.
void Scanner::DisableAllGrabPlantObjects() { showAll(grabPlantObjects, false); }
void Scanner::EnableAllGrabPlantObjects() { showAll(grabPlantObjects, true); }
