// The night level played to each of its six endings: the player wakes in the canteen and
// is walked (W held, the view turned with a finger on the slide pad) to the place of an
// ending, does there what a player does (stands in front of the exit and taps the prompt,
// crawls into the vent, looks at the head in the jar...), and the credits come with only
// that ending recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/InteractManager.h"
#include "game/interaction/UIController.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "game/story/EndingsContoller.h"
#include "tests/e2e/PlayerWalk.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

namespace {

using e2e::kDt;
using e2e::kPad;

// Each case runs from the first frames and again with the player's start a few frames late,
// so no ending depends on one exact timing.
class NightLevel : public e2e::PlayerWalk, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startIn("Level1"));
        tw.frames(GetParam(), kDt);
    }

    // A tap on an on-screen widget, as a finger makes it.
    void tap(const char* path) {
        SceneObject* o = tw.find(path);
        ASSERT_NE(o, nullptr) << path << " is not on screen";
        UiSystem::of(tw.world()).layout();
        auto* rt = o->getComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        Vector2 p = rt->rect().center();
        feed(InputEvent::Type::TouchDown, p, Key::None, 3);
        tw.step(kDt);
        feed(InputEvent::Type::TouchUp, p, Key::None, 3);
        tw.step(kDt);
    }
    // A mouse click on a thing in the world, the pointer put where the camera shows it.
    // The click also takes the pointer for mouse look; from then on the crosshair (the
    // middle of the screen) is what clicks, so the thing must be in the middle of the view.
    void clickInWorld(const char* path) {
        SceneObject* o = tw.find(path);
        ASSERT_NE(o, nullptr) << path;
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        Vector3 p = cam->worldToScreenPoint(o->transform().position());
        ASSERT_GT(p.z, 0) << path << " is behind the camera";
        feed(InputEvent::Type::MouseMove, {p.x, p.y});
        feed(InputEvent::Type::MouseDown, {p.x, p.y});
        tw.step(kDt);
        feed(InputEvent::Type::MouseUp, {p.x, p.y});
        tw.step(kDt);
    }
    // Runs until the credits; the seconds taken.
    float untilCredits(float limit) {
        float t = 0;
        for (; t < limit && scene() != "Credits"; t += kDt) tw.step(kDt);
        return t;
    }
    void expectOnly(int ending) {
        for (int e = 1; e <= 6; ++e) {
            if (e == ending) EXPECT_EQ(prefs().getInt(EndingsContoller::key(e), 0), 1) << "ending " << e;
            else EXPECT_FALSE(prefs().hasKey(EndingsContoller::key(e))) << "ending " << e << " recorded too";
        }
    }
};

TEST_P(NightLevel, Ending1TheStaffExit) {
    ASSERT_TRUE(route({{0, 7.5f}, {4.6f, 7.5f}}));
    ASSERT_TRUE(route({{7.3f, 7.5f}}));
    useThroughPrompt("Other endings/Staff exit/Exit button", "Hold to use the staff exit");
    tw.advance(6.6f, kDt);
    EXPECT_EQ(tw.get<Animator>("Other endings/Staff exit/Staff lift doors")->currentStateName(), "Closing")
        << "the lift doors close on the night";
    EXPECT_GT(body->position().y, 0.5f) << "the player stands on the car's floor";
    float t = untilCredits(14) + 6.6f;
    EXPECT_EQ(scene(), "Credits");
    EXPECT_NEAR(t, 18, 0.2f);
    expectOnly(1);
}

TEST_P(NightLevel, Ending2TheVentCrawlspace) {
    ASSERT_TRUE(route({{0, 24}, {-6, 24}}));
    EXPECT_FALSE(prefs().hasKey(EndingsContoller::key(2)));
    key(Key::W, true);  // on into the lair
    for (float t = 0; t < 5 && shown("Other endings"); t += kDt) tw.step(kDt);
    key(Key::W, false);
    EXPECT_FALSE(shown("Other endings")) << "caught: the other endings are gone";
    float t = untilCredits(16);
    EXPECT_EQ(scene(), "Credits");
    EXPECT_NEAR(t, 15, 0.2f);
    expectOnly(2);
}

