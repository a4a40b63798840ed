#pragma once
// The basic input layer: devices (keyboard, mouse, gamepads, touch), named buttons and
// axes from assets/input/InputAxes.json, and the system that turns InputEvents into the
// frame's state.
//
// Events reach InputSystem::feed (from the platform, from --script, from tests); they are
// applied in order at the start of the next frame, so "down this frame" holds for one
// frame exactly and a press and release fed before the same frame report both.
// Positions are pixels with the origin at the top left and y down.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector.h"

namespace engine {

// One button-like control as seen this frame.
struct ButtonControl {
    bool isPressed = false;
    bool wasPressedThisFrame = false;
    bool wasReleasedThisFrame = false;
    float value = 0;  // 0..1 (analog triggers report their travel)
};

class Keyboard {
public:
    // Null when no keyboard is present (tests can remove it).
    static Keyboard* current();
    ButtonControl key(Key k) const;
    ButtonControl operator[](Key k) const { return key(k); }
    bool anyKeyPressed() const;
};

class Mouse {
public:
    // Null when no mouse is present.
    static Mouse* current();
    Vector2 position() const;  // pixels, y down
    Vector2 delta() const;     // movement this frame, pixels, y down
    Vector2 scroll() const;    // wheel this frame: notches, y > 0 away from the player
    ButtonControl button(MouseButton b) const;
    ButtonControl leftButton() const { return button(MouseButton::Left); }
    ButtonControl rightButton() const { return button(MouseButton::Right); }
    ButtonControl middleButton() const { return button(MouseButton::Middle); }
};

class Gamepad {
public:
    // The gamepad used last (or connected first); null when none is connected.
    static Gamepad* current();
    static std::vector<Gamepad*> all();
    int index() const { return index_; }
    const std::string& name() const;
    ButtonControl button(GamepadButton b) const;
    ButtonControl buttonSouth() const { return button(GamepadButton::South); }
    ButtonControl buttonEast() const { return button(GamepadButton::East); }
    ButtonControl buttonWest() const { return button(GamepadButton::West); }
    ButtonControl buttonNorth() const { return button(GamepadButton::North); }
    ButtonControl startButton() const { return button(GamepadButton::Start); }
    ButtonControl selectButton() const { return button(GamepadButton::Back); }
    // Triggers as buttons pressed past half their travel.
    ButtonControl leftTrigger() const;
    ButtonControl rightTrigger() const;
    // Sticks with y up and a radial dead zone (0.125 .. 0.925 rescaled to 0..1).
    Vector2 leftStick() const;
    Vector2 rightStick() const;
    Vector2 dpad() const;  // -1, 0 or 1 on each axis, y up
    // As the device reports it: -1..1, y down; triggers 0..1.
    float rawAxis(GamepadAxis a) const;

private:
    friend class InputSystem;
    int index_ = 0;
};

struct Touch {
    enum class Phase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Vector2 position;       // pixels, y down
    Vector2 deltaPosition;  // since the last frame
    Vector2 startPosition;
    Phase phase = Phase::Began;
    bool fromMouse = false;  // the mouse standing in for a finger
};

// Static queries for behaviours; they read the current world's input system.
struct Input {
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    static bool anyKey();
    static bool anyKeyDown();
    // 0 left, 1 right, 2 middle.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector2 mousePosition();     // pixels, y down
    static Vector2 mouseScrollDelta();  // notches this frame
    static bool mousePresent();

    // Named axes and buttons of assets/input/InputAxes.json. An unknown name logs one
    // error (once per name) and reads as 0 / false.
    static float getAxis(std::string_view name);     // smoothed by the table's gravity and sensitivity
    static float getAxisRaw(std::string_view name);  // unsmoothed: -1, 0, 1 for keys
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    // Fingers touching this frame (ended ones stay for the frame they ended in). With no
    // real finger down, the held left mouse button counts as touch 0 (the mouse stands in
    // for a finger on desktop).
    static int touchCount();
    static Touch touch(int i);
    static bool touchSupported();

    static const std::string& inputString();  // text typed this frame (UTF-8)
    static Vector2 screenSize();              // pixels (the platform's Screen)
};

class InputSystem : public System {
public:
    InputSystem();
    ~InputSystem() override;
    static InputSystem& of(World& w);
    // The current world's system, or null when there is no world.
    static InputSystem* current();
    // Whether a system still exists (for holders that may outlive their world).
    static bool alive(const InputSystem* s);
    bool inFrame() const { return inFrame_; }

    // Queues an event; it is applied at the start of the next frame.
    void feed(const InputEvent& e);
    // A key tap: down at the next frame, up at the one after.
    void tapKey(Key k);

