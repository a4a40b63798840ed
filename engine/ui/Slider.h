#pragma once
// A value between minValue and maxValue, set by dragging along the slider, by arrow keys
// while focused, or by code. setValue raises onValueChanged when the value changes;
// setValueWithoutNotify does not. The fill rectangle stretches from the start to the value
// and the handle sits at the value (their anchors are set every layout).
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
    NL_CLASS(Slider, Selectable)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventT<float> onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    float getValue() const { return value; }
    float normalizedValue() const;
    void setNormalizedValue(float n);
    void setMinValue(float v);
    void setMaxValue(float v);

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    bool useDragThreshold() const override { return false; }
    bool onMove(Vector2 dir) override;
    void uiRefresh() override;
    void onEnable() override;

private:
    float clampValue(float v) const;
    void setFromPointer(Vector2 pixels);
};

}  // namespace engine