// Into the office along the middle of the doorway, and along its edges.
TEST_P(NightLevel, Ending3TheIntercom) {
    const std::vector<Vector2> routes[] = {{{0, 7.5f}, {-3.2f, 7.5f}, {-3.2f, 9.6f}, {-5, 9.6f}},
                                           {{0, 5.5f}, {-0.8f, 6.95f}, {-2.6f, 6.95f}, {-4.2f, 9.5f}},
                                           {{0, 5.5f}, {-0.8f, 8.05f}, {-2.6f, 8.05f}, {-4.8f, 9.9f}}};
    for (const auto& r : routes) {
        SCOPED_TRACE("route via (" + std::to_string(r[2].x) + ", " + std::to_string(r[2].y) + ")");
        SetUp();
        for (Vector2 at : r) ASSERT_TRUE(walkTo(at.x, at.y)) << "stopped at (" << flat().x << ", " << flat().y << ") on the way to (" << at.x << ", " << at.y << ")";
        useThroughPrompt("Other endings/Intercom/Intercom panel", "Hold to answer the intercom");
        tw.advance(9.5f, kDt);
        EXPECT_EQ(tw.get<Animator>("Other endings/Intercom/Supervisor")->currentStateName(), "Dismiss")
            << "the supervisor points the player out";
        float t = untilCredits(12) + 9.5f;
        EXPECT_EQ(scene(), "Credits");
        EXPECT_NEAR(t, 19, 0.2f);
        expectOnly(3);
    }
}

TEST_P(NightLevel, Ending4TheHeadInTheJarThenTheFactoryFloor) {
    ASSERT_TRUE(route({{0, 15.5f}}));
    EXPECT_FALSE(shown("Other endings/Factory floor")) << "the hazmat route is closed at first";
    ASSERT_TRUE(face(bearing(-5.5f, 15.5f))) << "look at the jar in the specimen lab";
    tw.advance(0.2f, kDt);
    EXPECT_TRUE(shown("Other endings/Factory floor")) << "the head opens the hazmat route";
    EXPECT_FALSE(shown("Other endings/Staff exit"));
    EXPECT_FALSE(shown("Other endings/Intercom"));
    ASSERT_TRUE(route({{3, 15.5f}, {8.6f, 16.5f}}));
    for (auto& l : tw.log().lines())
        EXPECT_FALSE(l.level != LogLevel::Info && l.text.find("Specimen jar") != std::string::npos)
            << "the jar's look animates what the jar has: " << l.text;
    useThroughPrompt("Other endings/Factory floor/Hazmat locker", "Hold to put on the suit and cross the factory floor");
    float t = untilCredits(24);
    EXPECT_EQ(scene(), "Credits");
    EXPECT_NEAR(t, 21.8f, 0.2f);
    expectOnly(4);
}

TEST_P(NightLevel, Ending5TheFreightElevator) {
    ASSERT_TRUE(route({{0, 42}}));
    useThroughPrompt("Other endings/Freight elevator/Car panel", "Hold to ride the freight elevator down");
    tw.advance(2.5f, kDt);
    auto* white = tw.get<CanvasGroup>("Level UI/WhiteFade");
    ASSERT_NE(white, nullptr) << "the white comes as the car stops";
    EXPECT_GT(white->alpha, 0.2f);
    EXPECT_LT(white->alpha, 0.9f) << "and floods in, not at once";
    tw.advance(0.7f, kDt);
    EXPECT_FALSE(shown("Facility")) << "the car has gone down";
    EXPECT_TRUE(shown("Lower hallway"));
    EXPECT_GT(body->position().y, 0.5f) << "the player still stands in the car";
    tw.advance(2.f, kDt);
    EXPECT_NEAR(white->alpha, 0.3f, 0.05f) << "then thins to show the daylight";
    float t = untilCredits(11);
    EXPECT_EQ(scene(), "Credits");
    EXPECT_NEAR(t + 5.2f, 15, 0.2f);
    expectOnly(5);
}

