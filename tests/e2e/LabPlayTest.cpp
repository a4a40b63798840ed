// The lab's devices played as a person would, in the device room "LabDevices" (and the
// keypad once in "Level0"): the player walks up to each device (W held, a finger turning
// the view on the look pad) and presses it three ways: a finger's tap where the device
// shows on screen, a click of the free mouse cursor on it, and a click of the crosshair
// with the mouse captured and moved onto it. Nothing is called on the devices directly and
// the player is never placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Script.h"
#include "engine/input/InputActions.h"
#include "engine/input/ScriptInput.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/lab/HoverObject.h"
#include "game/lab/KeypadController.h"
#include "game/lab/KeypadSignal.h"
#include "game/lab/MicroscopeCamera.h"
#include "game/lab/RotatingObject.h"
#include "tests/e2e/PlayerWalk.h"

using namespace engine;

namespace {
enum class Way { Tap, FreeCursor, Crosshair };
const char* nameOf(Way w) { return w == Way::Tap ? "Tap" : w == Way::FreeCursor ? "FreeCursor" : "Crosshair"; }

struct Play {
    Way way;
    float dt;  // frame time
};

class LabPlay : public e2e::PlayerWalk, public ::testing::WithParamInterface<Play> {
protected:
    void SetUp() override {
        begin("LabDevices");
        // NIGHTLAB_RECORD_LAB=DIR writes each play as a script for the runner (DIR/<test>.json,
        // by frame at this frame time): tests/e2e/LabDevices.script.json is the keypad's by
        // touch, its frames turned into seconds.
        if (const char* dir = std::getenv("NIGHTLAB_RECORD_LAB")) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '_');
            std::string error;
            ASSERT_TRUE(recorder.start(tw.world(), std::filesystem::path(dir) / (name + ".json"), error)) << error;
        }
    }
    InputRecorder recorder;
    // At this play's frame rate, with no cooldown or touch state left from another test.
    void begin(const char* level) {
        dt = GetParam().dt;
        HoverObject::globalCooldown = false;
        VirtualInput::reset();
        startIn(level);
    }
    void TearDown() override {
        HoverObject::globalCooldown = false;
        PlayerWalk::TearDown();
    }
    Way way() const { return GetParam().way; }
    InputSystem& in() { return InputSystem::of(tw.world()); }
    SceneObject& must(const char* path) {
        SceneObject* o = tw.find(path);
        if (!o) ADD_FAILURE() << "not shown: " << path;
        return o ? *o : *tw.world().find("Player");
    }
    Camera& view() { return *Camera::main(); }
    Vector2 onScreen(const char* path) {
        Vector3 p = view().worldToScreenPoint(must(path).transform().position());
        return {p.x, p.y};
    }

    // Tilts the view with a finger dragged up or down the look pad until `path` sits level
    // with the crosshair; the finger rests before it lifts, so it taps nothing.
    void tiltOnto(const char* path) {
        for (int round = 0; round < 10; ++round) {
            float dy = onScreen(path).y - 360;
            if (std::fabs(dy) < 12) return;
            Vector2 f = e2e::kPad;
            feed(InputEvent::Type::TouchDown, f, Key::None, 3);
            tw.step(dt);
            for (int i = 0; i < 12; ++i) {
                float step = mathf::clamp((onScreen(path).y - 360) * 0.15f, -10.f, 10.f);
                if (std::fabs(step) < 0.5f) break;
                f.y += step;
                feed(InputEvent::Type::TouchMove, f, Key::None, 3);
                tw.step(dt);
            }
            tw.advance(0.4f, dt);
            feed(InputEvent::Type::TouchUp, f, Key::None, 3);
            tw.step(dt);
        }
    }
    // Turns the view onto the device at `path` where the player stands.
    void lookAt(const char* path) {
        Vector3 t = must(path).transform().position();
        face(bearing(t.x, t.z));
        tiltOnto(path);
    }
    // Walks to (x, z) and turns the view onto the device at `path`.
    void goTo(float x, float z, const char* path) {
        ASSERT_TRUE(walkTo(x, z)) << "stopped at " << flat().x << ", " << flat().y;
        lookAt(path);
    }

    void mouseAt(Vector2 at, InputEvent::Type type) { feed(type, at); }
    // Frees the cursor (Escape) when the mouse is captured for looking.
    void freeCursor() {
        if (!in().pointerCaptured()) return;
        in().tapKey(Key::Escape);
        tw.frames(3, dt);
    }
    // Takes the mouse for looking with a click on the bare floor, then moves it until the
    // crosshair rests on `path`.
    void aimMouse(const char* path) {
        if (!in().pointerCaptured()) {
            Vector2 floor(1100, 340);  // the look pad, on the floor at the player's feet
            feed(InputEvent::Type::MouseMove, floor);
            feed(InputEvent::Type::MouseDown, floor);
            tw.step(dt);
            feed(InputEvent::Type::MouseUp, floor);
            tw.step(dt);
        }
        for (int i = 0; i < 60; ++i) {
            Vector2 off = onScreen(path) - Vector2(640, 360);
            if (off.magnitude() < 4) break;
            InputEvent look;
            look.type = InputEvent::Type::MouseMove;
            look.delta = Vector2(mathf::clamp(off.x * 0.4f, -25.f, 25.f), mathf::clamp(off.y * 0.4f, -25.f, 25.f));
            in().feed(look);
            tw.step(dt);
        }
    }

    // Presses the device at `path` the way this run plays: a tap on it, a click of the free
    // cursor on it, or the crosshair moved onto it and clicked.
    void press(const char* path) {
        SCOPED_TRACE(std::string(nameOf(way())) + " on " + path);
        if (way() == Way::Tap) {
            Vector2 at = onScreen(path);
            feed(InputEvent::Type::TouchDown, at, Key::None, 1);
            tw.frames(3, dt);
            feed(InputEvent::Type::TouchUp, at, Key::None, 1);
            tw.frames(2, dt);
        } else if (way() == Way::FreeCursor) {
            freeCursor();
            Vector2 at = onScreen(path);
            feed(InputEvent::Type::MouseMove, at);
            feed(InputEvent::Type::MouseDown, at);
            tw.step(dt);
            feed(InputEvent::Type::MouseUp, at);
            tw.step(dt);
            EXPECT_FALSE(in().pointerCaptured()) << "the cursor stays free after using a device";
        } else {
            aimMouse(path);
            feed(InputEvent::Type::MouseDown);
            tw.step(dt);
            feed(InputEvent::Type::MouseUp);
            tw.step(dt);
        }
    }
    void enter(const std::string& code) {
        for (char c : code) press(("Keypad/Key " + std::string(1, c)).c_str());
        press("Keypad/Key Enter");
    }
    std::string mirror() { return must("Keypad screen/Screen").getComponent<Text>()->text; }
    int verdict() { return must("Keypad").getComponent<KeypadSignal>()->showing(); }
    float doorGap() { return must("Security door/Right panel").transform().localPosition().x; }
};
}  // namespace

