// The lab's devices played as a person would, in the greybox "Level0" and in the device
// room "LabDevices": the player is walked up to each device, turns the view onto it and
// clicks, presses keys or holds them. Both scenes place the same devices, so one play
// serves both.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/lab/CounterScript.h"
#include "game/lab/HoverObject.h"
#include "game/lab/InventoryList.h"
#include "game/lab/KeypadController.h"
#include "game/lab/RotatingObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class LabPlay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        HoverObject::globalCooldown = false;
        VirtualInput::reset();
        Screen::setResolution(1280, 720, false);
        ASSERT_TRUE(tw.loadScene(GetParam()));
        run(0.5f);
    }
    void TearDown() override { HoverObject::globalCooldown = false; }

    World& w() { return tw.world(); }
    void run(float seconds) { tw.advance(seconds, 0.02f); }
    SceneObject* any(const std::string& path) {
        for (auto& o : w().objects())
            if (!o->destroyRequested() && o->path() == path) return o.get();
        return nullptr;
    }
    SceneObject& must(const std::string& path) {
        SceneObject* o = any(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    bool shown(const std::string& path) {
        SceneObject* o = any(path);
        return o && o->activeInHierarchy();
    }

    // Stands the player `distance` in front of the target (on its front side, -z of its
    // pose) and turns the view onto it.
    void faceTo(const std::string& path, float distance = 0.9f) {
        SceneObject& target = must(path);
        Vector3 p = target.transform().position();
        Vector3 front = target.transform().rotation() * Vector3(0, 0, -1);
        front.y = 0;
        front = front.sqrMagnitude() > 1e-4f ? front.normalized() : Vector3(0, 0, -1);
        Vector3 stand = p + front * distance;
        SceneObject& body = must("Player/Player");
        body.transform().setPosition({stand.x, 1.02f, stand.z});
        body.getComponent<Rigidbody>()->setVelocity({});
        physics::syncTransforms();
        tw.frames(3, 0.02f);
        aimAt(path);
    }
    void aimAt(const std::string& path) {
        Vector3 target = must(path).transform().position();
        for (int i = 0; i < 2; ++i) {
            Vector3 eye = camera().transform().position();
            Vector3 d = target - eye;
            float yaw = std::atan2(d.x, d.z) * mathf::Rad2Deg;
            float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * mathf::Rad2Deg;
            must("Player/CameraHolder").transform().setLocalEulerAngles({0, yaw, 0});
            must("Player/CameraHolder/CameraPitch").transform().setLocalEulerAngles({pitch, 0, 0});
            tw.frames(2, 0.02f);
        }
    }
    Camera& camera() { return *must("Player/CameraHolder/CameraPitch/CameraEffects/Main Camera").getComponent<Camera>(); }

    // A click of the left mouse button in the middle of the screen.
    void click() {
        InputEvent move;
        move.type = InputEvent::Type::MouseMove;
        move.position = {640, 360};
        InputEvent down = move, up = move;
        down.type = InputEvent::Type::MouseDown;
        up.type = InputEvent::Type::MouseUp;
        auto& in = InputSystem::of(w());
        in.feed(move);
        in.feed(down);
        tw.step(0.02f);
        in.feed(up);
        tw.step(0.02f);
    }
    void clickOn(const std::string& path, float distance = 0.9f) {
        faceTo(path, distance);
        click();
    }
    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        InputSystem::of(w()).feed(e);
    }

    test::TestWorld tw;
};
}  // namespace

TEST_P(LabPlay, TheKeypadCodeOpensTheDoor) {
    auto* pad = must("Keypad").getComponent<KeypadController>();
    faceTo("Keypad", 1.0f);
    for (const char* k : {"1", "2", "Enter"}) {
        aimAt(std::string("Keypad/Key ") + k);
        click();
    }
    EXPECT_EQ(must("Keypad screen/Screen").getComponent<Text>()->text, "12");
    EXPECT_EQ(must("Security door").getComponent<Animator>()->currentStateName(), "Shut") << "a wrong code";
    run(1.f);
    for (const char* k : {"4", "0", "7", "1", "Enter"}) {
        aimAt(std::string("Keypad/Key ") + k);
        click();
    }
    EXPECT_EQ(tw.log().count("111"), 8) << "every key was pressed by the click ray";
    EXPECT_EQ(must("Keypad screen/Screen").getComponent<Text>()->text, "4071");
    run(1.5f);
    auto* door = must("Security door").getComponent<Animator>();
    EXPECT_EQ(door->currentStateName(), "Opening");
    EXPECT_GT(std::abs(must("Security door/Left panel").transform().localPosition().x), 1.2f) << "the door slid open";
    run(3.f);
    EXPECT_EQ(pad->currentPasswordIndex, 0) << "the door keypad has one code";
}

