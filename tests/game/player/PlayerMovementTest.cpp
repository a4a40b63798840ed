/*
 * Checks the movement rules of the player one operation at a time: floor angles, walking force,
 * grounding, jumps, footsteps, stamina and dash charges. Apart from the pure angle rules, the
 * tests use a body without its state machine, so operations such as Movement() or Jump() run when
 * a test calls them. A test sets the fields an operation reads, calls it, and often steps the
 * world once more, because forces act in the following physics step. Tests that must not depend on
 * falling or ground contact switch gravity off and place the body above the floor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FixedJoystick.h"
#include "game/player/PlayerBaseState.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStates.h"
#include "game/player/PlayerStats.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using IM = InputManager;

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame

// ---- Pure rules ----

TEST(PlayerMovementRules, FloorIsStrictlyBelowTheSlopeLimit) {
    PlayerMovement m;  // maxSlopeAngle 35
    struct Case {
        float degrees;
        bool floor;
    } cases[] = {{0, true}, {20, true}, {34.9f, true}, {35, false}, {50, false}, {90, false}};
    for (const Case& c : cases) {
        float r = c.degrees * mathf::Deg2Rad;
        // A unit normal leaning from straight up by the given angle, so FloorAngle() has to return
        // that same angle. At exactly 35 degrees it equals the limit and is no longer floor.
        Vector3 n(std::sin(r), std::cos(r), 0);
        EXPECT_EQ(m.IsFloor(n), c.floor) << c.degrees;
        EXPECT_NEAR(m.FloorAngle(n), c.degrees, 0.01f);
    }
    // A zero normal counts as an angle of 0, which makes it floor under any positive limit.
    EXPECT_TRUE(m.IsFloor(Vector3::zero()));
    EXPECT_EQ(m.FloorAngle(Vector3::zero()), 0);
    // With a limit of 0 the strict comparison 0 < 0 fails, so even level ground is refused.
    m.maxSlopeAngle = 0;
    EXPECT_FALSE(m.IsFloor(Vector3::zero()));
}

// ---- A body in a physics world, driven by hand ----

// The player body without its state machine, so each test calls the operations itself.
const char* kBody = R"({"objects": [
  {"name": "Floor", "layer": "%FLOORLAYER%", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [{"name": "Stick", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [170, 170],
      "sizeDelta": [230, 230]},
     {"type": "Image"}, {"type": "FixedJoystick"}]}]},
  {"name": "Body", "layer": "Player", "position": [0, %Y%, 0],
   "components": [
     {"type": "Rigidbody", "mass": 4, "useGravity": %GRAVITY%,
      "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
     {"type": "CapsuleCollider", "radius": 0.4, "height": 2},
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "PlayerMovement", "orientation": {"ref": "o"}, "playerCam": {"ref": "cam"},
      "_Joystick": {"path": "/UI/Stick"},
      "walkSpeed": 4, "runSpeed": 7, "whatIsGround": 15369, "allowJump": true, "maxJumps": 1,
      "coyoteJumpTime": 0.15, "footstepSpeed": 0.5, "footstepVolume": 1}],
   "children": [{"name": "Orientation", "id": "o"}, {"name": "Cam", "id": "cam", "position": [0, 0.7, 0]}]}
]})";

class BodyTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    PlayerMovement* move = nullptr;
    Rigidbody* rb = nullptr;

    // The floor's top is at y = 0 and the capsule is 2 m high about its centre, so the default
    // height of 1 puts the feet exactly on the floor.
    void make(const char* floorLayer = "Ground", bool gravity = true, float y = 1.0f) {
        std::string s = kBody;
        // Replaces the first occurrence and needs the marker to be there: find() would otherwise
        // give npos and replace() would throw.
        auto put = [&](const std::string& key, const std::string& v) { s.replace(s.find(key), key.size(), v); };
        put("%FLOORLAYER%", floorLayer);
        put("%Y%", std::to_string(y));
        put("%GRAVITY%", gravity ? "true" : "false");
        ASSERT_TRUE(tw.build(s));
        move = tw.get<PlayerMovement>("Body");
        rb = tw.get<Rigidbody>("Body");
        ASSERT_TRUE(move && rb);
        tw.step(kDt);
    }
    // A finger holding the joystick at (x, y) of its range, y up.
    void holdStick(float x, float y) {
        InputSystem& in = InputSystem::of(tw.world());
        // The stick is anchored 170 units from the bottom left corner with y up, while touch
        // positions count y from the top, hence 720 - 170.
        Vector2 centre(170, 720 - 170);
        InputEvent down;
        down.type = InputEvent::Type::TouchDown;
        down.finger = 1;
        down.position = centre;
        in.feed(down);
        InputEvent m;
        m.type = InputEvent::Type::TouchMove;
        m.finger = 1;
        // 115 is half the stick's width of 230, so an input of 1 reaches its edge. Minus y turns
        // the upward range into screen coordinates. The finger is never lifted, so the stick keeps
        // its value in later steps.
        m.position = centre + Vector2(x, -y) * 115.f;
        m.delta = m.position - centre;
        in.feed(m);
    }
};

TEST_F(BodyTest, TheJoystickDrivesTheWalkingForce) {
    make("Ground", false, 5);
    holdStick(0, 1);
    tw.step(kDt);
    EXPECT_NEAR(move->joystickVertical(), 1, 0.02f);
    EXPECT_NEAR(move->joystickHorizontal(), 0, 0.02f);
    EXPECT_EQ(IM::y, 0) << "the joystick is not the movement action";
}

TEST_F(BodyTest, AirborneForwardPushIsControlSquaredSidewaysControl) {
    // Measures one frame's push from rest on the ground and in the air (no gravity, so
    // only the walking force moves the body).
    make("Ground", false, 5);
    // A diagonal of length 1, which gives a forward and a sideways push from a single stick
    // position.
    holdStick(0.6f, 0.8f);
    tw.step(kDt);
    auto push = [&](bool grounded) {
        // Starting from rest makes the velocity after the step the result of that one push, so the
        // two runs can be compared as a ratio.
        rb->setVelocity(Vector3::zero());
        move->grounded = grounded;
        move->Movement(true);
        tw.step(kDt);  // the force acts in this step
        return rb->velocity();
    };
    Vector3 ground = push(true);
    Vector3 air = push(false);
    ASSERT_GT(ground.z, 0.1f);
    // A control factor of 0.5 applied once gives the sideways ratio of 0.5, and applied twice
    // gives 0.5 x 0.5 = 0.25 forward.
    EXPECT_NEAR(air.z / ground.z, 0.25f, 0.01f);
    EXPECT_NEAR(air.x / ground.x, 0.5f, 0.01f);
}

TEST_F(BodyTest, AGroundColliderOutsideTheMaskNeverGrounds) {
    // The body starts in contact with the floor and gravity holds it there, so the layer mask is
    // what keeps it from being grounded.
    make("Water");
    tw.frames(30, kDt);
    EXPECT_FALSE(move->grounded);
}

TEST_F(BodyTest, LeavingTheGroundKeepsGroundedForThreeFrameTimesThenCoyoteTime) {
    make();
    tw.frames(20, kDt);
    ASSERT_TRUE(move->grounded);
    // Takes the contacts away without moving the body or giving it speed.
    tw.find("Floor")->getComponent<Collider>()->setEnabled(false);
    int frames = 0;
    while (frames < 20) {
        tw.step(kDt);
        ++frames;
        // Leaves before HandleCoyoteJump() is called, so on the first frame off the ground the
        // timer still has its full 0.15 s from the grounded frames.
        if (!move->grounded) break;
        move->HandleCoyoteJump();
    }
    // The last contact came in the step of the frame the floor went away at the latest.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    EXPECT_FLOAT_EQ(move->coyoteTimer, 0.15f);
    move->HandleCoyoteJump();
    EXPECT_TRUE(move->canCoyote);
    // Eight steps of 0.02 s are 0.16 s, just over the 0.15 s allowed.
    for (int i = 0; i < 8; ++i) {
        tw.step(kDt);
        move->HandleCoyoteJump();
    }
    EXPECT_FALSE(move->canCoyote) << "0.15 s are over";
}

TEST_F(BodyTest, JumpCancelsAFallAndHalvesARise) {
    make("Ground", false, 5);
    struct Case {
        // Vertical speed before Jump() and straight after it. A fall and a slow rise are set to 0,
        // a fast rise is halved, as 4 becomes 2; the horizontal speed is left alone.
        float vy, after;
    } cases[] = {{-3, 0}, {0.4f, 0}, {4, 2}};
    for (const Case& c : cases) {
        rb->setVelocity({1, c.vy, 0});
        move->grounded = false;
        // Each jump clears this flag until its cooldown has passed, so it is set again for every
        // case.
        move->readyToJump = true;
        move->Jump();
        // Checked before the next step, while the corrected speed is visible on its own and the
        // jump force has not acted yet.
        EXPECT_FLOAT_EQ(rb->velocity().y, c.after) << "falling at " << c.vy;
        EXPECT_FLOAT_EQ(rb->velocity().x, 1);
        tw.step(kDt);
        EXPECT_GT(rb->velocity().y, c.after + 1) << "then the jump force lifts";
    }
    EXPECT_FALSE(move->readyToJump);
    EXPECT_TRUE(move->hasJumped);
    tw.advance(0.3f, kDt);
    EXPECT_TRUE(move->readyToJump) << "jump cooldown 0.25 s";
}

TEST_F(BodyTest, FootstepsByLayerAndSpeed) {
    struct Case {
        const char* layer;
        const char* clip;  // null: silent
    } cases[] = {{"Ground", "default"}, {"Grass", "grass"}, {"Metal", "metal"}, {"Mud", "mud"},
                 {"Wood", "wood"},      {"Wall", nullptr},  {"Water", nullptr}};
    for (const Case& c : cases) {
        // The layer is fixed when the level is built, so each case gets a world of its own.
        player_test::PlayerWorld w;
        std::string s = kBody;
        auto put = [&](const std::string& key, const std::string& v) { s.replace(s.find(key), key.size(), v); };
        put("%FLOORLAYER%", c.layer);
        put("%Y%", "1.2");  // just above the floor: no friction, the ray still reaches it
        put("%GRAVITY%", "false");
        // Every floor layer counts as ground here: only the layer decides the sound.
        s.replace(s.find("15369"), 5, "-65");
        ASSERT_TRUE(w.build(s));
        auto* m = w.get<PlayerMovement>("Body");
        auto* body = w.get<Rigidbody>("Body");
        auto* src = w.get<AudioSource>("Body");
        std::map<std::string, std::shared_ptr<AudioClip>> clips;
        // Each clip lasts 20 s, longer than the 6 s played below, so a started voice is still
        // there at the end and each footstep adds one to the count.
        for (const char* n : {"default", "grass", "metal", "mud", "wood"})
            clips[n] = AudioClip::create(n, std::vector<std::int16_t>(44100 * 20), 1, 44100);
        // A single clip per surface leaves no choice between variants, so the voice that plays
        // identifies the surface.
        m->footsteps.defaultStep = {clips["default"]};
        m->footsteps.grassStep = {clips["grass"]};
        m->footsteps.metalStep = {clips["metal"]};
        m->footsteps.mudStep = {clips["mud"]};
        m->footsteps.woodStep = {clips["wood"]};
        w.step(kDt);
        m->grounded = true;
        m->FootSteps();  // standing: the timer starts a full interval
        // 3 m/s with footstepSpeed 0.5: a step every 0.5 / (3 / 15) = 2.5 s.
        float t = 0;
        float firstStep = -1;
        int steps = 0;
        for (int i = 0; i < 300; ++i) {
            // Speed and grounded are set again for each frame because the body hovers: it has no
            // contacts that would ground it, and the step interval depends on the speed staying at
            // 3.
            body->setVelocity({0, 0, 3});
            m->grounded = true;
            w.step(kDt);
            t += kDt;
            // Counted after the world step and before FootSteps(), so an increase can be put down
            // to that call.
            std::size_t before = src->voices().size();
            m->FootSteps();
            if (src->voices().size() > before) {
                ++steps;
                if (firstStep < 0) firstStep = t;
                // A silent layer has no clip name, and a null pointer cannot serve as a map key.
                // The default stands in here, and the count below is what fails if such a layer
                // makes a sound.
                EXPECT_EQ(src->voices().back().clip, clips[c.clip ? c.clip : "default"]) << c.layer;
            }
        }
        if (!c.clip) {
            EXPECT_EQ(steps, 0) << c.layer;
        } else {
            // Steps fall at 2.5 s and 5 s, and the next at 7.5 s would come after the end.
            EXPECT_EQ(steps, 2) << c.layer << ": 6 s at 3 m/s";
            EXPECT_NEAR(firstStep, 2.5f, 0.03f) << c.layer;
        }
    }
}

TEST_F(BodyTest, StaminaAtZeroBlocksRunningAndJumpingUntilItRegenerates) {
    make("Ground", false, 5);
    move->usesStamina = true;
    move->maxStamina = 5;
    move->minStaminaRequiredToRun = 1;
    move->staminaRegenMultiplier = 2;
    // Walking speed lets the stamina refill; at running speed it would drain.
    move->currentSpeed = move->walkSpeed;
    move->stamina = 0;
    move->Stamina();
    EXPECT_FALSE(move->canRun);
    EXPECT_FALSE(move->canJump);
    int steps = 1;
    while (!move->canRun && steps < 100) {
        tw.step(kDt);  // the step runs Stamina() itself
        ++steps;
    }
    // Regenerating 2 per second: back at 1 after 0.5 s; it is seen one step later.
    EXPECT_NEAR(steps * kDt, 0.5f + kDt, 2 * kDt);
    EXPECT_TRUE(move->canJump);
    // The level has no stamina slider. The rule has to work without one and leaves just this
    // message.
    EXPECT_TRUE(tw.log().contains("REMEMBER: You forgot to attach your StaminaSlider UI Component"));
}

TEST_F(BodyTest, RunningCostsOnePerSecondButNotOnAWall) {
    make("Ground", false, 5);
    move->usesStamina = true;
    move->maxStamina = 10;
    move->minStaminaRequiredToRun = 1;
    move->staminaRegenMultiplier = 5;
    move->stamina = 5;
    move->canRun = true;
    move->currentSpeed = move->runSpeed;
    tw.advance(1.0f, kDt);
    EXPECT_NEAR(move->stamina, 4, 0.03f);
    // The speed stays at runSpeed, so the unchanged value shows that a wall run stops both the
    // cost and the refill.
    move->wallRunning = true;
    float before = move->stamina;
    tw.advance(0.5f, kDt);
    EXPECT_FLOAT_EQ(move->stamina, before);
}

TEST_F(BodyTest, DashChargesComeBackOneByOne) {
    make("Ground", false, 5);
    int gained = 0;
    std::vector<int> used;
    UIEvents::onDashGained.add([&] { ++gained; });
    UIEvents::onDashUsed.add([&](int n) { used.push_back(n); });
    move->dashCooldown = 2;
    move->currentDashes = 3;
    // The dashes are spent at 0, 0.5 and 1 s, each with a cooldown of 2 s of its own, so they
    // return at 2, 2.5 and 3 s and not all together.
    for (int i = 0; i < 3; ++i) {
        // The caller takes the charge off before RegainDash(), so the event reports what is left:
        // 2, 1, 0.
        move->currentDashes -= 1;
        move->RegainDash(nullptr, 0);
        tw.advance(0.5f, kDt);
    }
    EXPECT_EQ(used, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(gained, 0);
    tw.advance(0.52f, kDt);  // t = 2.02: the first is back
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(move->currentDashes, 1);
    tw.advance(0.5f, kDt);
    EXPECT_EQ(gained, 2);
    tw.advance(0.5f, kDt);
    EXPECT_EQ(gained, 3);
    EXPECT_EQ(move->currentDashes, 3);
}

}  // namespace