TEST_P(LabPlay, TheRightCodeOpensTheDoorForGoodAndTheKeypadShowsEachVerdict) {
    ASSERT_TRUE(route({{0.05f, 0.3f}, {0.05f, 2.6f}, {-2.4f, 2.8f}, {-2.4f, 4.5f}}));
    goTo(-1.85f, 4.9f, "Keypad/Key 5");
    enter("4071");
    EXPECT_EQ(mirror(), "4071");
    EXPECT_EQ(verdict(), 1) << "green";
    tw.advance(1.6f, dt);
    EXPECT_GT(doorGap(), 1.2f) << "the door slid open";
    // Unsure it took, the player types it again at once: still right, the door stays open.
    enter("4071");
    EXPECT_EQ(verdict(), 1);
    tw.advance(3.5f, dt);  // the mirror empties 3 s after a right code
    enter("1234");
    EXPECT_EQ(mirror(), "1234");
    EXPECT_EQ(verdict(), -1) << "red";
    tw.advance(4.f, dt);
    enter("4071");
    EXPECT_EQ(verdict(), 1) << "the note's code is still the code";
    tw.advance(2.f, dt);
    EXPECT_GT(doorGap(), 1.2f) << "no right code shuts the door";
    EXPECT_EQ(must("Security door").getComponent<Animator>()->currentStateName(), "Opening");
}