TEST_P(LabPlay, TheMicroscopeViewPansZoomsAndReturns) {
    clickOn("Microscope bench/Microscope/Eyepiece", 0.7f);
    run(0.6f);
    ASSERT_TRUE(shown("Microscope view"));
    EXPECT_FALSE(shown("Player"));
    EXPECT_EQ(Camera::main(), must("Microscope view/Eyepiece camera").getComponent<Camera>());
    Vector3 start = must("Microscope view/Eyepiece camera").transform().position();
    VirtualInput::setButton("D", true);  // the on-screen D
    key(Key::E, true);
    run(0.5f);
    VirtualInput::setButton("D", false);
    key(Key::E, false);
    run(0.1f);
    EXPECT_LT(must("Microscope view/Eyepiece camera").transform().position().x, start.x - 1.f);
    EXPECT_LT(must("Microscope view/Eyepiece camera").getComponent<Camera>()->fieldOfView, 56.f);
    // The next slide, then back to the player with R.
    must("Microscope view/View UI/Next slide").getComponent<Button>()->Press();
    tw.step(0.02f);
    EXPECT_TRUE(shown("Microscope view/Slides/Slide blood"));
    EXPECT_FALSE(shown("Microscope view/Slides/Slide leaf"));
    InputSystem::of(w()).tapKey(Key::R);
    run(0.7f);
    EXPECT_FALSE(shown("Microscope view"));
    EXPECT_TRUE(shown("Player"));
    EXPECT_TRUE(shown("Microscope bench/Microscope"));
    run(0.2f);
    EXPECT_TRUE(shown("Microscope bench/Microscope/Eyepiece")) << "the microscope can be used again";
}

TEST_P(LabPlay, TheSampleLineRunsFromTheBeltThroughTheScanner) {
    clickOn("Conveyor/Control/Start");
    EXPECT_FALSE(shown("Conveyor/Control/Start")) << "locked while the belt runs";
    run(4.2f);
    EXPECT_TRUE(shown("Conveyor/Control/Start"));
    ASSERT_TRUE(shown("Placing station/Panel/Take")) << "the sample arrived";
    EXPECT_TRUE(shown("Scanner/In line")) << "the stations unlocked together";
    run(1.f);
    clickOn("Placing station/Panel/Take");
    EXPECT_TRUE(shown("Player/View mount/Hand/Container in hand"));
    EXPECT_FALSE(shown("Conveyor/Sample"));
    run(1.6f);
    clickOn("Placing station/Grabber/Panel/Lift");
    run(2.6f);
    EXPECT_EQ(any("Placing station/Grabber/Head/Glass") != nullptr, true) << "the arm holds the cover";
    ASSERT_TRUE(shown("Placing station/Grabber/Panel/Lower"));
    clickOn("Placing station/Panel/Place");
    EXPECT_TRUE(shown("Placing station/Container on turntable"));
    run(1.0f);
    EXPECT_TRUE(must("Placing station/Turntable/Top").getComponent<RotatingObject>()->isRotating);
    run(0.6f);
    clickOn("Placing station/Grabber/Panel/Lower");
    run(2.6f);
    ASSERT_TRUE(shown("Scanner/Controls")) << "the lowered cover frees the scanner";
    EXPECT_TRUE(shown("Placing station/Grabber/Sealed"));
    clickOn("Scanner/Controls/Scan");
    EXPECT_FALSE(shown("Scanner/Controls/Scan")) << "locked while scanning";
    run(4.2f);
    EXPECT_TRUE(shown("Scanner/Results/Verdict"));
    EXPECT_TRUE(any("Microscope bench/Computer/Screen/On/Scan results/Result 0")->activeSelf());
    run(5.5f);
    EXPECT_FALSE(any("Microscope bench/Computer/Screen/On/Scan results/Result 0")->activeSelf());
    run(2.5f);
    EXPECT_FALSE(shown("Scanner/Results/Verdict"));
    EXPECT_TRUE(shown("Scanner/Controls/Scan")) << "ready for the next scan";
}

TEST_P(LabPlay, OrganismSevenIsJudgedAndTheCounterReactsThreeTimes) {
    clickOn("Sorting station/Panel/Anomaly");
    EXPECT_TRUE(shown("Sorting station/Lamps/Right lamp"));
    auto* counter = must("Sorting station/Counter").getComponent<CounterScript>();
    EXPECT_EQ(counter->count, 1) << "a right answer is logged";
    run(2.1f);
    EXPECT_TRUE(any("Sorting station/Counter/Sound")->activeSelf()) << "the delayed sound";
    clickOn("Sorting station/Panel/Reset");
    run(1.5f);
    EXPECT_FALSE(shown("Sorting station/Lamps/Right lamp")) << "the reset animation put the lamp out";
    clickOn("Sorting station/Counter/Log sample");
    run(1.1f);
    clickOn("Sorting station/Counter/Log sample");
    EXPECT_EQ(counter->count, 3);
    EXPECT_TRUE(shown("Sorting station/Counter/Readout/Count 3"));
    EXPECT_TRUE(shown("Sorting station/Counter/Alarm"));
    EXPECT_TRUE(tw.log().contains("Count reached 3, triggering another function!"));
}

