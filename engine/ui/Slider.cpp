/*
 * Keeps a value in its range and ties it to the pointer, the arrow keys and the two rectangles
 * that show it. Pointer positions become a fraction in setFromPointer(), and both they and key
 * moves end in setValue(), the one place that raises the event. uiRefresh() goes the other way,
 * turning the value into anchors for fill and handle.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::clampValue(float v) const {
    // The bounds are sorted because std::clamp needs low <= high; a range given backwards, such as
    // 10 to 0, still works.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    float nv = clampValue(v);
    // Compared after clamping, so pushing past an end raises no event. The value is stored before
    // the event, so listeners read the new one, and a listener that sets the same value again
    // stops here.
    if (nv == value) return;
    value = nv;
    onValueChanged.invoke(value);
}

void Slider::setValueWithoutNotify(float v) { value = clampValue(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.f, 1.f)); }

void Slider::setMinValue(float v) {
    minValue = v;
    // Passing the old value through setValue() raises the event only if the new bound moves it:
    // with 0 to 10 and a value of 2, a minimum of 5 makes it 5.
    setValue(value);
}

void Slider::setMaxValue(float v) {
    maxValue = v;
    setValue(value);
}

void Slider::onEnable() {
    Selectable::onEnable();
    value = clampValue(value);
}

// The handle's parent is measured first, then the fill's parent, then the slider itself. Handle
// and fill are anchored as fractions of their parents, so measuring there keeps the handle under
// the pointer.
void Slider::setFromPointer(Vector2 px) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get(); h && h->transform().parent())
        area = h->transform().parent()->sceneObject().getComponent<RectTransform>();
    if (!area)
        if (RectTransform* f = fillRect.get(); f && f->transform().parent())
            area = f->transform().parent()->sceneObject().getComponent<RectTransform>();
    if (!area) area = getComponent<RectTransform>();
    if (!area) return;
    Rect r = area->rect();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The y axis is turned over so that up means more: for an area from y 100 to 300, a pointer at
    // 150 gives 0.75, or 0.25 once reversed.
    float t = horizontal ? (r.width > 0 ? (px.x - r.x) / r.width : 0) : (r.height > 0 ? (r.yMax() - px.y) / r.height : 0);
    if (reverse) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isActiveAndEnabled() && isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    // pressed_ is set only by a press that was allowed, so a drag begun while the slider was not
    // interactable has no effect.
    if (isActiveAndEnabled() && isInteractable() && pressed_) setFromPointer(e.position);
}

bool Slider::onMove(Vector2 dir) {
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float along = horizontal ? dir.x : dir.y;
    // A move across the slider's axis is not used, which leaves it free to change the focus.
    if (along == 0 || !isInteractable()) return false;
    if (reverse) along = -along;
    // A tenth of the range, so 0.5 for 0 to 5; whole numbers need a step of 1 or rounding could
    // swallow it.
    float step = wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f;
    float before = value;
    setValue(value + (along > 0 ? step : -step));
    // At an end the move goes on to the next widget.
    return value != before;
}

void Slider::uiRefresh() {
    Selectable::uiRefresh();
    // `value` is a public field and may have been written directly; it is brought into range here
    // without an event.
    value = clampValue(value);
    float n = normalizedValue();
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* f = fillRect.get()) {
        // Only the slider's own axis is touched. For n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1
        // when reversed, with the handle at 0.7.
        f->anchorMin[axis] = reverse ? 1 - n : 0;
        f->anchorMax[axis] = reverse ? 1 : n;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1 - n : n;
}

NL_REGISTER(Slider) {
    // The numbers follow the order of the enumerators in Direction; change both together or names
    // will select the wrong direction.
    registerEnum<Slider::Direction>("Direction", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    c.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue);
}

}  // namespace engine
