/*
 * Reduces mouse and touch input to one question, whether and where the world was pressed in this
 * frame, and adds a look test along the camera's forward ray. press() gives the answer, and the
 * pressed, position and cursor helpers ask it again instead of storing it. Taps depend on start
 * times in a shared list that press() and pointerReleased() fill. One of them must therefore run
 * in the frame a finger goes down, or its lift is not taken as a tap.
 */
#include "game/lab/LabPointer.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SlidePad.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace lab {

namespace {
Vector2 centre() { return Input::screenSize() * 0.5f; }

// A widget under the point that keeps presses from the world: anything but the look pad.
bool onControl(Vector2 at) {
    auto* ui = UiSystem::current();
    Graphic* g = ui ? ui->raycast(at) : nullptr;
    if (!g) return false;
    // The search goes upwards, so a graphic placed under a look pad lets presses through as well.
    return !g->sceneObject().getComponentInParent<SlidePad>();
}

// When each finger went down (a tap is quick), per input system.
struct FingerStart {
    const InputSystem* input;
    int finger;
    float at;
};
std::vector<FingerStart>& starts() {
    static std::vector<FingerStart> s;
    return s;
}

void noteStarts(const InputSystem& in) {
    for (const Touch& t : in.touches()) {
        // Touches made from the mouse are left out because the mouse button is handled separately.
        if (t.fromMouse || t.phase != Touch::Phase::Began) continue;
        // Replaces an older entry, since finger ids come back and this may run several times in a
        // frame. The list thus holds one start per finger and input system.
        std::erase_if(starts(), [&](const FingerStart& f) { return f.input == &in && f.finger == t.fingerId; });
        starts().push_back({&in, t.fingerId, Time::unscaledTime()});
    }
}

// With the 0.3 s limit, a finger down at 10.0 s and up at 10.25 s is quick, and one up at 10.4 s
// is not. The small extra allows for float rounding at the limit; a finger without a recorded
// start is not quick.
bool quick(const InputSystem& in, const Touch& t) {
    for (const FingerStart& f : starts())
        if (f.input == &in && f.finger == t.fingerId) return Time::unscaledTime() - f.at <= kTapSeconds + 1e-4f;
    return false;
}

// A finger lifted where it went down, soon after, and not from a touch control.
bool tapped(const InputSystem& in, const Touch& t) {
    // The control test uses the starting point, so a finger that began on a button does not press
    // the world by sliding just off it.
    return !t.fromMouse && t.phase == Touch::Phase::Ended && (t.position - t.startPosition).magnitude() <= kTapSlop &&
           quick(in, t) && !onControl(t.startPosition);
}
}  // namespace

Press press() {
    Press p;
    auto* in = InputSystem::current();
    if (!in) return p;
    noteStarts(*in);
    if (in->mouseDown(MouseButton::Left)) {
        // Captured before this click: looking, so the crosshair presses. Otherwise the
        // cursor was free (the click may have just captured it).
        if (in->pointerCaptured() && !in->pointerCapturedThisFrame()) return {true, centre(), false};
        Vector2 at = in->mousePosition();
        if (!onControl(at)) return {true, at, true};
    }
    for (const Touch& t : in->touches())
        if (tapped(*in, t)) return {true, t.position, false};
    return p;
}

bool pointerPressed() { return press().down; }

bool pointerReleased() {
    auto* in = InputSystem::current();
    if (!in) return false;
    // A mouse release counts wherever the cursor is, even over a control, unlike a press.
    if (in->mouseUp(MouseButton::Left)) return true;
    noteStarts(*in);
    for (const Touch& t : in->touches())
        if (tapped(*in, t)) return true;
    return false;
}

bool pointerHeld() {
    auto* in = InputSystem::current();
    return in && in->mouseHeld(MouseButton::Left);
}

Vector2 pointerPosition() {
    Press p = press();
    if (p.down) return p.at;
    auto* in = InputSystem::current();
    if (!in) return centre();
    if (in->pointerCaptured()) return centre();
    // Goes from the last listed touch backwards and skips fingers that have wandered past the slop
    // or began on a control.
    for (auto it = in->touches().rbegin(); it != in->touches().rend(); ++it)
        if (!it->fromMouse && (it->position - it->startPosition).magnitude() <= kTapSlop && !onControl(it->startPosition))
            return it->position;
    return in->mousePresent ? in->mousePosition() : centre();
}

void keepCursorFree() {
    // Both conditions matter: a click made while already looking must keep its capture, and a
    // click on a control is no press of the world.
    auto* in = InputSystem::current();
    if (in && in->pointerCapturedThisFrame() && press().freeCursor) in->setPointerCaptured(false);
}

bool lookingAt(const SceneObject& station, float reach) {
    Camera* cam = Camera::main();
    if (!cam || !station.activeInHierarchy()) return false;
    RaycastHit hit;
    // All layers are tested, so another collider in front of the station can take the hit and make
    // the answer false.
    if (!physics::raycast(cam->transform().position(), cam->transform().forward(), hit, reach, physics::AllLayers) ||
        !hit.collider)
        return false;
    Transform& t = hit.collider->sceneObject().transform();
    return t.isChildOf(station.transform());
}

}  // namespace lab