TEST_P(LabPlay, TheCentrifugeSpinsWhileHeldAndTheComputerPages) {
    faceTo("Centrifuge/Hold button", 0.8f);
    key(Key::E, true);
    run(0.5f);
    auto* rotor = must("Centrifuge/Rotor").getComponent<RotatingObject>();
    EXPECT_TRUE(rotor->isRotating);
    key(Key::E, false);
    tw.step(0.02f);
    EXPECT_FALSE(rotor->isRotating);

    clickOn("Microscope bench/Computer/Buttons/Off buttons/On", 0.6f);
    EXPECT_TRUE(shown("Microscope bench/Computer/Screen/On/Page P-14"));
    run(0.3f);
    aimAt("Microscope bench/Computer/Buttons/On buttons/Next");
    click();
    EXPECT_TRUE(shown("Microscope bench/Computer/Screen/On/Page blood"));
    EXPECT_FALSE(shown("Microscope bench/Computer/Screen/On/Page P-14"));
}

TEST_P(LabPlay, PickedUpItemsGoToTheItemList) {
    clickOn("Hard hat", 0.7f);
    EXPECT_FALSE(shown("Hard hat"));
    EXPECT_TRUE(shown("Player/Inventory/Items/Helmet"));
    EXPECT_TRUE(shown("Player/Inventory/Helmet picked up"));
    run(1.6f);
    clickOn("Utility knife", 0.7f);
    EXPECT_TRUE(shown("Player/Inventory/Items/Knife"));
    EXPECT_FALSE(shown("Player/Inventory/Items/Helmet"));
    InputSystem::of(w()).tapKey(Key::LeftArrow);
    tw.frames(2, 0.02f);
    EXPECT_TRUE(shown("Player/Inventory/Items/Helmet"));
    EXPECT_EQ(must("Player/Inventory/Items").getComponent<InventoryList>()->inventoryItems.size(), 2u);
    run(3.5f);
    EXPECT_FALSE(shown("Player/Inventory/Helmet picked up")) << "the panel hides itself";
}

INSTANTIATE_TEST_SUITE_P(Scenes, LabPlay, ::testing::Values("Level0", "LabDevices"));

// The scripted run of the day shift's lab (tests/e2e/LabLevel0.script.json), as the runner's
// --script plays it: checked at the moments the script's steps should have shown.
TEST(LabScript, TheScriptedDayShiftSolvesEveryDevice) {
    HoverObject::globalCooldown = false;
    VirtualInput::reset();
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Level0"));
    Script script;
    std::string error;
    ASSERT_TRUE(script.load(std::filesystem::path(NIGHTLAB_SOURCE_DIR) / "tests/e2e/LabLevel0.script.json", error)) << error;
    World& w = tw.world();
    auto active = [&](const std::string& path) {
        for (auto& o : w.objects())
            if (!o->destroyRequested() && o->path() == path) return o->activeInHierarchy();
        return false;
    };
    double t = 0;
    std::uint64_t frame = 0;
    auto runTo = [&](double until) {
        while (t < until) {
            script.apply(w, t, frame++);
            tw.step(0.02f);
            t += 0.02;
        }
    };
    runTo(2.5);
    EXPECT_EQ(w.find("Security door")->getComponent<Animator>()->currentStateName(), "Opening");
    runTo(4.5);
    EXPECT_TRUE(active("Microscope view"));
    EXPECT_FALSE(active("Player"));
    runTo(7.0);
    EXPECT_TRUE(active("Player")) << "R left the microscope";
    EXPECT_FALSE(active("Microscope view"));
    runTo(13.0);
    EXPECT_TRUE(active("Player/View mount/Hand/Container in hand"));
    runTo(23.0);
    EXPECT_FALSE(active("Scanner/Controls/Scan")) << "the scan is running";
    runTo(27.0);
    EXPECT_TRUE(active("Scanner/Results/Verdict"));
    runTo(37.0);
    EXPECT_TRUE(tw.log().contains("Count reached 3, triggering another function!"));
    EXPECT_TRUE(active("Sorting station/Counter/Readout/Count 3"));
    EXPECT_TRUE(tw.log().contains("Inventory Contents:"));
    EXPECT_FALSE(tw.log().contains("no hook named"));
    HoverObject::globalCooldown = false;
}
