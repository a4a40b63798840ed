/*
 * Carries out the single steps of a grab and release sequence, which are called from outside
 * through the registered operations. One group of methods switches button looks; the other moves
 * the glass cover under the arm and back to the parent noted on the first frame. Releasing the
 * cover also shows the plant objects again.
 */
#include "game/lab/Grabber.h"

#include "engine/core/Log.h"
#include "game/lab/LabPointer.h"

using namespace engine;
using lab::setShown;

NL_REGISTER(Grabber) {
    c.field("Glass", &Grabber::Glass)
        .field("GrabButton", &Grabber::GrabButton)
        .field("ReleaseButton", &Grabber::ReleaseButton)
        .field("PressedButton", &Grabber::PressedButton)
        .field("ScannerButton", &Grabber::ScannerButton)
        .field("GreenButton", &Grabber::GreenButton)
        .field("originalParent", &Grabber::originalParent)
        .field("grabPlantObjects", &Grabber::grabPlantObjects)
        .op("ButtonPressed", &Grabber::ButtonPressed)
        .op("ReadyGrab", &Grabber::ReadyGrab)
        .op("ReadyRelease", &Grabber::ReadyRelease)
        .op("ScannerButtonActivate", &Grabber::ScannerButtonActivate)
        .op("ScannerButtonDeactivate", &Grabber::ScannerButtonDeactivate)
        .op("MakeGlassChild", &Grabber::MakeGlassChild)
        .op("UnparentGlass", &Grabber::UnparentGlass)
        .op("EnableAllGrabPlantObjects", &Grabber::EnableAllGrabPlantObjects)
        .op("DisableAllGrabPlantObjects", &Grabber::DisableAllGrabPlantObjects);
}

namespace {
void noGlass() { log::warning("Glass object is not assigned."); }
}  // namespace

void Grabber::onFirstFrame() {
    if (!Glass) {
        noGlass();
        return;
    }
    // This replaces any parent set in the scene data. The cover must not hang on the arm yet: the
    // arm would then be noted as its home, and UnparentGlass would leave it there.
    originalParent = Glass->transform().parent();
}

// Only the green and pressed looks swap here; GrabButton and ReleaseButton stay as they were.
void Grabber::ButtonPressed() {
    setShown(PressedButton, true);
    setShown(GreenButton, false);
}

void Grabber::ReadyGrab() {
    setShown(GrabButton, true);
    setShown(GreenButton, true);
    setShown(PressedButton, false);
}

void Grabber::ReadyRelease() {
    setShown(ReleaseButton, true);
    setShown(GreenButton, true);
    setShown(PressedButton, false);
}

void Grabber::ScannerButtonActivate() { setShown(ScannerButton, true); }
void Grabber::ScannerButtonDeactivate() { setShown(ScannerButton, false); }

void Grabber::MakeGlassChild() {
    if (!Glass) {
        noGlass();
        return;
    }
    // As a child of this object the cover moves with the arm, with no work per frame.
    Glass->transform().setParent(&transform(), true);
}

void Grabber::UnparentGlass() {
    if (!Glass) {
        noGlass();
    } else {
        // Back where it came from; a cover that stood at the top level goes back there.
        Glass->transform().setParent(originalParent.get(), true);
    }
    // Runs with or without a cover, so a missing Glass does not keep the plant objects hidden.
    EnableAllGrabPlantObjects();
}

void Grabber::EnableAllGrabPlantObjects() {
    for (auto& o : grabPlantObjects) setShown(o, true);
}

// MakeGlassChild does not call this, so a sequence that wants the plant objects hidden calls it as
// its own step; UnparentGlass shows them again.
void Grabber::DisableAllGrabPlantObjects() {
    for (auto& o : grabPlantObjects) setShown(o, false);
}
