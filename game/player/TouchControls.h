#pragma once
// Shows the on-screen joystick and buttons when they are what the player plays with: on a
// phone always; on desktop from the first touch of the screen until the next key, mouse
// or gamepad use (or always, with the "ShowTouchControls" setting at 1). While the pause
// menu is open they are hidden. Hidden controls let the pointer through; the joystick's
// key and stick fallbacks keep working under them. The player's layout settings (button
// size, opacity) apply to every control under this object, in every level.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class CanvasGroup;
class Transform;
class RectTransform;
struct InputEvent;
}  // namespace engine

namespace holvane {

// Sizes the controls under one object: each grows or shrinks about its own centre, and
// two that would then touch are moved apart, as are a control and another on-screen button
// it would cover (the weapon buttons beside the player's). The scene's placement is size
// "medium".
class TouchLayoutScaler {
public:
    void apply(engine::Transform& parent, float scale);
    float scale() const { return scale_; }
    // Buttons that stay where they are; the layout is placed again around them.
    void setObstacles(std::vector<engine::Ref<engine::RectTransform>> fixed);

private:
    struct Placed {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 position;
        engine::Vector3 scale;
    };
    std::vector<Placed> placed_;
    std::vector<engine::Ref<engine::RectTransform>> fixed_;
    bool captured_ = false;
    float scale_ = 1;
};

class TouchControls : public engine::Behaviour {
    NL_CLASS(TouchControls, engine::Behaviour)
public:
    bool alwaysShow = false;  // a phone layout; also set by the setting
    // The player's own display beside the controls (the stamina bar): shown on every
    // device, hidden only while the pause menu is open.
    engine::Ref<engine::CanvasGroup> hud;

    // Whether the last device used was a touch screen (kept across levels).
    static bool touchInUse;

    // The layout settings in the preference store.
    static constexpr const char* kSizeKey = "TouchButtonSize";        // int: 0 small, 1 medium, 2 large
    static constexpr const char* kOpacityKey = "TouchButtonOpacity";  // float 0.2..1
    static constexpr float kMinOpacity = 0.2f;  // never so faint a player loses the buttons
    static int storedSize();
    static float storedOpacity();
    static float clampOpacity(float v);
    static float sizeScale(int size);
    float appliedScale() const { return scaler_.scale(); }
    float appliedOpacity() const { return opacity_; }
    bool shown() const { return shown_; }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onFirstFrame() override;

private:
    void seen(const engine::InputEvent& e);
    void apply(bool show);
    engine::Ref<engine::CanvasGroup> group_;
    TouchLayoutScaler scaler_;
    float opacity_ = 1;
    bool hooked_ = false;
    bool shown_ = true;
};

}  // namespace holvane
