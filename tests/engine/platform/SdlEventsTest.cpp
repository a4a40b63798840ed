// SDL's events, pushed into SDL itself under the offscreen driver, read back as the engine's
// input events, device state and input-action values. The gamepad is SDL's virtual joystick
// with a controller mapping of its own, so SDL's controller database does the mapping.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using T = InputEvent::Type;

namespace {

// The display is opened by each test and not in SetUp, so a test can choose its own size and mouse
// handling. The input reference belongs to the world declared before it.
struct SdlEvents : ::testing::Test {
    test::TestWorld tw;
    InputSystem& in = InputSystem::of(tw.world());
    std::unique_ptr<Display> display;
    // Grows with every pump until a test clears it, so the order checks count from the last clear.
    std::vector<InputEvent> seen;
    std::shared_ptr<InputActionAsset> actions;
    // Points into the loaded actions and is valid only as long as they are.
    InputActionMap* map = nullptr;

    void open(DisplayOptions o = {}) {
        // Set on top of the caller's options, so no test can open a visible window by mistake.
        o.offscreen = true;
        o.icon.clear();
        std::string error;
        display = openDisplay(o, error);
        ASSERT_TRUE(display) << error;
        pump();  // whatever SDL queued while opening
        seen.clear();
    }
    void SetUp() override {
        std::string error;
        actions = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
        ASSERT_TRUE(actions) << error;
        map = &actions->actionMap("GameControls");
        actions->enable();
    }
    // Releases the actions and then the display while the world still exists, since the fixture's
    // members are destroyed after TearDown.
    void TearDown() override {
        actions.reset();
        display.reset();
    }
    // Pumps SDL and steps one frame with what arrived.
    void pump() {
        // Each event goes both to the list and to the input system. The step has to follow, so
        // that "this frame" queries describe what this pump delivered.
        display->pumpEvents([&](const InputEvent& e) {
            seen.push_back(e);
            in.feed(e);
        });
        tw.step();
    }
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative number for an error,
    // so a filtered event fails here too.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void key(SDL_Scancode s, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = s;
        // Derives the key code from the scancode through SDL's current layout, so the two fields
        // agree as they do in a real event.
        e.key.keysym.sym = SDL_GetKeyFromScancode(s);
        push(e);
    }
    // The last parameter is the mouse's id; SDL_TOUCH_MOUSEID there marks an event that SDL made
    // from a finger.
    static void mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMove(int x, int y, int dx, int dy, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        push(e);
    }
    // Position and movement are fractions of the window, from 0 to 1, and not pixels.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.dx = dx;
        e.tfinger.dy = dy;
        e.tfinger.pressure = 1;
        push(e);
    }
    // The two numbers depend on the kind of window event; for a size change they are the new width
    // and height.
    static void window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        push(e);
    }
    static void simple(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }
    static DisplayOptions sized(int w, int h) {
        DisplayOptions o;
        o.width = w;
        o.height = h;
        return o;
    }
    // Comparing the whole list of types checks the order and also that dropped events left nothing
    // behind.
    std::vector<T> types() const {
        std::vector<T> out;
        for (auto& e : seen) out.push_back(e.type);
        return out;
    }
};

}  // namespace

