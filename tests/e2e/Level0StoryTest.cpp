// Level0's story beats played as a person would: the player is walked from the lift (W held,
// the view turned with a finger on the slide pad) past the steam leak to the first aid case,
// through the coded door and the lab into the containment lab, where the alien breaks out and
// the power dies; through door 5 to the canteen, where sitting down to eat ends the day shift.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "game/interaction/DoorInteractable.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "tests/e2e/PlayerWalk.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

namespace {

using e2e::kDt;
using e2e::kPad;

class Level0Story : public e2e::PlayerWalk {
protected:
    PlayerStats* stats = nullptr;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startIn("Level0"));
        stats = tw.world().findWithTag("Player")->getComponent<PlayerStats>();
        ASSERT_TRUE(stats);
    }

    float now() { return tw.world().clock().time; }

    // The time of the log line "<label> <what> at T s", or -1.
    float logged(const std::string& label, const char* what = "shown") {
        std::string head = label + " " + what + " at ";
        for (auto& l : tw.log().lines())
            if (l.text.rfind(head, 0) == 0) return std::stof(l.text.substr(head.size()));
        return -1;
    }

    // Levels the view again, the way it faces.
    void lookLevel() {
        Vector3 eye = Camera::main()->transform().position();
        float y = yaw() * mathf::Deg2Rad;
        ASSERT_TRUE(aimAt(eye + Vector3(std::sin(y), 0, std::cos(y)) * 5.f));
    }
    void clickOn(const char* path) {
        ASSERT_TRUE(aimAt(path)) << path;
        clickCentre();
    }

    // From the lift past the steam leak, through the locker room, to inside the coded door.
    void intoTheLab() {
        ASSERT_TRUE(route({{0, -6.5f}, {0.7f, -2.f}, {0.7f, 0.f}, {0.4f, 3.1f}}));
        // One finger turns the view from key to key, the mouse presses each. A new touch
        // presses what the crosshair is on, so the finger goes down short of the keypad.
        ASSERT_TRUE(face(65));
        for (const char* k : {"4", "0", "7", "1", "Enter"}) {
            ASSERT_TRUE(aimAt((std::string("Keypad/Key ") + k).c_str(), true)) << k;
            clickCentre();
        }
        lift();
        lookLevel();
        tw.advance(3.f, kDt);  // the security door slides open
        ASSERT_TRUE(route({{0, 5.5f}, {-3, 10}, {-3, 16.5f}, {0, 17.2f}}));
    }
};

// The shift starts in the lift: its doors hold the player in until 8 s, then slide open
// onto the corridor where the scientist waits, in plain view, and greets the day shift.
TEST_F(Level0Story, TheLiftDoorsOpenAtEightSecondsOntoTheScientist) {
    key(Key::W, true);
    tw.advance(7.6f - now(), kDt);
    EXPECT_LT(body->position().z, -8.1f) << "the shut doors hold the player in the lift";
    EXPECT_FALSE(shown("Scientist"));
    tw.advance(0.5f, kDt);
    key(Key::W, false);
    EXPECT_TRUE(shown("Scientist"));
    tw.advance(1.5f, kDt);
    // Nothing stands between the player and the scientist once the doors are open.
    Vector3 eye = Camera::main()->transform().position();
    Vector3 chest = tw.find("Scientist")->transform().position() + Vector3(0, 1.3f, 0);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(eye, (chest - eye).normalized(), hit, 10, ~(1 << 2) & ~(1 << 6)));
    EXPECT_NE(hit.transform->sceneObject().path().find("Scientist"), std::string::npos)
        << "the view is blocked by " << hit.transform->sceneObject().path();
    key(Key::W, true);
    tw.advance(2.f, kDt);
    key(Key::W, false);
    EXPECT_GT(body->position().z, -7.5f) << "out into the corridor";
    auto* line = tw.get<Text>("Scientist talk/Box/Line");
    ASSERT_NE(line, nullptr);
    tw.advance(2.f, kDt);
    EXPECT_EQ(line->text.find("Evening"), std::string::npos) << line->text;
    EXPECT_NE(line->text.find("Morning"), std::string::npos) << "the day shift is greeted as such: " << line->text;
    // He has come down the corridor to the lift and talks.
    EXPECT_NEAR(tw.find("Scientist")->transform().position().z, -6.4f, 0.05f);
    EXPECT_EQ(tw.get<Animator>("Scientist/Figure")->currentStateName(), "Talk");
}