TEST_P(LabPlay, TheSampleLineRunsFromTheBeltThroughTheScanner) {
    ASSERT_TRUE(route({{0.05f, 0.3f}, {0.05f, 2.6f}}));
    goTo(-1.25f, 2.8f, "Conveyor/Control/Start");
    press("Conveyor/Control/Start");
    EXPECT_FALSE(shown("Conveyor/Control/Start")) << "locked while the belt runs";
    tw.advance(4.4f, dt);
    ASSERT_TRUE(shown("Placing station/Panel/Take")) << "the sample arrived";
    EXPECT_TRUE(shown("Scanner/In line")) << "the stations unlocked together";
    goTo(2.9f, 2.8f, "Placing station/Panel/Take");
    tw.advance(0.5f, dt);
    press("Placing station/Panel/Take");
    ASSERT_TRUE(shown("Player/View mount/Hand/Container in hand"));
    tw.advance(1.6f, dt);
    lookAt("Placing station/Grabber/Panel/Lift");
    press("Placing station/Grabber/Panel/Lift");
    tw.advance(2.6f, dt);
    ASSERT_TRUE(shown("Placing station/Grabber/Panel/Lower"));
    lookAt("Placing station/Panel/Place");
    press("Placing station/Panel/Place");
    EXPECT_TRUE(shown("Placing station/Container on turntable"));
    tw.advance(1.6f, dt);
    lookAt("Placing station/Grabber/Panel/Lower");
    press("Placing station/Grabber/Panel/Lower");
    tw.advance(2.6f, dt);
    ASSERT_TRUE(shown("Scanner/Controls/Scan")) << "the lowered cover frees the scanner";
    goTo(4.6f, 2.9f, "Scanner/Controls/Scan");
    press("Scanner/Controls/Scan");
    EXPECT_FALSE(shown("Scanner/Controls/Scan")) << "locked while scanning";
    tw.advance(4.2f, dt);
    EXPECT_TRUE(shown("Scanner/Results/Verdict"));
}

TEST_P(LabPlay, OrganismSevenIsJudgedTurnedAndLogged) {
    goTo(-0.95f, 0.6f, "Sorting station/Panel/Anomaly");
    press("Sorting station/Panel/Anomaly");
    EXPECT_TRUE(shown("Sorting station/Lamps/Right lamp"));
    tw.advance(1.2f, dt);
    press("Sorting station/Counter/Log sample");
    tw.advance(1.2f, dt);
    press("Sorting station/Counter/Log sample");
    EXPECT_TRUE(shown("Sorting station/Counter/Readout/Count 3"));
    // The specimen's own buttons turn it.
    Transform& specimen = must("Sorting station/Jar/Specimen").transform();
    float before = specimen.eulerAngles().y;
    tiltOnto("Sorting station/Jar/Turn right");
    press("Sorting station/Jar/Turn right");
    EXPECT_NEAR(mathf::deltaAngle(before, specimen.eulerAngles().y), 30, 0.5f);
    // Looking at the jar, D turns it too; walked away, D only strafes.
    Vector3 jar = must("Sorting station/Jar").transform().position();
    face(bearing(jar.x, jar.z));
    tiltOnto("Sorting station/Jar/Specimen");
    key(Key::D, true);
    tw.step(dt);
    key(Key::D, false);
    tw.frames(2, dt);
    EXPECT_NEAR(mathf::deltaAngle(before, specimen.eulerAngles().y), 60, 0.5f);
    ASSERT_TRUE(walkTo(0.05f, -1.5f));
    Vector2 at = flat();
    key(Key::D, true);
    tw.advance(0.3f, dt);
    key(Key::D, false);
    tw.frames(2, dt);
    EXPECT_NEAR(mathf::deltaAngle(before, specimen.eulerAngles().y), 60, 0.5f) << "away from the jar";
    EXPECT_GT((flat() - at).magnitude(), 0.2f) << "D strafed";
}