TEST_F(SdlEvents, KeysReachTheKeyboardAndTheActionsOnceEachRepeatsAreDropped) {
    open();
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_W, true, true);  // the system's auto-repeat
    key(SDL_SCANCODE_SPACE, true);
    key(SDL_SCANCODE_AC_BACK, true);  // a phone's back key is Escape
    key(SDL_SCANCODE_PRINTSCREEN, true);  // no engine key: dropped
    pump();
    // Five pushes leave three events: the repeat and Print Screen are missing.
    ASSERT_EQ(types(), (std::vector<T>{T::KeyDown, T::KeyDown, T::KeyDown}));
    EXPECT_EQ(seen[0].key, Key::W);
    EXPECT_EQ(seen[1].key, Key::Space);
    EXPECT_EQ(seen[2].key, Key::Escape);
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_EQ(map->action("Movement").readValue<Vector2>(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(map->action("Jumping").readValue<float>(), 1);
    EXPECT_TRUE(map->action("Pause").wasPressedThisFrame());

    // Releasing both keys must bring the actions back to zero, not just change the key states.
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_SPACE, false);
    pump();
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_FALSE(Input::getKey(Key::Space));
    EXPECT_EQ(map->action("Movement").readValue<Vector2>(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(map->action("Jumping").readValue<float>(), 0);
}

TEST_F(SdlEvents, MouseMovesClicksAndScrollsTouchStandInsAreLeftToTouch) {
    open();
    mouseMove(300, 200, 5, -3);
    mouseButton(SDL_BUTTON_LEFT, true, 300, 200);
    mouseMove(10, 10, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's own copy of a finger: not a mouse
    mouseButton(SDL_BUTTON_X1, true, 300, 200);   // no engine button
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports it the other way
    push(wheel);
    pump();
    ASSERT_EQ(types(), (std::vector<T>{T::MouseMove, T::MouseDown, T::MouseWheel}));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 200));
    EXPECT_EQ(in.mouseDelta(), Vector2(5, -3));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    // A flipped wheel reports the opposite sign, so -1 is turned back into 1.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(map->action("Firing").readValue<float>(), 1);
    // The held button is the desktop's stand-in finger.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::touch(0).fromMouse);

    seen.clear();
    // A press and a release of different buttons arrive in one frame: aiming starts while firing
    // stops.
    mouseButton(SDL_BUTTON_RIGHT, true, 300, 200);
    mouseButton(SDL_BUTTON_LEFT, false, 300, 200);
    pump();
    ASSERT_EQ(types(), (std::vector<T>{T::MouseDown, T::MouseUp}));
    EXPECT_EQ(seen[0].mouseButton, MouseButton::Right);
    EXPECT_FLOAT_EQ(map->action("Aiming").readValue<float>(), 1);
    EXPECT_FLOAT_EQ(map->action("Firing").readValue<float>(), 0);
}

TEST_F(SdlEvents, FingersArriveInPixelsOfTheDrawingArea) {
    // The drawing area is 800 by 400, so the finger at (0.25, 0.5) lands on pixel (200, 200) and
    // the one at (0.75, 0.25) on (600, 100).
    open(sized(800, 400));
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f);
    pump();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).fingerId, 7);
    EXPECT_EQ(Input::touch(0).position, Vector2(200, 200));
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Began);
    EXPECT_EQ(Input::touch(1).position, Vector2(600, 100));

    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f, 0.25f, 0);
    finger(SDL_FINGERUP, 9, 0.75f, 0.25f);
    pump();
    // A lifted finger stays listed for the frame in which it ends and is gone in the next, so the
    // count is 2 here and 1 after the next pump.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Moved);
    // A movement of 0.25 across a width of 800 is 200 pixels.
    EXPECT_EQ(Input::touch(0).deltaPosition, Vector2(200, 0));
    EXPECT_EQ(Input::touch(1).phase, Touch::Phase::Ended);
    EXPECT_EQ(seen.back().type, T::TouchUp);
    pump();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Stationary);
}

TEST_F(SdlEvents, VirtualGamepadGoesThroughTheControllerMapping) {
    open();
    // Learn the virtual device's identity, then give it a mapping before it is attached for
    // real: South is the device's button 3 and the left stick its axes 2 and 3, so a value that
    // lands right proves the mapping was used.
    // A joystick of no known kind, with a vendor and product: SDL makes up no mapping for it.
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 6;
    desc.nbuttons = 8;
    desc.vendor_id = 0x1209;
    desc.product_id = 0x4e4c;
    desc.name = "Night Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // If SDL already took the device for a controller, the values below would not prove that the
    // test's own mapping was used.
    ASSERT_FALSE(SDL_IsGameController(index));
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    // Uses up the events of the trial attachment, so the clear below removes them and the real one
    // starts from an empty list.
    pump();
    std::string mapping = std::string(guid) +
                          ",Night Test Mapping,a:b3,b:b2,x:b1,y:b0,start:b7,back:b6,leftx:a2,lefty:a3,rightx:a0,righty:a1,"
                          "lefttrigger:a4,righttrigger:a5,platform:Linux,";
    // SDL returns 1 for a new mapping, 0 for an updated one and -1 for an error.
    ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
    seen.clear();
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, needed to set the virtual buttons and axes; it is closed before the
    // device is detached.
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_TRUE(joy) << SDL_GetError();
    pump();
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen[0].type, T::GamepadAdded);
    // The name comes from the mapping and not from the device description, which says "Night Test
    // Pad".
    EXPECT_EQ(seen[0].text, "Night Test Mapping");
    ASSERT_TRUE(Gamepad::current());
    EXPECT_EQ(Gamepad::current()->name(), "Night Test Mapping");

    seen.clear();
    SDL_JoystickSetVirtualButton(joy, 3, SDL_PRESSED);
    // Button 7 is mapped to start, which triggers Pause.
    SDL_JoystickSetVirtualButton(joy, 7, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joy, 2, -32768);  // left stick fully left
    SDL_JoystickSetVirtualAxis(joy, 5, 32767);   // right trigger fully in
    pump();
    EXPECT_TRUE(Gamepad::current()->buttonSouth().wasPressedThisFrame);
    EXPECT_TRUE(Gamepad::current()->startButton().isPressed);
    // The lowest raw value, -32768, must come out as exactly -1 and not slightly beyond it.
    EXPECT_FLOAT_EQ(Gamepad::current()->rawAxis(GamepadAxis::LeftX), -1);
    EXPECT_EQ(Gamepad::current()->leftStick(), Vector2(-1, 0));
    EXPECT_TRUE(Gamepad::current()->rightTrigger().isPressed);
    EXPECT_FLOAT_EQ(map->action("Jumping").readValue<float>(), 1);
    EXPECT_TRUE(map->action("Pause").wasPressedThisFrame());
    EXPECT_EQ(map->action("Movement").readValue<Vector2>(), Vector2(-1, 0));
    EXPECT_FLOAT_EQ(map->action("Firing").readValue<float>(), 1);

    SDL_JoystickSetVirtualButton(joy, 3, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(joy, 2, 0);
    pump();
    EXPECT_TRUE(Gamepad::current()->buttonSouth().wasReleasedThisFrame);
    EXPECT_FLOAT_EQ(map->action("Jumping").readValue<float>(), 0);
    EXPECT_EQ(map->action("Movement").readValue<Vector2>(), Vector2(0, 0));

    seen.clear();
    // Closed first, so the removal below is not held up by the test's own use of the device.
    SDL_JoystickClose(joy);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    pump();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().type, T::GamepadRemoved);
    // The current gamepad becomes null after the removal, so it has to be asked for again each
    // time and not kept.
    EXPECT_EQ(Gamepad::current(), nullptr);
}