TEST_P(NightLevel, Ending6TheThingInTheContainmentCore) {
    ASSERT_TRUE(route({{0, 28.25f}}));
    EXPECT_TRUE(shown("Other endings/Containment core/Worker"));
    // Through the core's doorway, facing the tank: the thing is seen and holds the player.
    ASSERT_TRUE(face(90));
    key(Key::W, true);
    for (float t = 0; t < 3 && !shown("Other endings/Containment core/Creature"); t += kDt) tw.step(kDt);
    key(Key::W, false);
    EXPECT_FALSE(shown("Other endings/Containment core/Worker")) << "the worker is gone";
    EXPECT_TRUE(shown("Other endings/Containment core/Creature")) << "and something is in the tank";
    float t = untilCredits(18);
    EXPECT_EQ(scene(), "Credits");
    EXPECT_GT(t, 15) << "16 s after the first look";
    expectOnly(6);
}

// Once an ending has started the player stands still: the staff exit used, W and a
// jump carry them nowhere, so the freight car a few rooms on is out of reach, and the
// credits come with ending 1 alone.
TEST_P(NightLevel, AStartedEndingStopsThePlayerAndClosesTheOthers) {
    ASSERT_TRUE(route({{0, 7.5f}, {4.6f, 7.5f}, {7.3f, 7.5f}}));
    useThroughPrompt("Other endings/Staff exit/Exit button", "Hold to use the staff exit");
    Vector2 at = flat();
    key(Key::W, true);
    key(Key::Space, true);
    tw.advance(3.f, kDt);
    key(Key::Space, false);
    key(Key::W, false);
    EXPECT_LT((flat() - at).magnitude(), 0.05f) << "the player walked on after the ending started";
    float t = untilCredits(16);
    EXPECT_EQ(scene(), "Credits");
    EXPECT_NEAR(t + 3.f, 18, 0.3f);
    expectOnly(1);
}

// The canteen's terminal saves the night: the scene a continue after death comes back to.
TEST_P(NightLevel, TheTerminalSavesTheNight) {
    EXPECT_FALSE(prefs().hasKey("CurrentScene"));
    ASSERT_TRUE(route({{-3.9f, -1.5f}}));
    EXPECT_FALSE(shown("Level UI/Prompts")) << "the terminal is used through the interaction prompt";
    useThroughPrompt("Save terminal/Save key", "Hold to save at the terminal");
    EXPECT_EQ(prefs().getString("CurrentScene", ""), "Level1");
    openPreferenceStores(tw.dataDir());
    EXPECT_EQ(prefs().getString("CurrentScene", ""), "Level1") << "saved to disk at once";
}

// Twenty seconds in, the canteen's dying lamp gives out for five and someone stands at the far
// end of the corridor; then the lamp is back and they are gone.
TEST_P(NightLevel, TheDyingLampGivesOutAndSomeoneWatches) {
    tw.advance(19.f, kDt);
    EXPECT_TRUE(shown("Facility/Canteen lamp (dying)"));
    EXPECT_FALSE(shown("Glimpse"));
    tw.advance(2.f, kDt);
    EXPECT_FALSE(shown("Facility/Canteen lamp (dying)"));
    EXPECT_TRUE(shown("Glimpse"));
    tw.advance(5.f, kDt);
    EXPECT_TRUE(shown("Facility/Canteen lamp (dying)"));
    EXPECT_FALSE(shown("Glimpse"));
}

