/*
 * Computes interface rectangles by walking down from the canvas. root() makes a node from the
 * screen and its safe area, child() derives one object's node from its parent's, and nodeOf()
 * chains them from the canvas to the asked object. toScreen() turns the node into pixels with y
 * down. Nothing is cached: rect(), size() and pixelScale() redo the whole walk, so they see anchor
 * changes at once but cost more the deeper the object sits.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine {

namespace ui::layout {

// Screen sizes are held to at least 1, so a zero-sized window still gives a usable node. Without a
// canvas, one unit is one pixel.
Node root(const Canvas* canvas) {
    Node n;
    n.screenHeight = static_cast<float>(std::max(1, Screen::height()));
    n.canvasScale = canvas ? canvas->scale() : 1.f;
    Vector2 screen(static_cast<float>(std::max(1, Screen::width())), n.screenHeight);
    // A canvas lays out inside the safe area: nothing anchored to an edge lands under a
    // phone's camera cut-out. Layout runs y up, the insets are given y down.
    SafeInsets in = Screen::safeInsets();
    // The second inset is limited to what the first leaves, so max never falls below min: on a
    // 1000 pixel width, insets of 600 and 700 become 600 and 400, an empty area rather than an
    // inverted one.
    float left = std::clamp(static_cast<float>(in.left), 0.f, screen.x), right = std::clamp(static_cast<float>(in.right), 0.f, screen.x - left);
    float top = std::clamp(static_cast<float>(in.top), 0.f, screen.y), bottom = std::clamp(static_cast<float>(in.bottom), 0.f, screen.y - top);
    n.min = Vector2(left, bottom) / n.canvasScale;
    n.max = Vector2(screen.x - right, screen.y - top) / n.canvasScale;
    return n;
}

Node child(const Node& parent, SceneObject& object) {
    RectTransform* rt = object.getComponent<RectTransform>();
    if (!rt) return parent;
    Node n = parent;
    Vector2 psize = parent.max - parent.min;
    Vector2 aMin = parent.min + psize * rt->anchorMin;
    Vector2 aMax = parent.min + psize * rt->anchorMax;
    Vector2 span = aMax - aMin;
    Vector2 size = span + rt->sizeDelta;
    // The height depends on the width, so it is known only after size.x. It is written back to
    // sizeDelta.y, which means that even a const query such as rect() can change the component
    // here.
    if (Text* t = object.getComponent<Text>(); t && t->fitHeight && t->enabled()) {
        float h = t->layoutForWidth(size.x).height;
        rt->sizeDelta.y = h - span.y;
        size.y = h;
    }
    // The pivot's fraction is taken of the anchors' span, not of the object's size. With aMin 0,
    // span 200, pivot 0.5 and position 10 the pivot lies at 110; a size of 50 then gives 85 to
    // 135.
    Vector2 pivotPos = aMin + span * rt->pivot + rt->anchoredPosition;
    n.min = pivotPos - size * rt->pivot;
    n.max = n.min + size;
    Vector3 ls = object.transform().localScale();
    Vector2 k(ls.x, ls.y);
    n.scale = parent.scale * k;
    // Points map as offset + scale * p, and this offset keeps the pivot fixed while the rest
    // scales about it. With an unscaled parent, pivot at 100 and k = 2, the offset is -100: 100
    // stays at 100 and 110 goes to 120.
    n.offset = parent.offset + parent.scale * (pivotPos * (Vector2(1, 1) - k));
    return n;
}

Rect toScreen(const Node& n) {
    Vector2 a = n.offset + n.scale * n.min;
    Vector2 b = n.offset + n.scale * n.max;
    // A negative scale swaps the corners, so they are sorted before the rectangle is built.
    Vector2 lo = Vector2::min(a, b), hi = Vector2::max(a, b);
    float s = n.canvasScale;
    return Rect::minMax({lo.x * s, n.screenHeight - hi.y * s}, {hi.x * s, n.screenHeight - lo.y * s});
}

// The walk does not stop at the first canvas, so the topmost one wins when canvases are nested.
Canvas* rootCanvas(const SceneObject& object) {
    Canvas* found = nullptr;
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->sceneObject().getComponent<Canvas>()) found = c;
    return found;
}

Node nodeOf(SceneObject& object) {
    Canvas* canvas = rootCanvas(object);
    std::vector<SceneObject*> chain;
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        // The canvas object itself is left out: its node is the root node, and its own
        // RectTransform and local scale have no part in the layout.
        if (canvas && &t->sceneObject() == &canvas->sceneObject()) break;
        chain.push_back(&t->sceneObject());
    }
    Node n = root(canvas);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = child(n, **it);
    return n;
}

}  // namespace ui::layout

Rect RectTransform::rect() const { return ui::layout::toScreen(ui::layout::nodeOf(sceneObject())); }

Vector2 RectTransform::size() const {
    auto n = ui::layout::nodeOf(sceneObject());
    return n.max - n.min;
}

Canvas* RectTransform::canvas() const { return ui::layout::rootCanvas(sceneObject()); }

float RectTransform::pixelScale() const { return ui::layout::pixelScale(ui::layout::nodeOf(sceneObject())); }

void RectTransform::setScreenPosition(Vector2 px) {
    Rect now = rect();
    // Where the pivot is now, in pixels (y down; the pivot's y counts up).
    Vector2 pivotPx(now.x + now.width * pivot.x, now.y + now.height * (1 - pivot.y));
    Vector2 d = px - pivotPx;
    float s = 1;
    // anchoredPosition is in the parent's units, so the parent's scale counts and not this
    // object's own. At a scale of 2, a shift of 30 pixels right and 10 down adds (15, -5).
    if (Transform* p = transform().parent()) s = ui::layout::pixelScale(ui::layout::nodeOf(p->sceneObject()));
    else s = ui::layout::root(canvas()).canvasScale;
    if (s <= 0) return;
    anchoredPosition += Vector2(d.x / s, -d.y / s);
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::setSize(int axis, float size) {
    auto parentNode = transform().parent() ? ui::layout::nodeOf(transform().parent()->sceneObject())
                                           : ui::layout::root(canvas());
    Vector2 psize = parentNode.max - parentNode.min;
    // With a parent 400 wide and anchors 0.25 to 0.75 the span is 200, so a wanted size of 250
    // stores a sizeDelta of 50.
    float span = psize[axis] * (anchorMax[axis] - anchorMin[axis]);
    sizeDelta[axis] = size - span;
}

NL_REGISTER(RectTransform) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .op("Stretch", &RectTransform::stretch);
}

}  // namespace engine