// A few lamps flicker; the rest hum steadily (a whole level of strobing lamps is no mood).
TEST_F(Level0Story, OnlyAFewLampsFlicker) {
    std::vector<std::pair<Light*, float>> lights;
    for (auto& o : tw.world().objects())
        if (auto* l = o->getComponent<Light>(); l && o->activeInHierarchy()) lights.push_back({l, l->intensity});
    ASSERT_GT(lights.size(), 12u);
    int changed = 0;
    for (int i = 0; i < 50; ++i) {
        tw.step(kDt);
        for (auto& [l, first] : lights)
            if (l->intensity != first) first = -1;
    }
    for (auto& [l, first] : lights) changed += first < 0;
    EXPECT_GE(changed, 1) << "some lamps flicker";
    EXPECT_LE(changed, 4) << "of " << lights.size() << " lamps";
}

TEST_F(Level0Story, TheSteamLeakHurtsAndTheFirstAidCaseHeals) {
    ASSERT_TRUE(route({{0, -6.5f}, {0, -2.f}}));
    EXPECT_FLOAT_EQ(stats->health, 100) << "the middle of the corridor is clear of the steam";
    ASSERT_TRUE(route({{0.9f, -1.f}}));
    EXPECT_FLOAT_EQ(stats->health, 85) << "the steam scalds once on the way in";
    ASSERT_TRUE(route({{0, -1.f}, {0.9f, -1.f}}));
    EXPECT_FLOAT_EQ(stats->health, 70) << "and again each time the player walks back into it";

    // The locker room's door opens through its prompt (E held); the case on the shelf heals on touch.
    ASSERT_TRUE(route({{-0.6f, -3.6f}}));
    ASSERT_TRUE(use("Greybox/Locker room door/Hinge/DoorMesh"));
    lookLevel();
    tw.advance(1.5f, kDt);
    ASSERT_TRUE(route({{-3.f, -3.6f}, {-3.f, -4.6f}}));
    EXPECT_FLOAT_EQ(stats->health, 95);
    tw.frames(2, kDt);
    EXPECT_FALSE(shown("First aid case")) << "a used case is gone";
}

// The locker room's door opens with a slow click too (held past the prompt's hold: it must
// not shut again). The new assistant's locker opens by hand through its prompt (the door
// swings out towards the player, here by touch) onto the hard hat, which a click takes into the item list.
TEST_F(Level0Story, YourLockerOpensByHandOntoTheHardHat) {
    ASSERT_TRUE(route({{0, -6.5f}, {0, -3.6f}, {-0.6f, -3.6f}}));
    ASSERT_TRUE(aimAt("Greybox/Locker room door/Hinge/DoorMesh"));
    Vector2 c(Screen::width() / 2.f, Screen::height() / 2.f);
    feed(InputEvent::Type::MouseMove, c);
    feed(InputEvent::Type::MouseDown, c);
    tw.advance(1.2f, kDt);
    feed(InputEvent::Type::MouseUp, c);
    tw.advance(2.5f, kDt);
    EXPECT_EQ(tw.get<Animator>("Greybox/Locker room door")->currentStateName(), "Opening") << "opened once, not shut again";
    ASSERT_TRUE(route({{-3.f, -3.6f}, {-3.f, -1.9f}, {-5.9f, -1.9f}}));
    auto* locker = tw.get<DoorInteractable>("Greybox/Your locker/Pivot/Leaf");
    ASSERT_TRUE(locker);
    EXPECT_FALSE(shown("Player/Inventory/Helmet picked up"));
    // By touch: a finger on the on-screen USE button.
    ASSERT_TRUE(aimAt("Greybox/Your locker/Pivot/Leaf"));
    ASSERT_TRUE(holdUse(2, true));
    tw.advance(1.f, kDt);
    EXPECT_TRUE(locker->isOpened);
    EXPECT_GT(tw.find("Greybox/Your locker/Pivot/Leaf")->transform().position().x, -6.6f) << "swung out into the room";
    clickOn("Hard hat");
    tw.advance(0.5f, kDt);
    EXPECT_FALSE(shown("Hard hat")) << "taken";
    EXPECT_TRUE(shown("Player/Inventory/Helmet picked up"));
}