    void frameBegin(World& w) override;
    void frameEnd(World& w) override;

    // ---- State (valid for the frame being stepped) ----
    bool keyHeld(Key k) const;
    bool keyDown(Key k) const;
    bool keyUp(Key k) const;
    bool mouseHeld(MouseButton b) const;
    bool mouseDown(MouseButton b) const;
    bool mouseUp(MouseButton b) const;
    Vector2 mousePosition() const { return mousePos_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScroll() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touchList_; }
    const std::string& text() const { return text_; }
    std::uint64_t frame() const { return frame_; }
    // The frame an event fed now belongs to (the one being stepped, or the next).
    std::uint64_t frameForNow() const { return inFrame_ ? frame_ : frame_ + 1; }

    // Devices present. A keyboard and a mouse are assumed on desktop.
    bool keyboardPresent = true;
    bool mousePresent = true;
    bool simulateTouchWithMouse = true;

    struct Pad {
        bool connected = false;
        std::string name;
        bool held[static_cast<int>(GamepadButton::Count)]{};
        bool down[static_cast<int>(GamepadButton::Count)]{};
        bool up[static_cast<int>(GamepadButton::Count)]{};
        float axis[static_cast<int>(GamepadAxis::Count)]{};
        // Trigger-as-button state, past half travel.
        bool triggerHeld[2]{}, triggerDown[2]{}, triggerUp[2]{};
        std::uint64_t lastUsed = 0;
    };
    const Pad* pad(int index) const;
    int currentPad() const;  // -1 when none
    Gamepad* gamepadHandle(int index);

    // Mouse look: while captured, the platform hides the cursor and reports relative
    // motion; the pointer position then moves by that motion unbounded (so pointer-
    // position watchers see it move), and widgets get no hover or clicks from it.
    void setPointerCaptured(bool on);
    // Moves the pointer position without a device event (the slide pad's gamepad look).
    void movePointerBy(Vector2 delta) { mousePos_ += delta; }
    bool pointerCaptured() const { return captured_; }
    // Captured during the frame being stepped (by a click into the game, say): that click
    // was made with a free cursor, at mousePosition().
    bool pointerCapturedThisFrame() const { return captured_ && captureFrame_ == frame_; }
    // Raised when capture changes, for the platform (relative mouse mode).
    Delegate<bool> pointerCaptureChanged;

    // Scripted values for the on-screen joystick (nullopt-like: `joystickOverride` false).
    bool joystickOverride = false;
    Vector2 joystickValue;

    // Every event as it is fed, before it is queued (the recorder listens here).
    Delegate<const InputEvent&> fed;
    // At the start of each frame, after last frame's per-frame values were cleared and
    // before this frame's events (the action system re-reads its controls here).
    Delegate<> stateReset;
    // Every event as it is applied (the action system re-reads its controls here).
    Delegate<const InputEvent&> applied;
    // After the frame's device state is published (the action system and the interface
    // event system run here, in that order).
    Delegate<World&> published;

    // Named axes.
    float axis(std::string_view name, bool raw);
    bool namedButton(std::string_view name, int which);  // 0 held, 1 down, 2 up

    // Tests: drops every queued event and clears all state.
    void reset();

private:
    void apply(const InputEvent& e);
    void beginFrameState();
    void updateAxes(float dt);
    void rebuildTouches();

    std::vector<InputEvent> queue_;
    std::vector<Key> pendingTapUps_, tapUpsNext_;
    static constexpr int kKeys = static_cast<int>(Key::Count);
    bool held_[kKeys]{}, down_[kKeys]{}, up_[kKeys]{};
    bool mHeld_[3]{}, mDown_[3]{}, mUp_[3]{};
    Vector2 mousePos_, mouseDelta_, scroll_;
    std::string text_;
    struct Finger {
        int id;
        Vector2 pos, lastFramePos, start;
        bool began = false, ended = false, moved = false;
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touchList_;
    struct MouseTouch {
        bool active = false, began = false, ended = false;
        Vector2 start, lastFramePos;
    } mouseTouch_;
    std::vector<Pad> pads_;
    std::vector<std::unique_ptr<Gamepad>> padHandles_;
    std::uint64_t frame_ = 0;
    bool inFrame_ = false;
    bool captured_ = false;
    std::uint64_t captureFrame_ = ~std::uint64_t{0};
    Vector2 capturedReturnPos_;

    struct AxisState;
    std::vector<AxisState> axes_;
    void loadAxes();
    void followRebinding();
    std::uint64_t followedVersion_ = 0;
    bool axesLoaded_ = false;
};

}  // namespace engine