// The flashlight goes on and off with F, the Lamp button and the gamepad; at the camera desk in the
// supervisor's office the security camera's picture shows on the screens.
TEST_P(NightLevel, TheFlashlightAndTheCameraDesk) {
    const char* beam = "Flashlight/Beam";
    EXPECT_FALSE(shown(beam));
    key(Key::F, true);
    tw.step(kDt);
    key(Key::F, false);
    tw.step(kDt);
    EXPECT_TRUE(shown(beam)) << "F lights the flashlight";
    key(Key::F, true);
    tw.step(kDt);
    key(Key::F, false);
    tw.step(kDt);
    EXPECT_FALSE(shown(beam));
    tap("Level UI/Flashlight");
    EXPECT_TRUE(shown(beam)) << "and so does the button, for a finger";
    tap("Level UI/Flashlight");
    EXPECT_FALSE(shown(beam));
    // Lit by F, put out by the button: one switch for both.
    key(Key::F, true);
    tw.step(kDt);
    key(Key::F, false);
    tw.step(kDt);
    tap("Level UI/Flashlight");
    EXPECT_FALSE(shown(beam)) << "the button puts out what F lit";
    // A gamepad has no F: its flashlight control (the d-pad's left) works it.
    for (bool lit : {true, false}) {
        padPress(GamepadButton::DpadLeft);
        EXPECT_EQ(shown(beam), lit) << "d-pad left";
    }

    EXPECT_FALSE(shown("Level UI/Camera screens"));
    ASSERT_TRUE(route({{0, 7.5f}, {-3.2f, 7.5f}, {-3.2f, 6.5f}}));
    ASSERT_TRUE(shown("Level UI/Camera screens")) << "the screens come on at the desk";
    tw.advance(0.5f, kDt);
    auto* feed = tw.get<RawImage>("Level UI/Camera screens/Feed");
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->texture) << "the security camera's picture reaches the screen";
    // The switches beside the picture: the wireframe test view on, and off again.
    EXPECT_FALSE(shown("Security camera/PostEffectWireframe"));
    // A finger on the box or on the switch's label flips it; the view stays where it was.
    for (const char* part : {"Box", "Label"}) {
        SCOPED_TRACE(part);
        const std::string at = std::string("Level UI/Camera screens/Switches/Wireframe/") + part;
        const float heading = yaw();
        tap(at.c_str());
        EXPECT_TRUE(shown("Security camera/PostEffectWireframe"));
        tap(at.c_str());
        EXPECT_FALSE(shown("Security camera/PostEffectWireframe"));
        EXPECT_NEAR(mathf::deltaAngle(heading, yaw()), 0, 0.01f) << "the tap did not reach the slide pad";
    }
    ASSERT_TRUE(route({{-3.2f, 8.5f}}));
    EXPECT_FALSE(shown("Level UI/Camera screens")) << "and go off as the player steps away";
}

// The exit button, the intercom and the lift panel also take a click or a tap on the
// thing itself, for a player who does not use the prompt.
TEST_P(NightLevel, PanelsInTheWorldTakeAClick) {
    struct Case {
        int ending;
        std::vector<Vector2> route;
        const char* panel;
        float credits;  // seconds after the click
    };
    const Case cases[] = {
        {1, {{0, 7.5f}, {4.6f, 7.5f}, {7.3f, 7.5f}}, "Other endings/Staff exit/Exit button", 18},
        {3, {{0, 7.5f}, {-3.2f, 7.5f}, {-3.2f, 9.6f}, {-5, 9.6f}}, "Other endings/Intercom/Intercom panel", 19},
        {5, {{0, 41.5f}}, "Other endings/Freight elevator/Car panel", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ending " + std::to_string(c.ending));
        prefs().deleteAll();
        ASSERT_TRUE(tw.loadScene("Level1"));
        SceneObject* p = tw.world().findWithTag("Player");
        body = &p->transform();
        holder = p->getComponent<PlayerMovement>()->playerCam.get();
        tw.advance(0.3f, kDt);
        tw.frames(GetParam(), kDt);
        for (Vector2 at : c.route) ASSERT_TRUE(walkTo(at.x, at.y));
        Vector3 panel = tw.find(c.panel)->transform().position();
        ASSERT_TRUE(face(bearing(panel.x, panel.z)));
        clickInWorld(c.panel);
        float t = untilCredits(c.credits + 2);
        EXPECT_EQ(scene(), "Credits");
        EXPECT_NEAR(t, c.credits, 0.2f);
        expectOnly(c.ending);
    }
}

INSTANTIATE_TEST_SUITE_P(StartDelays, NightLevel, ::testing::Values(0, 7));

}  // namespace