TEST_P(LabPlay, TheBenchPagesTheComputerAndTheMicroscopeViewComesBack) {
    ASSERT_TRUE(route({{-2.2f, -0.6f}}));
    goTo(-3.7f, 0.25f, "Microscope bench/Computer/Buttons/Off buttons/On");
    press("Microscope bench/Computer/Buttons/Off buttons/On");
    EXPECT_TRUE(shown("Microscope bench/Computer/Screen/On/Page P-14"));
    tw.advance(0.3f, dt);
    press("Microscope bench/Computer/Buttons/On buttons/Next");
    EXPECT_TRUE(shown("Microscope bench/Computer/Screen/On/Page blood"));
    tiltOnto("Microscope bench/Microscope/Eyepiece");
    press("Microscope bench/Microscope/Eyepiece");
    tw.advance(0.6f, dt);
    ASSERT_TRUE(shown("Microscope view"));
    // A gamepad's sticks move the slide and zoom.
    {
        SceneObject* scope = nullptr;
        for (auto* c : tw.world().findObjectsOfType<MicroscopeCamera>()) scope = &c->sceneObject();
        ASSERT_TRUE(scope);
        Vector3 at = scope->transform().position();
        float fov = scope->getComponent<Camera>()->fieldOfView;
        padAxis(GamepadAxis::LeftY, -1);  // the device reports up as -1
        padAxis(GamepadAxis::RightY, -1);
        tw.advance(0.3f, dt);
        padAxis(GamepadAxis::LeftY, 0);
        padAxis(GamepadAxis::RightY, 0);
        tw.step(dt);
        EXPECT_GT(scope->transform().position().y, at.y + 1e-4f) << "the left stick pushed up moves the slide";
        EXPECT_LT(scope->getComponent<Camera>()->fieldOfView, fov - 0.5f) << "the right stick pushed away zooms in";
    }
    // Back with the on-screen R under a finger, once the fade has cleared; or the R key.
    if (way() == Way::Tap) {
        tw.advance(1.f, dt);
        Rect back = must("Microscope view/View UI/Back").getComponent<RectTransform>()->rect();
        feed(InputEvent::Type::TouchDown, back.center(), Key::None, 1);
        tw.frames(2, dt);
        feed(InputEvent::Type::TouchUp, back.center(), Key::None, 1);
    } else {
        in().tapKey(Key::R);
    }
    tw.advance(0.8f, dt);
    EXPECT_FALSE(shown("Microscope view"));
    EXPECT_TRUE(shown("Player"));
}

TEST_P(LabPlay, PickedUpThingsGoToTheItemListAndItsButtonsStepIt) {
    ASSERT_TRUE(route({{-2.2f, -0.6f}}));
    // From the middle of the bench both lie in view.
    goTo(-4.0f, 0.2f, "Microscope bench/Microscope/Focus up");
    press("Hard hat");
    EXPECT_TRUE(shown("Player/Inventory/Items/Helmet"));
    press("Utility knife");
    EXPECT_TRUE(shown("Player/Inventory/Items/Knife"));
    EXPECT_TRUE(shown("Player/Inventory/Helmet picked up") && shown("Player/Inventory/Knife picked up"));
    Rect helmet = must("Player/Inventory/Helmet picked up").getComponent<RectTransform>()->rect();
    Rect knife = must("Player/Inventory/Knife picked up").getComponent<RectTransform>()->rect();
    Rect both = helmet.intersect(knife);
    EXPECT_TRUE(both.width <= 0 || both.height <= 0) << "both panels read";
    // A and D walk here; the list's own button steps it.
    key(Key::A, true);
    tw.step(dt);
    key(Key::A, false);
    tw.step(dt);
    EXPECT_TRUE(shown("Player/Inventory/Items/Knife"));
    Rect prev = must("Player/Inventory/Items/Previous").getComponent<RectTransform>()->rect();
    if (way() == Way::Tap) {
        feed(InputEvent::Type::TouchDown, prev.center(), Key::None, 1);
        tw.step(dt);
        feed(InputEvent::Type::TouchUp, prev.center(), Key::None, 1);
    } else {
        freeCursor();
        feed(InputEvent::Type::MouseMove, prev.center());
        feed(InputEvent::Type::MouseDown, prev.center());
        tw.step(dt);
        feed(InputEvent::Type::MouseUp, prev.center());
    }
    tw.frames(2, dt);
    EXPECT_TRUE(shown("Player/Inventory/Items/Helmet"));
    // A gamepad's right bumper steps it on.
    padPress(GamepadButton::RightShoulder);
    tw.step(dt);
    EXPECT_TRUE(shown("Player/Inventory/Items/Knife")) << "the right bumper";
}