TEST_F(Level0Story, TheAlienEscapesInTheContainmentLabAndTheCanteenEndsTheShift) {
    intoTheLab();
    if (HasFatalFailure()) return;
    // Containment is shut until the power room's bank is back: its prompt says so, E only
    // rattles it, and the player stays in the lab.
    const char* door = "Containment lab/Containment door/Pivot/Leaf";
    auto* contDoor = tw.get<DoorInteractable>(door);
    ASSERT_TRUE(contDoor);
    ASSERT_TRUE(use(door));
    EXPECT_FALSE(contDoor->isOpened);
    EXPECT_NE(contDoor->interactText.find("no power"), std::string::npos) << contDoor->interactText;
    EXPECT_FALSE(walkTo(0, 19.6f, 3)) << "through a shut door";
    ASSERT_TRUE(walkTo(0, 17.2f));
    ASSERT_NO_FATAL_FAILURE(throughThePowerRoom(false));
    EXPECT_TRUE(contDoor->isOpened) << "unlocked by the bank's power, opened by hand";
    EXPECT_EQ(contDoor->interactText, "Hold {key:GameControls/Interacting|E} to close containment");
    EXPECT_TRUE(shown("Containment lab/Alien tank/AlienObject"));
    EXPECT_TRUE(shown("Containment lab/Alien tank/Glass"));
    EXPECT_FALSE(logged("containment entry", "hidden") >= 0) << "nothing happens before the player walks in";

    // Walking through the doorway sets it all off, once.
    ASSERT_TRUE(route({{0, 19.6f}}));
    float t0 = logged("containment entry", "hidden");
    ASSERT_GE(t0, 0) << "the entry volume fired and switched itself off";
    EXPECT_FALSE(shown("Containment lab/Entry"));
    tw.advance(3.f - (now() - t0), kDt);  // to 3 s after entering
    EXPECT_NEAR(logged("tank glass shattered"), t0 + 0.5f, 0.03f);
    EXPECT_NEAR(logged("the alien is out"), t0 + 0.5f, 0.03f);
    EXPECT_NEAR(logged("the alien is out", "hidden"), t0 + 2.5f, 0.03f);
    EXPECT_NEAR(logged("vent cover down"), t0 + 2.5f, 0.03f);
    EXPECT_NEAR(logged("slime trail"), t0 + 1.f, 0.03f) << "the crawl starts a second in";
    EXPECT_FALSE(shown("Containment lab/Alien tank/AlienObject"));
    EXPECT_FALSE(shown("Containment lab/Alien tank/Glass"));
    EXPECT_TRUE(shown("Containment lab/Alien tank/Console/ButtonsOff"));
    EXPECT_TRUE(shown("Containment lab/Alien tank/MicroTrigger"));
    EXPECT_TRUE(shown("Containment lab/Power/LampOn")) << "the lights hold for now";
    // The room answers: the alarm beacon turns, the tank's lid is up, the vent cover is gone.
    EXPECT_TRUE(shown("Set pieces/Alarm beacon"));
    EXPECT_GT(tw.find("Set pieces/Tank lid")->transform().position().y, 2.95f);
    EXPECT_FALSE(shown("Set pieces/Vent cover")) << "slid into the vent";

    // Looking down at the body reveals the scrawl on the wall; walking up to it, it sprays.
    EXPECT_FALSE(shown("Containment lab/Lab tech/Scrawl"));
    aimAt("Containment lab/Lab tech/Body");
    EXPECT_TRUE(shown("Containment lab/Lab tech/Scrawl"));
    lookLevel();
    EXPECT_TRUE(shown("Containment lab/Lab tech/Scrawl")) << "once seen, it stays";
    EXPECT_FALSE(shown("BloodSpray"));
    ASSERT_TRUE(route({{-1.5f, 20.5f}}));
    EXPECT_TRUE(shown("BloodSpray")) << "the wound sprays as the player comes close";

    // The power dies 14 s after entering; door 5 slides open at 24 s.
    auto* door5 = tw.get<Animator>("Containment lab/Door 5");
    ASSERT_NE(door5, nullptr);
    tw.advance(t0 + 23.9f - now(), kDt);
    EXPECT_NEAR(logged("power off: lifeform screen"), t0 + 14.f, 0.03f);
    EXPECT_NEAR(logged("emergency lamp"), t0 + 14.f, 0.03f);
    EXPECT_FALSE(shown("Containment lab/Power/LampOn"));
    EXPECT_FALSE(shown("Containment lab/Power/Monitors/Screen1"));
    EXPECT_EQ(door5->currentStateName(), "Shut");
    tw.advance(1.2f, kDt);
    EXPECT_EQ(door5->currentStateName(), "Open");
    // The emergency red of the power failure stays: the day's slower darkening, still
    // under way when the power fails early, does not paint over it.
    Color ambient = RenderSettings::ambientLight();
    EXPECT_GT(ambient.r, 2.5f * ambient.b) << ambient.toHex();

    // Through door 5 and the back corridor to the laid table in the canteen.
    EXPECT_EQ(scene(), "Level0");
    ASSERT_TRUE(route({{-3.f, 23.f}, {-6.f, 23.f}, {-9.3f, 23.f}, {-9.3f, 15.6f}}));
    EXPECT_TRUE(shown("Canteen/Meal table/Spoon on table"));
    ASSERT_TRUE(walkTo(-11.f, 15.4f, 5));
    EXPECT_FALSE(shown("Canteen/Meal table/Sit down")) << "sitting down fired the meal";
    tw.advance(1.f, kDt);
    float sat = logged("spoon in hand") - 1.f;  // the spoon comes to hand a second after sitting down
    ASSERT_GT(sat, t0);
    EXPECT_FALSE(shown("Canteen/Meal table/Spoon on table"));
    EXPECT_NEAR(body->position().z, 14.95f, 0.3f) << "seated at the table";
    for (float t = 0; t < 4 && scene() == "Level0"; t += kDt) tw.step(kDt);
    EXPECT_EQ(scene(), "Level1");
    EXPECT_NEAR(now(), sat + 3.f, 0.1f) << "the fade at 2 s, the night at 3 s";
}

