#pragma once
// The fixed on-screen joystick: a finger on its background moves the handle; the axes are
// the finger's offset from the centre over the background's radius, each -1..1 (length at
// most 1), zero inside the dead zone. While no finger holds it, it takes WASD, the arrow
// keys and the gamepad's left stick, so the game plays the same without a touch screen.
// The handle shows the value, up to `handleRange` of the radius.
#include "engine/ui/UiSystem.h"

namespace engine {

class FixedJoystick : public UiElement, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    NL_CLASS(FixedJoystick, UiElement)
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    Ref<RectTransform> handle;
    bool keyboardFallback = true;
    bool gamepadFallback = true;

    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    Vector2 direction() const { return input_; }
    bool held() const { return pointer_ != kNone; }

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    bool useDragThreshold() const override { return false; }
    void onPointerUp(const PointerEventData& e) override;
    void uiUpdate() override;
    void uiRefresh() override;
    void onDisable() override;

private:
    static constexpr int kNone = -1000;
    Vector2 shape(Vector2 raw) const;
    void fromPointer(Vector2 pixels);
    Vector2 input_;
    int pointer_ = kNone;
};

}  // namespace engine
