/*
 * Checks that input written as JSON events drives the engine's input layer the way live events do.
 * The first test records a hand-fed session to a file, replays that file in a second world and
 * compares a text snapshot of the input state frame by frame. The other two apply single JSON
 * events and read the devices back, or pass in malformed events and compare the exact error text.
 * In each frame events go in first, then the world steps, and only then is the state read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/ScriptInput.h"
#include "engine/input/VirtualInput.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using nlohmann::json;

namespace {

// Everything a behaviour could read from the input layer in one frame, as text.
std::string snapshot(InputAction& move, InputAction& jump) {
    std::ostringstream s;
    for (Key k : {Key::W, Key::D, Key::Space})
        s << keyName(k) << Input::getKey(k) << Input::getKeyDown(k) << Input::getKeyUp(k) << ' ';
    Vector2 m = Input::mousePosition(), d = Mouse::current()->delta(), w = Input::mouseScrollDelta();
    s << "mouse " << m.x << ',' << m.y << " d " << d.x << ',' << d.y << " w " << w.y << ' ' << Input::getMouseButton(0)
      << Input::getMouseButtonDown(0) << Input::getMouseButtonUp(0);
    s << " H " << Input::getAxis("Horizontal") << " V " << Input::getAxisRaw("Vertical");
    s << " touches " << Input::touchCount();
    if (Input::touchCount()) s << ' ' << Input::touch(0).position.x << ',' << static_cast<int>(Input::touch(0).phase);
    Gamepad* g = Gamepad::current();
    // Whether a pad exists is written before its values, so a missing gamepad reads differently
    // from one at rest.
    s << " pad " << (g != nullptr);
    if (g) s << ' ' << g->leftStick().x << ' ' << g->buttonSouth().isPressed;
    Vector2 mv = move.readValue<Vector2>();
    s << " move " << mv.x << ',' << mv.y << " jump " << static_cast<int>(jump.phase());
    s << " text " << Input::inputString() << " btn " << VirtualInput::getButton("Jump");
    return s.str();
}

// A fixed session indexed by frame. Frames 0 to 6 feed events and later ones fall to the default
// and feed nothing, so held keys and idle frames are compared too.
void feedFrame(InputSystem& in, int f) {
    using T = InputEvent::Type;
    // Builds a fresh event each time, so a position, delta or finger set for one event can't leak
    // into the next.
    auto ev = [&](T t) {
        InputEvent e;
        e.type = t;
        return e;
    };
    InputEvent e;
    switch (f) {
        case 0:
            // The comma operator runs left to right: the event is created, its fields are filled
            // in, and only then is it fed.
            e = ev(T::KeyDown), e.key = Key::W, in.feed(e);
            e = ev(T::MouseMove), e.position = {100, 100}, in.feed(e);
            break;
        case 1:
            // The delta matches the move from the last position: 120 - 100 = 20 and 90 - 100 =
            // -10.
            e = ev(T::MouseMove), e.position = {120, 90}, e.delta = {20, -10}, in.feed(e);
            e = ev(T::MouseDown), e.position = {120, 90}, in.feed(e);
            e = ev(T::KeyDown), e.key = Key::Space, in.feed(e);
            break;
        case 2:
            // The pad is announced before its axis moves, within the same frame.
            e = ev(T::GamepadAdded), in.feed(e);
            e = ev(T::GamepadAxisMoved), e.gamepadAxis = GamepadAxis::LeftX, e.value = 0.7f, in.feed(e);
            // W has been down since frame 0 and Space since frame 1, so the two releases end holds
            // of different lengths.
            e = ev(T::KeyUp), e.key = Key::W, in.feed(e);
            e = ev(T::KeyUp), e.key = Key::Space, in.feed(e);
            break;
        case 3:
            e = ev(T::MouseUp), e.position = {120, 90}, in.feed(e);
            e = ev(T::MouseWheel), e.delta = {0, -1}, in.feed(e);
            // Finger 1 goes down here, moves in frame 4 and lifts in frame 5; the id ties the
            // three events together.
            e = ev(T::TouchDown), e.finger = 1, e.position = {300, 300}, in.feed(e);
            break;
        case 4:
            e = ev(T::TouchMove), e.finger = 1, e.position = {320, 300}, in.feed(e);
            e = ev(T::GamepadDown), e.gamepadButton = GamepadButton::South, in.feed(e);
            break;
        case 5:
            e = ev(T::TouchUp), e.finger = 1, e.position = {320, 300}, in.feed(e);
            e = ev(T::GamepadUp), e.gamepadButton = GamepadButton::South, in.feed(e);
            // No KeyUp for D follows, so the key stays held through the remaining frames.
            e = ev(T::KeyDown), e.key = Key::D, in.feed(e);
            break;
        case 6:
            e = ev(T::Text), e.text = "x", in.feed(e);
            break;
        default: break;
    }
}

}  // namespace

TEST(ScriptInput, ARecordedSessionReplaysToTheSameInput) {
    constexpr int kFrames = 12;
    const float dt = 1.f / 30.f;
    // One snapshot per frame from each run, kept outside the block so that they outlive both
    // worlds.
    std::vector<std::string> played, replayed;
    std::filesystem::path file;
    {
        test::TestWorld tw;
        // The recording lives in the first world's data directory, and that world stays in scope
        // until the replay is over.
        file = tw.dataDir() / "session.json";
        std::string error;
        auto actions = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
        ASSERT_TRUE(actions) << error;
        actions->enable();
        InputRecorder rec;
        // Recording starts before the first event is fed, so the events of frame 0 are part of the
        // file.
        ASSERT_TRUE(rec.start(tw.world(), file, error)) << error;
        InputSystem& in = InputSystem::of(tw.world());
        for (int f = 0; f < kFrames; ++f) {
            // The step sits between feeding and reading: the snapshot shows the state the world
            // has after processing this frame's events.
            feedFrame(in, f);
            tw.step(dt);
            played.push_back(snapshot(*actions->findAction("Movement"), *actions->findAction("Jumping")));
        }
        // The recorder is stopped before the file is opened for the replay below.
        ASSERT_TRUE(rec.stop(error)) << error;
        // feedFrame feeds 18 events (2, 3, 4, 3, 2, 3 and 1 for frames 0 to 6); the check asks for
        // more than 15, not for an exact match.
        EXPECT_GT(rec.eventCount(), 15u);
        actions->disable();

        // Replay, in a fresh world, from the file alone.
        std::ifstream inFile(file);
        json script = json::parse(inFile);
        ASSERT_TRUE(script.is_array());
        test::TestWorld tw2;
        auto actions2 = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
        actions2->enable();
        for (int f = 0; f < kFrames; ++f) {
            // The whole script is scanned in every frame and only entries stamped with this frame
            // are applied, in file order. The recorder's frame numbers must therefore count from 0
            // in step with this loop.
            for (auto& e : script) {
                ASSERT_TRUE(e.contains("frame"));
                std::string why;
                // Each entry has to pass validation before it may be applied; on failure the
                // message shows the reason and the event itself.
                ASSERT_TRUE(input::checkScriptInput(e, why)) << why << ": " << e.dump();
                if (e["frame"].get<int>() == f) input::applyScriptInput(e, tw2.world());
            }
            tw2.step(dt);
            replayed.push_back(snapshot(*actions2->findAction("Movement"), *actions2->findAction("Jumping")));
        }
        actions2->disable();
    }
    // The loop below indexes both lists by the same i, so unequal lengths must end the test here.
    ASSERT_EQ(played.size(), replayed.size());
    for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], replayed[i]) << "frame " << i;
}

TEST(ScriptInput, ScriptedEventsReachDevicesJoystickAndVirtualButtons) {
    test::TestWorld tw;
    // VirtualInput is reached through static calls and not through the world, so it is reset
    // before and after to keep button state from crossing between tests.
    VirtualInput::reset();
    auto apply = [&](const char* text) { input::applyScriptInput(json::parse(text), tw.world()); };
    apply(R"({"frame": 0, "key": "escape"})");
    apply(R"({"frame": 0, "pointer": [10, 20], "press": true})");
    apply(R"({"frame": 0, "gamepad": "start", "down": true, "pad": 1})");
    apply(R"({"frame": 0, "button": "Jump", "down": true})");
    apply(R"({"frame": 0, "joystick": [0.5, 0]})");
    tw.step();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    ASSERT_NE(Gamepad::current(), nullptr);
    // Naming pad 1 in a button event is enough to make it the current gamepad; no event adding it
    // came first.
    EXPECT_EQ(Gamepad::current()->index(), 1);
    EXPECT_TRUE(Gamepad::current()->startButton().wasPressedThisFrame);
    EXPECT_TRUE(VirtualInput::getButtonDown("Jump"));
    EXPECT_TRUE(InputSystem::of(tw.world()).joystickOverride);
    // Nothing new is applied before this step, so the key-up it produces comes from the first
    // escape event alone.
    tw.step();
    EXPECT_TRUE(Input::getKeyUp(Key::Escape)) << "a key without \"down\" is a tap";
    // The pointer jumps from (10, 20) to (0, 0), a difference of (-10, -20), yet the delta read
    // back is (4, 0): an explicit delta wins over the positions.
    apply(R"({"frame": 2, "mouse": [0, 0], "delta": [4, 0]})");
    // A plain number scrolls vertically: 2 is read back as (0, 2).
    apply(R"({"frame": 2, "scroll": 2})");
    // A centred stick ends the override that [0.5, 0] switched on earlier.
    apply(R"({"frame": 2, "joystick": [0, 0]})");
    tw.step();
    EXPECT_EQ(Mouse::current()->delta(), Vector2(4, 0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_FALSE(InputSystem::of(tw.world()).joystickOverride);
    VirtualInput::reset();
}

// Each event is still recognised as input by its key even though its contents are wrong. That way
// the author of a script gets a message about the field instead of having the event passed over.
TEST(ScriptInput, BadEventsNameTheField) {
    struct Case {
        const char* event;
        const char* error;
    };
    const Case cases[] = {
        {R"({"key": "warp"})", "unknown key \"warp\""},
        {R"({"key": "w", "down": 1})", "\"down\" must be true or false"},
        {R"({"pointer": [1]})", "\"pointer\" must be [x, y] in pixels"},
        {R"({"mouseButton": "left"})", "\"mouseButton\" needs \"down\": true or false"},
        {R"({"mouseButton": "fourth", "down": true})", "\"mouseButton\" must be \"left\", \"right\" or \"middle\""},
        {R"({"touch": [1, 2], "phase": "lift"})", "\"phase\" must be \"down\", \"move\" or \"up\""},
        {R"({"gamepad": "select", "down": true})", "unknown gamepad button \"select\""},
        {R"({"gamepadAxis": "leftZ", "value": 1})", "unknown gamepad axis \"leftZ\""},
        {R"({"gamepadAxis": "leftX"})", "\"gamepadAxis\" needs a number \"value\""},
        {R"({"gamepad": "south", "down": true, "pad": 99})", "\"pad\" must be a gamepad index 0..15"},
        {R"({"joystick": 1})", "\"joystick\" must be [x, y], each -1..1"},
    };
    for (auto& c : cases) {
        // Declared inside the loop so that a message from an earlier case can't satisfy a later
        // one.
        std::string error;
        json e = json::parse(c.event);
        EXPECT_TRUE(input::hasScriptInput(e));
        EXPECT_FALSE(input::checkScriptInput(e, error)) << c.event;
        EXPECT_EQ(error, c.error) << c.event;
    }
    // An object with none of the input keys is not input, which lets such entries be told apart
    // from input events.
    EXPECT_FALSE(input::hasScriptInput(json::parse(R"({"op": "Ping", "object": "A"})")));
}
