#pragma once
// Pointer events for widgets and for objects with colliders. A Behaviour that also derives
// one of the handler interfaces below gets that event when its object (or a child without a
// handler of its own) is the topmost thing under the pointer: widgets first, in drawing
// order from the top, then the collider hit by a ray from the main camera. Widgets block
// the world behind them.
//
// Pointers: the mouse is pointer -1; fingers are pointers 0, 1, 2... by finger id. Positions
// are screen pixels, origin at the top left, y down.
#include "engine/input/InputEvent.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    int pointerId = -1;
    MouseButton button = MouseButton::Left;
    Vector2 position;       // now
    Vector2 delta;          // since the last event for this pointer
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;    // wheel notches (scroll events)
    SceneObject* pointerEnter = nullptr;  // what it is over (the hit object)
    SceneObject* pointerPress = nullptr;  // the object that took the press
    SceneObject* pointerDrag = nullptr;   // the object being dragged
    bool dragging = false;
    int clickCount = 0;
    float clickTime = 0;  // unscaled seconds of the last click
    // The ray hit a collider rather than a widget.
    bool worldHit = false;
    Vector3 worldPosition;
    // Made by the engine from mouse look or the gamepad's right stick, not a real finger.
    bool synthetic = false;
};

class IPointerEnterHandler {
public:
    virtual void onPointerEnter(const PointerEventData&) = 0;
protected:
    ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
public:
    virtual void onPointerExit(const PointerEventData&) = 0;
protected:
    ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
public:
    virtual void onPointerDown(const PointerEventData&) = 0;
protected:
    ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual void onPointerUp(const PointerEventData&) = 0;
protected:
    ~IPointerUpHandler() = default;
};
// Down and up on the same object without a drag in between.
class IPointerClickHandler {
public:
    virtual void onPointerClick(const PointerEventData&) = 0;
protected:
    ~IPointerClickHandler() = default;
};
class IBeginDragHandler {
public:
    virtual void onBeginDrag(const PointerEventData&) = 0;
protected:
    ~IBeginDragHandler() = default;
};
// Dragging starts once the pointer moved dragThreshold pixels from where it went down,
// unless the handler asks for every movement at once.
class IDragHandler {
public:
    virtual void onDrag(const PointerEventData&) = 0;
    virtual bool useDragThreshold() const { return true; }
protected:
    ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual void onEndDrag(const PointerEventData&) = 0;
protected:
    ~IEndDragHandler() = default;
};
class IScrollHandler {
public:
    virtual void onScroll(const PointerEventData&) = 0;
protected:
    ~IScrollHandler() = default;
};

}  // namespace engine