// The centrifuge spins while held: the on-screen USE under a finger, E on the keyboard.
TEST_P(LabPlay, TheCentrifugeSpinsWhileUseIsHeld) {
    goTo(1.0f, 0.1f, "Centrifuge/Hold button");
    auto* rotor = must("Centrifuge/Rotor").getComponent<RotatingObject>();
    Rect use = must("Player/PlayerTouchUI/Controls/Interact").getComponent<RectTransform>()->rect();
    if (way() == Way::Tap) feed(InputEvent::Type::TouchDown, use.center(), Key::None, 1);
    else key(Key::E, true);
    tw.advance(0.5f, dt);
    EXPECT_TRUE(rotor->isRotating);
    if (way() == Way::Tap) feed(InputEvent::Type::TouchUp, use.center(), Key::None, 1);
    else key(Key::E, false);
    tw.frames(2, dt);
    EXPECT_FALSE(rotor->isRotating);

    // A gamepad's Use (north) holds it too.
    padButton(GamepadButton::North, true);
    tw.advance(0.5f, dt);
    EXPECT_TRUE(rotor->isRotating) << "gamepad north";
    padButton(GamepadButton::North, false);
    tw.frames(2, dt);
    EXPECT_FALSE(rotor->isRotating);
}

// Level0, where the soft-lock was met: the code typed twice by touch leaves the door into
// Lab 6 open, and the player walks through it.
namespace {
class LabLevel0 : public LabPlay {
protected:
    void SetUp() override { begin("Level0"); }
};
}  // namespace

TEST_P(LabLevel0, TheCodeTypedTwiceLeavesTheDoorIntoTheLabOpen) {
    ASSERT_TRUE(route({{0, -6.5f}, {0.7f, -2.f}, {0.7f, 0.f}}));
    goTo(0.4f, 3.1f, "Keypad/Key 5");
    enter("4071");
    tw.advance(1.f, dt);  // unsure it took, again within the 3 s the keypad takes to reset
    enter("4071");
    EXPECT_EQ(verdict(), 1);
    tw.advance(3.5f, dt);
    EXPECT_GT(doorGap(), 1.2f);
    ASSERT_TRUE(route({{0, 3.2f}, {0, 5.5f}})) << "through the open door";
}

// The keys take the kit's prompt too: E held on a key types it once; a click held on a key
// (a held left button is the prompt's hold as well) types it once, not again when the hold
// bar fills under it.
TEST_P(LabLevel0, TheKeysTakeThePromptAndASlowClickTypesOnce) {
    if (way() != Way::Crosshair) GTEST_SKIP() << "the prompt is the crosshair's";
    ASSERT_TRUE(route({{0, -6.5f}, {0.7f, -2.f}, {0.7f, 0.f}}));
    goTo(0.4f, 3.1f, "Keypad/Key 5");
    auto* keypad = must("Keypad").getComponent<KeypadController>();
    aimMouse("Keypad/Key 4");
    feed(InputEvent::Type::MouseDown);
    tw.advance(1.5f, dt);
    feed(InputEvent::Type::MouseUp);
    tw.advance(0.5f, dt);
    EXPECT_EQ(keypad->displayLine(), "4");
    for (const char* k : {"Keypad/Key 0", "Keypad/Key 7", "Keypad/Key 1", "Keypad/Key Enter"}) {
        aimMouse(k);
        EXPECT_TRUE(holdUse()) << k;
    }
    EXPECT_EQ(verdict(), 1) << "the code typed through the prompt";
}

namespace {
std::string playName(const ::testing::TestParamInfo<Play>& info) {
    return std::string(nameOf(info.param.way)) + std::to_string(static_cast<int>(std::lround(1 / info.param.dt))) + "fps";
}
}  // namespace
// A player who chose other keys for Use and Reload in an earlier run: the lab devices take
// them, E and R do nothing there, and the microscope's help names the chosen keys.
namespace {
class LabRebound : public LabPlay {
protected:
    void SetUp() override {
        begin("LabDevices");
        // The earlier run's choice, stored; the level starts again and reads it.
        {
            std::string error;
            auto asset = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
            ASSERT_TRUE(asset) << error;
            for (auto [action, to] : {std::pair{"Interacting", "<Keyboard>/k"}, std::pair{"Reloading", "<Keyboard>/y"}}) {
                InputAction* a = asset->findAction(action);
                ASSERT_TRUE(a);
                int b = a->actionMap().findBinding(*a, "Keyboard", InputDeviceKind::KeyboardMouse, "");
                ASSERT_EQ(rebindWithSwap(a->actionMap(), b, to).outcome, InputRebindResult::Outcome::Bound);
            }
            storeBindingOverrides(*asset);
        }
        holvane::InputManager::resetClassValues();
        ASSERT_TRUE(tw.loadScene("LabDevices"));
        attach();
        tw.advance(0.3f, dt);
    }
};
}  // namespace

