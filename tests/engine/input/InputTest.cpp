/*
 * Feeds hand-made device events into the input system of a test world and checks what game code
 * reads back through the static Input, Keyboard, Mouse, Gamepad and VirtualInput calls. The usual
 * path is to feed events, run tw.step() for one frame, then read. Much of what is checked is
 * timing: down and up are reported for a single frame, while the held state lasts until a release.
 * The rest covers key names, the smoothing of named axes, sticks and triggers, touches, lost focus
 * and missing devices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The helpers only build an event and feed it, so a test can put several into the same frame by
// calling them before one step.
struct InputFixture : ::testing::Test {
    test::TestWorld tw;
    InputSystem& in = InputSystem::of(tw.world());

    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        in.feed(e);
    }
    // The tests pass just a position and leave the event's own delta at zero, so the movement they
    // read back is worked out from successive positions.
    void mouseMove(Vector2 p, Vector2 d = {}) {
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        e.position = p;
        e.delta = d;
        in.feed(e);
    }
    // Uses the pointer position known at the time of the call, so that a click does not look like
    // a jump to the origin.
    void mouseButton(bool down, MouseButton b = MouseButton::Left) {
        InputEvent e;
        e.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        e.mouseButton = b;
        e.position = in.mousePosition();
        in.feed(e);
    }
    // `code` is written to both the button and the axis field, and the event type decides which of
    // them counts.
    void pad(InputEvent::Type t, int code, float value = 0) {
        InputEvent e;
        e.type = t;
        e.gamepadButton = static_cast<GamepadButton>(code);
        e.gamepadAxis = static_cast<GamepadAxis>(code);
        e.value = value;
        in.feed(e);
    }
    void touch(InputEvent::Type t, int finger, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.finger = finger;
        e.position = p;
        in.feed(e);
    }
};

}  // namespace

// Turns every key into its name and back. Two keys sharing a name would fail here, since a name
// can lead back to only one of them. The loop leaves out value 0 and stops before Count, which
// marks the end.
TEST(Keys, NamesRoundTripAndAliases) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k)) << keyName(static_cast<Key>(k));
    const std::pair<const char*, Key> aliases[] = {
        {"leftShift", Key::LeftShift}, {"leftCtrl", Key::LeftControl}, {"Left Shift", Key::LeftShift},
        {"digit1", Key::Alpha1},       {"1", Key::Alpha1},             {"enter", Key::Return},
        {"upArrow", Key::UpArrow},     {"F5", Key::F5},                {"escape", Key::Escape}};
    for (auto& [name, k] : aliases) EXPECT_EQ(keyFromName(name), k) << name;
    // Unknown and empty names give Key::None, so callers can test for it.
    EXPECT_EQ(keyFromName("warp"), Key::None);
    EXPECT_EQ(keyFromName(""), Key::None);
}

TEST_F(InputFixture, KeyDownHoldsForOneFrameAndUpFollows) {
    key(Key::W, true);
    tw.step();
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKey(Key::W));
    // A frame without events is enough to clear the down flag, while the key stays held.
    tw.step();
    EXPECT_FALSE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKey(Key::W));
    key(Key::W, false);
    tw.step();
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_FALSE(Input::getKey(Key::W));
    tw.step();
    EXPECT_FALSE(Input::getKeyUp(Key::W));
}

// When both events land in one frame, the two flags are set together and the held state is that of
// the last event. A quick press during a slow frame is therefore not lost to code that looks for
// key down.
TEST_F(InputFixture, PressAndReleaseBeforeOneFrameReportBoth) {
    key(Key::Alpha1, true);
    key(Key::Alpha1, false);
    tw.step();
    EXPECT_TRUE(Input::getKeyDown(Key::Alpha1));
    EXPECT_TRUE(Input::getKeyUp(Key::Alpha1));
    EXPECT_FALSE(Input::getKey(Key::Alpha1));
}

// Unlike a press and release fed together, tapKey spreads the two over consecutive frames.
TEST_F(InputFixture, TapIsDownOneFrameThenUp) {
    in.tapKey(Key::Escape);
    tw.step();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    tw.step();
    EXPECT_TRUE(Input::getKeyUp(Key::Escape));
    EXPECT_FALSE(Input::getKey(Key::Escape));
}

TEST_F(InputFixture, NamedAxesSmoothRawAndSnap) {
    const float dt = 0.1f;
    key(Key::D, true);
    tw.step(dt);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1);
    // The smoothed axis moves by sensitivity times frame time: 3 * 0.1 = 0.3 after the first step.
    // Five more steps would take it to 1.8, but it stops at 1.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-5f);  // sensitivity 3 per second
    tw.frames(5, dt);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
    // Snap: the opposite key jumps through zero at once.
    key(Key::D, false);
    key(Key::LeftArrow, true);
    tw.step(dt);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1);
    // Snap drops the old value to zero before the move, so one step gives 0 - 0.3. Without it the
    // axis would have gone from 1 to 0.7 and kept the player drifting the wrong way.
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.3f, 1e-5f);
    key(Key::LeftArrow, false);
    tw.step(dt);
    // With no key held the axis falls back towards zero by 0.3 a step, so -0.3 is used up in one.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0, 1e-5f);  // gravity 3 per second
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0);
    key(Key::W, true);
    tw.step(dt);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 1);
}

TEST_F(InputFixture, MouseAxesButtonsAndWheel) {
    // Settles a starting position first, so that the next move gives a delta of (10, -4) and not
    // the distance from wherever the pointer began.
    mouseMove({100, 100});
    tw.step();
    mouseMove({110, 96});
    InputEvent wheel;
    wheel.type = InputEvent::Type::MouseWheel;
    wheel.delta = {0, 1};
    in.feed(wheel);
    tw.step();
    EXPECT_EQ(Input::mousePosition(), Vector2(110, 96));
    EXPECT_EQ(Mouse::current()->delta(), Vector2(10, -4));
    // The named mouse axes scale the movement by 0.1, so 10 pixels read as 1.0; the wheel's single
    // notch becomes 0.1 in the same way.
    EXPECT_NEAR(Input::getAxis("Mouse X"), 1.0f, 1e-5f);
    EXPECT_NEAR(Input::getAxis("Mouse Y"), 0.4f, 1e-5f) << "screen y down, the axis up";
    EXPECT_NEAR(Input::getAxis("Mouse ScrollWheel"), 0.1f, 1e-5f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1));
    tw.step();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 0);

    mouseButton(true);
    tw.step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    EXPECT_TRUE(Input::getButton("Fire1"));
    // The mouse button goes up in the same frame as left ctrl goes down, so "Fire1" has to stay
    // held while its source changes.
    mouseButton(false);
    key(Key::LeftControl, true);
    tw.step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getButton("Fire1")) << "left ctrl is Fire1's other button";
    key(Key::R, true);
    tw.step();
    EXPECT_TRUE(Input::getButtonDown("reload"));
}

// A misspelt name must not stop the game: it reads as zero or not pressed, and the log names it.
TEST_F(InputFixture, UnknownNamesReadZeroAndSayWhy) {
    EXPECT_FLOAT_EQ(Input::getAxis("Throttle"), 0);
    EXPECT_FALSE(Input::getButton("Throttle"));
    EXPECT_TRUE(tw.log().contains("\"Throttle\" is not set up"));
}

TEST_F(InputFixture, GamepadExistsOnceConnectedAndReadsSticksWithDeadZone) {
    tw.step();
    EXPECT_EQ(Gamepad::current(), nullptr);
    // The pad is announced before its first axis and button events, all within one frame, and the
    // step has to take them in that order.
    pad(InputEvent::Type::GamepadAdded, 0);
    pad(InputEvent::Type::GamepadAxisMoved, static_cast<int>(GamepadAxis::LeftY), -1.f);  // pushed up
    pad(InputEvent::Type::GamepadAxisMoved, static_cast<int>(GamepadAxis::RightX), 0.1f);  // inside the dead zone
    pad(InputEvent::Type::GamepadAxisMoved, static_cast<int>(GamepadAxis::RightTrigger), 0.8f);
    pad(InputEvent::Type::GamepadDown, static_cast<int>(GamepadButton::South));
    tw.step();
    Gamepad* g = Gamepad::current();
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->leftStick().y, 1, 1e-5f);
    // The 0.1 on this stick must come out as exactly zero, so that a worn stick does not make the
    // view creep.
    EXPECT_EQ(g->rightStick(), Vector2(0, 0));
    EXPECT_TRUE(g->rightTrigger().isPressed);
    EXPECT_TRUE(g->rightTrigger().wasPressedThisFrame);
    EXPECT_TRUE(g->buttonSouth().wasPressedThisFrame);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 1) << "the device's y points down, the axis up";
    EXPECT_TRUE(Input::getButton("Fire1")) << "the right trigger fires";
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    pad(InputEvent::Type::GamepadRemoved, 0);
    tw.step();
    EXPECT_EQ(Gamepad::current(), nullptr);
}

TEST_F(InputFixture, FingersHavePhasesAndTheMouseStandsInForOne) {
    touch(InputEvent::Type::TouchDown, 3, {10, 10});
    tw.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Began);
    EXPECT_EQ(Input::touch(0).fingerId, 3);
    touch(InputEvent::Type::TouchMove, 3, {15, 10});
    tw.step();
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Moved);
    EXPECT_EQ(Input::touch(0).deltaPosition, Vector2(5, 0));
    tw.step();
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Stationary);
    touch(InputEvent::Type::TouchUp, 3, {15, 10});
    tw.step();
    // A lifted finger stays in the list for one more frame with the phase Ended, so game code can
    // see it go before the count drops to 0.
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Ended);
    tw.step();
    EXPECT_EQ(Input::touchCount(), 0);

    mouseMove({50, 60});
    mouseButton(true);
    tw.step();
    ASSERT_EQ(Input::touchCount(), 1);
    // With no finger down, the held left button is reported as a touch with the same phases, and
    // fromMouse tells it from a real one.
    EXPECT_TRUE(Input::touch(0).fromMouse);
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Began);
    mouseButton(false);
    tw.step();
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Ended);
    tw.step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// No release events are fed here, as they would go to another window. Losing focus has to let go
// of everything itself, and to report key up so that code waiting for it is not left hanging.
TEST_F(InputFixture, LosingFocusReleasesWhatWasHeld) {
    key(Key::W, true);
    mouseButton(true);
    tw.step();
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    in.feed(lost);
    tw.step();
    EXPECT_FALSE(Input::getKey(Key::W));
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(InputFixture, AbsentDevicesReadAsNothing) {
    key(Key::F, true);
    tw.step();
    // No step follows, so clearing the flags takes effect at once, and a key that was held stops
    // reading as held.
    in.keyboardPresent = false;
    in.mousePresent = false;
    EXPECT_EQ(Keyboard::current(), nullptr);
    EXPECT_EQ(Mouse::current(), nullptr);
    EXPECT_FALSE(Input::getKey(Key::F));
}

TEST_F(InputFixture, VirtualButtonsCountDownInTheFrameTheyArriveFor) {
    // VirtualInput is reached through static calls and not through the fixture's world, so it is
    // reset at both ends to keep state from passing between tests.
    VirtualInput::reset();
    tw.step();
    VirtualInput::setButton("R", true);  // between frames: counts for the next one
    // The held state is visible at once, but the down flag belongs to the next frame. If it
    // counted for the current one, it would be gone before any script had run.
    EXPECT_TRUE(VirtualInput::getButton("R"));
    tw.step();
    EXPECT_TRUE(VirtualInput::getButtonDown("R"));
    tw.step();
    EXPECT_FALSE(VirtualInput::getButtonDown("R"));
    EXPECT_TRUE(VirtualInput::getButton("R"));
    VirtualInput::setButton("R", false);
    tw.step();
    EXPECT_TRUE(VirtualInput::getButtonUp("R"));
    EXPECT_FALSE(VirtualInput::getButton("Nobody"));
    VirtualInput::setAxis("Horizontal", 0.5f);
    // A virtual axis gives back the value it was set to straight away, with no step and no
    // smoothing.
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), 0.5f);
    VirtualInput::setUICompatibility(false);
    EXPECT_FALSE(VirtualInput::uiCompatibility());
    VirtualInput::reset();
}
