/*
 * Turns captured mouse motion and the right stick into pointer events on the pad's own object.
 * uiUpdate() handles capture and release, sums the motion of both devices, and then either calls
 * deliver(), which opens a drag when none is running, or endDrag() when nothing moved. A drag
 * therefore lasts as long as there is motion in each update, and a pause followed by new motion
 * starts another one with a fresh press.
 */
#include "engine/ui/SlidePad.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// A pointer id of its own lets handlers tell these drags from those of other pointers.
constexpr int kSyntheticPointer = -10;

PointerEventData synthetic(Vector2 position, Vector2 delta) {
    PointerEventData d;
    d.pointerId = kSyntheticPointer;
    d.position = position;
    d.delta = delta;
    d.pressPosition = position;
    d.synthetic = true;
    d.dragging = true;
    return d;
}

// Targets are gathered before any is called, because a handler may add or remove components and
// upset the loop over them. Each is checked again just before its call, since an earlier handler
// may have destroyed or disabled it.
template <class H, class F> void sendTo(SceneObject& o, F&& f) {
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled() && dynamic_cast<H*>(b)) targets.emplace_back(b);
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) f(*dynamic_cast<H*>(b));
}
}  // namespace

void SlidePad::deliver(Vector2 delta, Vector2 position) {
    PointerEventData d = synthetic(position, delta);
    d.pointerEnter = d.pointerPress = d.pointerDrag = &sceneObject();
    // The first motion sends press, begin and drag in that order within one call, so handlers that
    // set themselves up on press are ready for the first delta.
    if (!dragging_) {
        dragging_ = true;
        sendTo<IPointerDownHandler>(sceneObject(), [&](IPointerDownHandler& h) { h.onPointerDown(d); });
        sendTo<IBeginDragHandler>(sceneObject(), [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
    }
    sendTo<IDragHandler>(sceneObject(), [&](IDragHandler& h) { h.onDrag(d); });
}

void SlidePad::endDrag(Vector2 position) {
    if (!dragging_) return;
    // Cleared before the handlers run, so a handler that disables the pad does not cause a second
    // release through onDisable().
    dragging_ = false;
    PointerEventData d = synthetic(position, {});
    d.dragging = false;
    d.pointerEnter = d.pointerPress = &sceneObject();
    sendTo<IPointerUpHandler>(sceneObject(), [&](IPointerUpHandler& h) { h.onPointerUp(d); });
    sendTo<IEndDragHandler>(sceneObject(), [&](IEndDragHandler& h) { h.onEndDrag(d); });
}

void SlidePad::uiUpdate() {
    auto& in = InputSystem::of(world());
    auto* ui = UiSystem::current();
    bool capturedNow = false;
    if (captureOnClick && mouseLook && !in.pointerCaptured() && in.mousePresent && in.mouseDown(MouseButton::Left) && ui) {
        // A click into the game (on the pad, the world or nothing) takes the pointer for looking.
        SceneObject* over = ui->hovered(-1);
        bool onPad = over && over->transform().isChildOf(transform());
        if (onPad || !ui->isPointerOverWidget(-1)) {
            in.setPointerCaptured(true);
            capturedNow = true;  // the motion that brought the pointer here is not a look
        }
    }
    if (in.pointerCaptured()) {
        // Looked up by name on each update, so a changed releaseKey works at once. A name that
        // gives Key::None never releases the pointer.
        Key release = keyFromName(releaseKey);
        if (release != Key::None && in.keyDown(release)) in.setPointerCaptured(false);
    }
    Vector2 delta;
    // Capture is asked about again here, so the update in which the release key goes down adds no
    // mouse motion.
    if (mouseLook && in.pointerCaptured() && !capturedNow) delta += in.mouseDelta();
    if (gamepadLook) {
        int p = in.currentPad();
        if (p >= 0) {
            Vector2 stick = in.gamepadHandle(p)->rightStick();
            if (stick != Vector2{}) {
                // Stick up looks up: the pointer moves up the screen (y down).
                Vector2 d = Vector2(stick.x, -stick.y) * (gamepadSpeed * Time::unscaledDeltaTime());
                // The stick has to move the pointer itself, before mousePosition() is read below.
                // Half deflection at 800 pixels per second over 0.01 seconds is 4 pixels.
                in.movePointerBy(d);
                delta += d;
            }
        }
    }
    if (delta != Vector2{}) deliver(delta, in.mousePosition());
    else endDrag(in.mousePosition());
}

void SlidePad::onDisable() {
    if (auto* in = InputSystem::current()) {
        // Ends a running drag so that handlers get their release and do not wait for motion from a
        // disabled pad.
        endDrag(in->mousePosition());
        // The last pad going away gives the pointer back.
        bool other = false;
        if (auto* ui = UiSystem::current())
            for (UiElement* e : ui->elements())
                if (e != this && objectCast<SlidePad>(e) && e->isActiveAndEnabled()) other = true;
        if (!other) in->setPointerCaptured(false);
    }
    UiElement::onDisable();
}

NL_REGISTER(SlidePad) {
    c.field("captureOnClick", &SlidePad::captureOnClick)
        .field("mouseLook", &SlidePad::mouseLook)
        .field("gamepadLook", &SlidePad::gamepadLook)
        .field("gamepadSpeed", &SlidePad::gamepadSpeed)
        .field("releaseKey", &SlidePad::releaseKey);
}

}  // namespace engine