TEST_F(SdlEvents, TextFocusAndResize) {
    open(sized(1280, 720));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event's text is a small fixed UTF-8 buffer; "é1" takes three bytes and a terminator.
    std::strcpy(text.text.text, "é1");
    push(text);
    key(SDL_SCANCODE_LSHIFT, true);
    pump();
    EXPECT_EQ(Input::inputString(), "é1");
    EXPECT_TRUE(Input::getKey(Key::LeftShift));

    // Keys let go while another window had focus never arrive: losing focus lets go of them.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    pump();
    // No key-up was pushed for Shift, so the release can only come from the loss of focus.
    EXPECT_FALSE(Input::getKey(Key::LeftShift));
    EXPECT_FALSE(map->action("Sprinting").isPressed());
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 2400, 1080);  // a phone turned to landscape
    // Clears what was already delivered. The two window events are still in SDL's queue and arrive
    // with the next pump.
    seen.clear();
    pump();
    ASSERT_EQ(types(), (std::vector<T>{T::FocusGained, T::WindowResized}));
    EXPECT_EQ(seen[1].width, 2400);
    EXPECT_EQ(seen[1].height, 1080);
    // Both the screen size and the size used by the input system must follow the resize.
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Input::screenSize(), Vector2(2400, 1080));
}

TEST_F(SdlEvents, LifecycleEventsAndThePhoneMouse) {
    DisplayOptions phoneLike;
    phoneLike.mouseAsTouch = true;
    open(phoneLike);
    simple(SDL_APP_WILLENTERBACKGROUND);
    simple(SDL_APP_DIDENTERFOREGROUND);
    simple(SDL_APP_LOWMEMORY);
    simple(SDL_APP_TERMINATING);  // followed by SDL_QUIT, which ends the loop
    pump();
    // Four pushes give three events: termination has none of its own here.
    EXPECT_EQ(types(), (std::vector<T>{T::AppBackground, T::AppForeground, T::AppLowMemory}));

    // Without a mouse, the left button is finger 0; other buttons and the wheel are dropped.
    seen.clear();
    mouseMove(100, 100, 1, 1);  // hovering: no finger
    mouseButton(SDL_BUTTON_LEFT, true, 100, 100);
    mouseButton(SDL_BUTTON_RIGHT, true, 100, 100);
    mouseMove(140, 90, 40, -10);
    pump();
    // The hover and the right button leave no trace; the left press and the drag after it become
    // one finger.
    ASSERT_EQ(types(), (std::vector<T>{T::TouchDown, T::TouchMove}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::touch(0).fromMouse);
    EXPECT_EQ(Input::touch(0).fingerId, 0);
    EXPECT_EQ(Input::touch(0).position, Vector2(140, 90));
    // The press must not count as a mouse button as well, or touching the screen would also fire.
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_FLOAT_EQ(map->action("Firing").readValue<float>(), 0);
    mouseButton(SDL_BUTTON_LEFT, false, 140, 90);
    // With the button up this is hovering again, so the lifted finger remains the last event.
    mouseMove(150, 90, 10, 0);
    pump();
    EXPECT_EQ(seen.back().type, T::TouchUp);
    EXPECT_EQ(Input::touch(0).phase, Touch::Phase::Ended);
}
