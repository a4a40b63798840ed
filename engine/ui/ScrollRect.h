#pragma once
// A scrolling view: the content rectangle moves inside the viewport when dragged or with the
// wheel, and stays within it. Children are clipped to the viewport.
#include "engine/ui/UiSystem.h"

namespace engine {

class ScrollRect : public UiElement, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
    NL_CLASS(ScrollRect, UiElement)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 20;  // canvas units per wheel notch

    // 0 bottom .. 1 top (1 shows the start of a text).
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v);

    Rect viewRect() const;  // pixels

    void onBeginDrag(const PointerEventData&) override;
    void onDrag(const PointerEventData&) override;
    void onEndDrag(const PointerEventData&) override;
    void onScroll(const PointerEventData&) override;
    void uiRefresh() override;

private:
    void moveBy(Vector2 canvasUnits);
    void clampContent();
};

}  // namespace engine
