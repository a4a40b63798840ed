#pragma once
// The layout rectangle of an interface object, beside its Transform. Layout values are in
// canvas units with y up, as layouts are written: anchors and pivot are 0..1 of the parent's
// rectangle with (0, 0) at its bottom left; the object's local scale (Transform) scales it
// about its pivot, children included. The computed rectangle rect() is in screen pixels,
// origin top left, y down. Objects under a canvas without a RectTransform fill their parent.
#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Behaviour {
    NL_CLASS(RectTransform, Behaviour)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};       // size minus the anchors' span, canvas units
    Vector2 anchoredPosition{0, 0};    // pivot relative to the anchors' reference point

    // Screen pixels (y down), as of now.
    Rect rect() const;
    // Size in canvas units, before scaling.
    Vector2 size() const;
    // The root canvas above (or on) this object; null when there is none.
    Canvas* canvas() const;
    // Pixels per canvas unit at this object (canvas scale times local scales).
    float pixelScale() const;
    bool containsScreenPoint(Vector2 pixels) const { return rect().contains(pixels); }

    // Moves the object so that its pivot lands on a screen pixel (y down).
    void setScreenPosition(Vector2 pixels);
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void stretch();
    // Sets the size along one axis (0 x, 1 y) whatever the anchors are.
    void setSize(int axis, float size);
};

}  // namespace engine
