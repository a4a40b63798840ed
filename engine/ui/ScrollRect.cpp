/*
 * Scrolls by changing the content's anchoredPosition. Drags and wheel turns go through moveBy(),
 * which drops the disabled axes, and then clampContent(), which compares the pixel rectangles of
 * content and view and pushes the content back. The normalized positions are not stored but worked
 * out from the same two rectangles. Rectangles are in pixels with y down and anchoredPosition in
 * canvas units with y up, hence the divisions by pixelScale() and the flipped signs on y.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

Rect ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v->rect();
    auto* rt = getComponent<RectTransform>();
    return rt ? rt->rect() : Rect{};
}

void ScrollRect::moveBy(Vector2 units) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) units.x = 0;
    if (!vertical) units.y = 0;
    c->anchoredPosition += units;
}

// Both axes are corrected even if scrolling on one is switched off, so content on a disabled axis
// is also held to the view.
void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view = viewRect(), r = c->rect();
    float s = c->pixelScale();
    if (s <= 0) return;
    // Shifts in screen pixels (y down); content smaller than the view sits at its top left.
    float dx = 0, dy = 0;
    // For a view from 0 to 400 and content from -700 to 300, the right edge has come 100 short, so
    // dx is 100 and the content ends at the view's edge.
    if (r.width <= view.width) dx = view.x - r.x;
    else if (r.x > view.x) dx = view.x - r.x;
    else if (r.xMax() < view.xMax()) dx = view.xMax() - r.xMax();
    if (r.height <= view.height) dy = view.y - r.y;
    else if (r.y > view.y) dy = view.y - r.y;
    else if (r.yMax() < view.yMax()) dy = view.yMax() - r.yMax();
    c->anchoredPosition += Vector2(dx / s, -dy / s);
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return 1;
    Rect view = viewRect(), r = c->rect();
    float hidden = r.height - view.height;
    if (hidden <= 0) return 1;
    // With 300 pixels hidden and the content's top 75 above the view's, this gives 1 - 75 / 300 =
    // 0.75. Content that fits has returned 1 before the division.
    return std::clamp(1 - (view.y - r.y) / hidden, 0.f, 1.f);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view = viewRect(), r = c->rect();
    float hidden = r.height - view.height;
    if (hidden <= 0) return;
    // The inverse of the getter: 0.75 with 300 hidden puts the content's top 75 pixels above the
    // view's. This bypasses moveBy(), so it works with `vertical` off too.
    float above = (1 - std::clamp(v, 0.f, 1.f)) * hidden;
    float dy = (view.y - above) - r.y;
    c->anchoredPosition.y -= dy / c->pixelScale();
}

float ScrollRect::horizontalNormalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return 0;
    Rect view = viewRect(), r = c->rect();
    float hidden = r.width - view.width;
    if (hidden <= 0) return 0;
    return std::clamp((view.x - r.x) / hidden, 0.f, 1.f);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view = viewRect(), r = c->rect();
    float hidden = r.width - view.width;
    if (hidden <= 0) return;
    float dx = (view.x - std::clamp(v, 0.f, 1.f) * hidden) - r.x;
    c->anchoredPosition.x += dx / c->pixelScale();
}

// Nothing to prepare: onDrag() works from each event's own delta.
void ScrollRect::onBeginDrag(const PointerEventData&) {}

void ScrollRect::onDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    float s = c->pixelScale();
    if (s <= 0) return;
    moveBy({e.delta.x / s, -e.delta.y / s});
    clampContent();
}

void ScrollRect::onEndDrag(const PointerEventData&) {}

void ScrollRect::onScroll(const PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    // The wheel turned away from the player shows what is above.
    if (vertical) moveBy({0, -e.scrollDelta.y * scrollSensitivity});
    else moveBy({e.scrollDelta.y * scrollSensitivity, 0});
    // With both axes on, the sideways wheel moves x. With only `horizontal` on, the ordinary wheel
    // has already done so above.
    if (horizontal && vertical) moveBy({e.scrollDelta.x * scrollSensitivity, 0});
    clampContent();
}

// Clamps again on refresh, because the content or the view may have changed size without any
// scrolling.
void ScrollRect::uiRefresh() { clampContent(); }

NL_REGISTER(ScrollRect) {
    c.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace engine
