/*
 * Drives the template player through simulated frames and checks which state is current, which
 * events fired and how the body moved. The fixture builds a world with a floor, fetches the
 * player's components and lets it settle, so a test that has called make starts grounded. Input is
 * fed as key, mouse or touch events, and it takes effect in the step that follows. Other tests
 * skip input and switch or check states directly, to reach conditions that are hard to time.
 * Listeners count entries that the name of the current state can't show.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Slider.h"
#include "game/player/Input_SlideOnImage.h"
#include "game/weapons/WeaponController.h"
#include "game/player/PlayerBaseState.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStates.h"
#include "game/player/PlayerStats.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using IM = InputManager;

namespace {

// Fifty steps to the second: advancing 0.3 seconds is about 15 steps, and the 30 settling frames
// are 0.6 seconds.
constexpr float kDt = 0.02f;

// The shipped player on a wide floor, with walls to run along and bounce off far away.
class PlayerRigTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    PlayerMovement* move = nullptr;
    PlayerStates* states = nullptr;
    PlayerStats* stats = nullptr;
    Rigidbody* rb = nullptr;

    // Builds the world and fills the pointers, so it must run before anything else in a test. The
    // two strings are pasted into the JSON at different places: extraObjects follows the player
    // object and needs its own leading comma, while overrides lands inside the "set" array and
    // must not have one. It returns void because ASSERT_TRUE requires that.
    void make(const std::string& extraObjects = "", const std::string& overrides = "") {
        std::string doc = R"({"objects": [
          {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
          {"template": "Player", "position": [0, 1.02, 0], "set": [)" +
                          overrides + R"(]})" + extraObjects + "]}";
        ASSERT_TRUE(tw.build(doc));
        SceneObject* p = tw.find("PlayerRig/Player");
        ASSERT_TRUE(p);
        move = p->getComponent<PlayerMovement>();
        states = p->getComponent<PlayerStates>();
        stats = p->getComponent<PlayerStats>();
        rb = p->getComponent<Rigidbody>();
        tw.frames(30, kDt);  // settle on the floor
        ASSERT_TRUE(move->grounded);
    }
    // Compared by name so that a failure prints something readable; "none" stands for a null
    // current state.
    std::string state() const { return states->CurrentState() ? states->CurrentState()->name() : "none"; }
    // Only queues the event. The caller has to step the world before the player reacts, which lets
    // a test put several presses into one frame.
    void mouse(MouseButton b, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        e.mouseButton = b;
        InputSystem::of(tw.world()).feed(e);
    }
    // A finger on the template's joystick (lower left), at (x, y) of its range, y up.
    void holdStick(float x, float y) {
        // Screen y grows downwards, so y is negated: (0, 1) moves the finger from (180, 505) to
        // (180, 390). The move is still queued on return and needs a step. The finger is never
        // lifted, so the stick stays held for the rest of the test.
        InputSystem& in = InputSystem::of(tw.world());
        Vector2 centre(180, 720 - 215);
        InputEvent down;
        down.type = InputEvent::Type::TouchDown;
        down.finger = 3;
        down.position = centre;
        in.feed(down);
        tw.step(kDt);  // the finger lands, then slides
        InputEvent m;
        m.type = InputEvent::Type::TouchMove;
        // Has to be the finger that touched down, or the move would not continue that touch.
        m.finger = 3;
        m.position = centre + Vector2(x, -y) * 115.f;
        m.delta = m.position - centre;
        in.feed(m);
    }
};

TEST_F(PlayerRigTest, TheTemplateWiresItsParts) {
    make();
    EXPECT_EQ(state(), "Default");
    EXPECT_TRUE(move->rb && move->stats && move->weapon && move->orientation && move->playerCam && move->mainCam);
    EXPECT_TRUE(move->_Joystick) << "the touch joystick";
    EXPECT_TRUE(move->_Input_SlideOnImage) << "the slide pad";
    EXPECT_TRUE(move->staminaSlider);
    EXPECT_TRUE(move->weapon->mainCamera);
    EXPECT_EQ(Camera::main(), move->weapon->mainCamera.get());
    EXPECT_TRUE(IM::inputManager) << "made from the InputManager template";
    // The dash test relies on this starting number when it expects 2 after one dash.
    EXPECT_EQ(move->currentDashes, 3);
    EXPECT_EQ(stats->health, 100);
    EXPECT_FALSE(tw.log().contains("REMEMBER"));
}

TEST_F(PlayerRigTest, JoystickForwardOnFlatGroundReachesTheCapWithoutDrift) {
    make();
    holdStick(0, 1);
    tw.advance(2.0f, kDt);
    Vector3 v = rb->velocity();
    // Shows that the speed below comes from the joystick alone.
    EXPECT_EQ(IM::y, 0) << "no keyboard input";
    // Horizontal speed only; y is left out so that small vertical movement can't affect the
    // comparison with walkSpeed.
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), move->walkSpeed, 0.1f);
    EXPECT_GT(v.z, 3.8f) << "forward is +z at the start";
    EXPECT_NEAR(v.x, 0, 0.05f) << "the sideways brake stops drift";
}

// Both presses are queued before a single step, so one update sees them together. The jump state
// is gone again by the end of that step, which is why a listener counts it instead of state().
TEST_F(PlayerRigTest, JumpAndDashInOneFrameEndInTheDash) {
    make();
    int jumps = 0;
    move->events.OnJump.addListener([&] { ++jumps; });
    tw.key(Key::Space, true);
    mouse(MouseButton::Middle, true);
    tw.step(kDt);
    EXPECT_EQ(jumps, 1) << "the jump state was entered";
    EXPECT_EQ(move->jumpCount, 1);
    EXPECT_EQ(state(), "Dash") << "and the dash became current";
    EXPECT_EQ(move->currentDashes, 2);
    // The velocity is read one step later, once physics has had a chance to apply the force.
    tw.step(kDt);
    EXPECT_GT(rb->velocity().y, 1) << "the jump force acted";
    EXPECT_TRUE(tw.log().contains("切换跳跃"));
}

// Traces jumpCount through 2 on the ground, 1 after the first jump, 0 after the second, and back
// to 2 on landing. The state is "Jump" before and after the second press, so only the listener
// proves that it was entered anew.
TEST_F(PlayerRigTest, DoubleJumpIsANewJumpStateThatSpendsAJump) {
    make();
    int jumps = 0;
    move->events.OnJump.addListener([&] { ++jumps; });
    tw.key(Key::Space, true);
    tw.step(kDt);
    // Released so that the next key down counts as a fresh press.
    tw.key(Key::Space, false);
    EXPECT_EQ(state(), "Jump");
    EXPECT_EQ(move->jumpCount, 1);
    // Off the ground and past the cooldown.
    tw.advance(0.3f, kDt);
    // Without this check a jump from the floor could pass for the second jump in the air.
    ASSERT_FALSE(move->grounded);
    tw.key(Key::Space, true);
    tw.step(kDt);
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(move->jumpCount, 0);
    EXPECT_EQ(state(), "Jump");
    // No third jump.
    tw.key(Key::Space, false);
    tw.advance(0.3f, kDt);
    tw.key(Key::Space, true);
    tw.step(kDt);
    EXPECT_EQ(jumps, 2);
    // Landing brings back the jumps and the default state.
    tw.key(Key::Space, false);
    tw.advance(2.0f, kDt);
    EXPECT_EQ(state(), "Default");
    EXPECT_EQ(move->jumpCount, 2);
}

// The flag is set by hand to separate it from its effect: raising grounded changes no state by
// itself, and the switch waits for the next step.
TEST_F(PlayerRigTest, LandingSwitchesOnTheNextUpdateAfterGroundedTurnsTrue) {
    make();
    rb->useGravity = false;
    move->grounded = false;
    states->CurrentState()->SwitchState(states->_States().Jump());
    ASSERT_EQ(state(), "Jump");
    move->grounded = true;
    EXPECT_EQ(state(), "Jump");
    tw.step(kDt);
    EXPECT_EQ(state(), "Default");
}

// A health of -100 lies between the two limits, so it tells the states apart: the jump state
// survives it and the crouch state does not. CheckSwitchState is called directly and no frame
// runs, so the result comes from the state's own check.
TEST_F(PlayerRigTest, DeathThresholdsDifferBetweenJumpAndCrouch) {
    make();
    stats->health = -100;
    move->grounded = false;
    states->CurrentState()->SwitchState(states->_States().Jump());
    states->CurrentState()->CheckSwitchState();
    EXPECT_NE(state(), "Dead") << "the jump state waits for -500";
    stats->health = -500;
    states->CurrentState()->CheckSwitchState();
    EXPECT_EQ(state(), "Dead");
    EXPECT_TRUE(tw.log().contains("Dead"));

    stats->health = -100;
    IM::crouching = true;  // held: the crouch state does not stand up
    // Puts the player into the crouch state by hand, out of the dead state. Setting the current
    // state does not enter it, hence the separate EnterState call.
    states->setCurrentState(states->_States().Crouch());
    states->CurrentState()->EnterState();
    ASSERT_EQ(state(), "Crouch");
    states->CurrentState()->CheckSwitchState();
    EXPECT_EQ(state(), "Dead") << "the crouch state dies at 0";
}

TEST_F(PlayerRigTest, CrouchWithCrouchingDisabledIsEnteredAndLeftAtOnce) {
    make("", R"({"path": "Player", "component": "PlayerMovement", "allowCrouch": false})");
    int crouches = 0;
    move->events.OnCrouch.addListener([&] { ++crouches; });
    // The whole round trip happens inside this call, since no frame is stepped before the checks.
    // OnCrouch stays silent although the state was entered.
    states->CurrentState()->SwitchState(states->_States().Crouch());
    EXPECT_EQ(state(), "Default");
    EXPECT_EQ(crouches, 0);
    EXPECT_FALSE(move->isCrouching);
}

// The stick is held throughout, so the player already has walking speed when the key goes down.
// The slide is counted right after the first crouching step, while the scale gets half a second to
// reach 0.5 and a full second to return to 1.
TEST_F(PlayerRigTest, CrouchShrinksSlidesAndStandsBackUp) {
    make();
    int slides = 0;
    move->events.OnSlide.addListener([&] { ++slides; });
    holdStick(0, 1);
    tw.advance(1.0f, kDt);
    tw.key(Key::LeftControl, true);
    tw.step(kDt);
    EXPECT_EQ(state(), "Crouch");
    EXPECT_EQ(slides, 1) << "at walking speed a crouch starts a slide";
    tw.advance(0.5f, kDt);
    EXPECT_NEAR(move->transform().localScale().y, 0.5f, 1e-4f);
    tw.key(Key::LeftControl, false);
    tw.advance(1.0f, kDt);
    EXPECT_EQ(state(), "Default");
    EXPECT_NEAR(move->transform().localScale().y, 1, 1e-4f);
    EXPECT_FALSE(move->isCrouching);
}

TEST_F(PlayerRigTest, AWallBounceAndAJumpFromTheSamePressInTheAir) {
    // The wall's near face is at z = 1.2 - 0.25 = 0.95, just ahead of the player at z = 0, and it
    // spans y from 0 to 4, so it is still in front during the jump.
    make(R"(, {"name": "Wall", "layer": "Wall", "position": [0, 2, 1.2],
               "components": [{"type": "BoxCollider", "size": [10, 4, 0.5]}]})");
    int bounces = 0, jumps = 0;
    move->events.OnWallBounce.addListener([&] { ++bounces; });
    move->events.OnJump.addListener([&] { ++jumps; });
    tw.tap(Key::Space);
    tw.step(kDt);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(bounces, 0) << "standing at the wall is no bounce: the floor is too near";
    tw.advance(0.3f, kDt);  // well off the floor, the jump cooldown over
    tw.tap(Key::Space);
    tw.step(kDt);
    // One press in the air does both: bounces goes from 0 to 1 and jumps from 1 to 2.
    EXPECT_EQ(bounces, 1);
    EXPECT_EQ(jumps, 2);
    EXPECT_TRUE(tw.log().contains("跳跃"));
    tw.step(kDt);
    EXPECT_LT(rb->velocity().z, 0) << "bounced back off the wall";
}

TEST_F(PlayerRigTest, DashDirectionFollowsInputOrFacing) {
    make();
    move->dashMethod = PlayerMovement::DashMethod::InputBased;
    // These states are built directly and never entered, so player has to be assigned before
    // dashDirection can be asked. Zero input falls back to the facing direction.
    PlayerDashState none(*states, states->_States(), Vector3(0, 0, 0));
    none.player = move;
    EXPECT_EQ(none.dashDirection(), move->orientation->forward());
    PlayerDashState diagonal(*states, states->_States(), Vector3(1, 0, 1));
    diagonal.player = move;
    // Input (1, 0, 1) keeps its length of about 1.414, so a diagonal gives a longer vector than a
    // single axis.
    EXPECT_NEAR(diagonal.dashDirection().magnitude(), std::sqrt(2.f), 1e-4f) << "not normalised";
}

TEST_F(PlayerRigTest, DeathShowsTheRestartScreenAndStopsControl) {
    make();
    SceneObject* ui = tw.find("PlayerRig/PlayerTouchUI");
    ASSERT_TRUE(ui);
    Transform* t = ui->transform().find("DeathScreen");  // hidden until death
    ASSERT_TRUE(t);
    SceneObject* screen = &t->sceneObject();
    EXPECT_FALSE(screen->activeSelf());
    // More than the 100 health the template starts with.
    stats->Damage(150);
    tw.step(kDt);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(stats->controllable);
    tw.step(kDt);
    // The static flag is read a frame later than the flag on the component.
    EXPECT_FALSE(PlayerStats::Controllable);
}

// The check covers the whole project, so its lines are filtered by name and others are ignored.
// ADD_FAILURE doesn't stop the loop, so every matching line is reported in one run.
TEST(PlayerTemplates, PassTheProjectCheck) {
    player_test::PlayerWorld tw;
    for (const std::string& line : sceneio::checkProject())
        if (line.find("Player") != std::string::npos || line.find("Touch") != std::string::npos ||
            line.find("InputManager") != std::string::npos)
            ADD_FAILURE() << line;
}

}  // namespace