// Past the coded door too, double jumps and strafing at the walls keep the player in the room.
TEST_F(Level0Story, DoubleJumpsInTheLabAndTheContainmentLabStayInside) {
    intoTheLab();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(throughThePowerRoom(false));
    struct Spot {
        Vector2 at;
        float heading;
        Vector2 lo, hi;
    };
    const Spot spots[] = {
        {{-6.2f, 16.5f}, -90, {-8, 4}, {6.85f, 18}},     // the lab's west wall
        {{-4, 16.8f}, 0, {-8, 4}, {6.85f, 26}},          // its north wall, the containment doorway along it
        {{0, 22}, 0, {-4, 18}, {4, 28.4f}},              // the containment lab, the shaft off its north wall
        {{0, 22}, -90, {-8, 18}, {4, 26}},               // its west wall, door 5 shut
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE("facing " + std::to_string(s.heading) + " from (" + std::to_string(s.at.x) + ", " + std::to_string(s.at.y) + ")");
        if (s.at.y > 18 && body->position().z < 18) ASSERT_TRUE(walkTo(0, 17.2f));  // through the doorway
        ASSERT_TRUE(walkTo(s.at.x, s.at.y, 20));
        ASSERT_TRUE(face(s.heading));
        key(Key::W, true);
        for (Key side : {Key::A, Key::D}) {
            key(side, true);
            for (int jump = 0; jump < 2; ++jump) {
                key(Key::Space, true);
                tw.advance(0.1f, kDt);
                key(Key::Space, false);
                tw.advance(jump ? 0.9f : 0.3f, kDt);
            }
            key(side, false);
        }
        key(Key::W, false);
        tw.advance(1, kDt);
        Vector3 p = body->position();
        EXPECT_TRUE(p.x > s.lo.x && p.x < s.hi.x && p.z > s.lo.y && p.z < s.hi.y) << "at (" << p.x << ", " << p.z << ")";
        EXPECT_GT(p.y, 0.5f);
        EXPECT_LT(p.y, 3.2f);
    }
}