TEST_P(LabRebound, TheCentrifugeAndTheMicroscopeTakeTheChosenKeys) {
    goTo(1.0f, 0.1f, "Centrifuge/Hold button");
    auto* rotor = must("Centrifuge/Rotor").getComponent<RotatingObject>();
    auto spinsWhileHeld = [&](Key k) {
        key(k, true);
        tw.advance(0.5f, dt);
        bool spun = rotor->isRotating;
        key(k, false);
        tw.frames(2, dt);
        EXPECT_FALSE(rotor->isRotating);
        return spun;
    };
    EXPECT_FALSE(spinsWhileHeld(Key::E));
    EXPECT_TRUE(spinsWhileHeld(Key::K));

    ASSERT_TRUE(route({{-2.2f, -0.6f}}));
    goTo(-3.7f, 0.25f, "Microscope bench/Microscope/Eyepiece");
    press("Microscope bench/Microscope/Eyepiece");
    tw.advance(0.6f, dt);
    ASSERT_TRUE(shown("Microscope view"));
    auto* help = must("Microscope view/View UI/Help").getComponent<Text>();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->shownText(), "W A S D  move the slide      K / Q  zoom      Y  back") << "its help names the chosen keys";
    in().tapKey(Key::R);
    tw.advance(0.8f, dt);
    EXPECT_TRUE(shown("Microscope view")) << "R is no longer the way back";
    in().tapKey(Key::Y);
    tw.advance(0.8f, dt);
    EXPECT_FALSE(shown("Microscope view"));
    EXPECT_TRUE(shown("Player"));
}

INSTANTIATE_TEST_SUITE_P(Ways, LabPlay, ::testing::Values(Play{Way::Tap, 0.02f}, Play{Way::FreeCursor, 0.02f}, Play{Way::Crosshair, 0.02f}),
                         playName);
INSTANTIATE_TEST_SUITE_P(Ways, LabLevel0, ::testing::Values(Play{Way::Tap, 0.02f}, Play{Way::Crosshair, 0.02f}), playName);
INSTANTIATE_TEST_SUITE_P(Ways, LabRebound, ::testing::Values(Play{Way::FreeCursor, 0.02f}, Play{Way::Crosshair, 1 / 30.f},
                                                            Play{Way::Crosshair, 1 / 120.f}),
                         playName);
// A finger and the crosshair at 30, 60 and 120 frames a second.
INSTANTIATE_TEST_SUITE_P(FrameRates, LabPlay,
                         ::testing::Values(Play{Way::Tap, 1 / 30.f}, Play{Way::Tap, 1 / 60.f}, Play{Way::Tap, 1 / 120.f},
                                           Play{Way::Crosshair, 1 / 30.f}, Play{Way::Crosshair, 1 / 120.f}),
                         playName);

// The scripted play of the device room (tests/e2e/LabDevices.script.json: a recording of
// the touch play above, input only: W held, fingers on the look pad and on the keys), as
// the runner plays it with --script --fixed-dt 0.02: the code, again at once, a wrong
// code, the code.
TEST(LabScript, TheDeviceRoomKeypadByTouch) {
    const float dt = 0.02f;
    HoverObject::globalCooldown = false;
    VirtualInput::reset();
    holvane::InputManager::resetClassValues();
    Screen::setResolution(1280, 720, false);
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("LabDevices"));
    Script script;
    std::string error;
    ASSERT_TRUE(script.load(std::filesystem::path(NIGHTLAB_SOURCE_DIR) / "tests/e2e/LabDevices.script.json", error)) << error;
    double t = 0;
    std::uint64_t frame = 0;
    while (!script.finished() && t < 40) {
        script.apply(tw.world(), t, frame++);
        tw.step(dt);
        t += dt;
    }
    EXPECT_TRUE(tw.log().contains("lab: done"));
    EXPECT_EQ(tw.log().count("111"), 20) << "four codes of four keys and Enter, each key pressed once";
    EXPECT_EQ(tw.find("Keypad screen/Screen")->getComponent<Text>()->text, "4071");
    EXPECT_GT(tw.find("Security door/Right panel")->transform().localPosition().x, 1.2f) << "the door stays open";
    EXPECT_EQ(tw.find("Security door")->getComponent<Animator>()->currentStateName(), "Opening");
    holvane::InputManager::resetClassValues();
}