// The shaft the alien climbed: walking onto the pad throws the player up to its ledge.
TEST_F(Level0Story, TheJumpPadThrowsThePlayerUpTheShaftToTheLedge) {
    intoTheLab();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(throughThePowerRoom(false));
    ASSERT_TRUE(route({{0, 19.6f}, {0.5f, 22}, {0.5f, 25.2f}, {3, 25.3f}}));  // round the tank
    ASSERT_TRUE(face(0));
    float top = 0;
    key(Key::W, true);
    for (float t = 0; t < 3; t += kDt) {
        tw.step(kDt);
        top = std::max(top, body->position().y);
    }
    key(Key::W, false);
    tw.advance(0.5f, kDt);
    EXPECT_GT(top, 4.5f) << "thrown up the shaft";
    EXPECT_GT(body->position().y, 4.5f) << "and standing on the ledge";
    EXPECT_LT(body->position().y, 7.9f) << "under the shaft's roof";
}

}  // namespace

// In the level the room plays by touch and by gamepad as in its own test scene: nothing of
// Level0's interface keeps the taps or the sticks from the hand-cursor body.
TEST_F(Level0Story, ThePowerRoomPlaysByTouchAndByGamepadInTheLevel) {
    for (int way : {0, 1}) {
        SCOPED_TRACE(way ? "gamepad" : "touch");
        if (way) ASSERT_NO_FATAL_FAILURE(startIn("Level0"));
        intoTheLab();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(route({{6.1f, 16.5f}, {6.1f, 5.5f}, {8.5f, 5.6f}, {11.f, 5.6f}}));
        ASSERT_TRUE(face(0));
        e2e::HandPlay hp(tw, dt, Vector3(11, 0, 7));
        if (way) {
            InputEvent e;
            e.type = InputEvent::Type::GamepadAdded;
            hp.feed(e);
            hp.pad = true;
        } else {
            hp.touch = true;
        }
        hp.playPuzzle();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(tw.get<DoorInteractable>("Containment lab/Containment door/Pivot/Leaf")->isLocked);
    }
}

namespace {
// The whole day shift by input, from the lift to the night: the keypad's code, the lab, the
// power room (the hand-cursor body carries the crate aside and plugs the cables), out through
// its north door into containment, door 5, and the meal, at 30, 60 and 120 frames a second.
class DayShift : public e2e::PlayerWalk, public ::testing::WithParamInterface<float> {};

TEST_P(DayShift, PlaysThroughThePowerRoomToTheNight) {
    dt = GetParam();
    ASSERT_NO_FATAL_FAILURE(startIn("Level0"));
    ASSERT_NO_FATAL_FAILURE(playTheDayShift());
    EXPECT_EQ(scene(), "Level1");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DayShift, ::testing::Values(0.0333f, 0.0167f, 0.0083f));
}  // namespace
