/*
 * Checks how key, mouse, gamepad and pointer events become the static values that the player code
 * reads. The tests feed events and then step the world: a step of 0.02 s brings one physics step,
 * a shorter one may bring none, and this difference shows when a one-shot press such as a jump is
 * cleared. InputManagerTest runs a manager alone, while InputTogglesTest adds a player whose
 * switches turn sprint and crouch into toggles. The other tests cover the action asset behind the
 * manager and the slide pad.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/player/InputManager.h"
#include "game/player/Input_SlideOnImage.h"
#include "game/player/PlayerActions.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using IM = InputManager;

namespace {

TEST(PlayerActionsAsset, ShipsTheSixteenActionsInOrderWithTwoSchemes) {
    player_test::PlayerWorld tw;
    PlayerActions actions;
    ASSERT_TRUE(actions.ok());
    EXPECT_EQ(actions.asset->name(), "PlayerActions");
    const auto& list = actions.GameControls().Get().actions();
    // A fatal check, because the loop below indexes 16 entries and would run past the end of a
    // shorter list.
    ASSERT_EQ(list.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(list[i]->name(), PlayerActions::actionNames()[i]);
    EXPECT_EQ(actions.KeyboardScheme().bindingGroup, "Keyboard");
    EXPECT_EQ(actions.ControllerScheme().bindingGroup, "Controller");
    EXPECT_EQ(actions.GameControls().Get().bindings().size(), 43u);
}

TEST(PlayerActionsAsset, AMissingActionLeavesTheWrapperUnusable) {
    player_test::PlayerWorld tw;
    std::string error;
    // The JSON is valid and the map exists, so parsing succeeds and the gap is found by the
    // wrapper, which logs the absent action by name and reports false from ok().
    auto asset = InputActionAsset::fromJson(
        R"({"name": "PlayerActions", "maps": [{"name": "GameControls", "actions": [{"name": "Jumping"}]}]})", "t",
        error);
    ASSERT_TRUE(asset) << error;
    PlayerActions actions(asset);
    EXPECT_FALSE(actions.ok());
    EXPECT_TRUE(tw.log().contains("no action \"Dashing\""));
}

// A running input manager on its own (no player).
class InputManagerTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    void SetUp() override {
        ASSERT_TRUE(tw.build(R"({"name": "InputManager", "components": [{"type": "InputManager"}]})"));
        // The static pointer has to be set by the build itself, before any frame has run.
        ASSERT_TRUE(IM::inputManager);
        tw.step(0.02f);
    }
    // Feeds the event without stepping, so several calls can fall into the same frame.
    void mouse(MouseButton b, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        e.mouseButton = b;
        InputSystem::of(tw.world()).feed(e);
    }
};

TEST_F(InputManagerTest, JumpHeldAcrossPhysicsStepsIsOnePress) {
    tw.key(Key::Space, true);
    tw.step(0.02f);  // the press frame's own physics step must not eat it
    EXPECT_TRUE(IM::jumping);
    tw.step(0.02f);
    EXPECT_FALSE(IM::jumping) << "the next physics step clears it";
    tw.frames(5, 0.02f);
    EXPECT_FALSE(IM::jumping) << "holding does not press again";
    tw.key(Key::Space, false);
    tw.step(0.02f);
    tw.key(Key::Space, true);
    tw.step(0.02f);
    EXPECT_TRUE(IM::jumping);
}

TEST_F(InputManagerTest, JumpSurvivesFramesWithoutAPhysicsStep) {
    tw.key(Key::Space, true);
    tw.step(0.01f);  // no physics step in these frames
    // Together 0.01 + 0.005 = 0.015 s, still short of a physics step.
    tw.step(0.005f);
    EXPECT_TRUE(IM::jumping);
    // The total is now 0.035 s, which holds one physics step, and that step clears the press.
    tw.step(0.02f);
    EXPECT_FALSE(IM::jumping);
}

TEST_F(InputManagerTest, DashPressedAndReleasedBeforeOneFrame) {
    mouse(MouseButton::Middle, true);
    // Both events arrive before a frame looks at the input, so the press leaves nothing behind.
    mouse(MouseButton::Middle, false);
    tw.step(0.02f);
    EXPECT_FALSE(IM::dashing) << "the release came first";
    mouse(MouseButton::Middle, true);
    tw.step(0.02f);
    EXPECT_TRUE(IM::dashing);
    tw.step(0.02f);
    EXPECT_FALSE(IM::dashing) << "cleared by the next physics step while still held";
}

TEST_F(InputManagerTest, ScrollIsWheelPlusBumpers) {
    InputSystem& in = InputSystem::of(tw.world());
    InputEvent pad;
    pad.type = InputEvent::Type::GamepadAdded;
    // The gamepad is announced first so that the bumper event below has a device to belong to.
    in.feed(pad);
    InputEvent wheel;
    wheel.type = InputEvent::Type::MouseWheel;
    wheel.delta = {0, 1};
    in.feed(wheel);
    InputEvent bumper;
    bumper.type = InputEvent::Type::GamepadDown;
    bumper.gamepadButton = GamepadButton::LeftShoulder;
    in.feed(bumper);
    tw.step(0.02f);
    EXPECT_FLOAT_EQ(IM::scrolling, 0) << "wheel up and left bumper cancel";
    // The wheel movement lasts one frame while the bumper is still down: first 1 - 1 = 0, then 0 -
    // 1 = -1.
    tw.step(0.02f);
    EXPECT_FLOAT_EQ(IM::scrolling, -1) << "the bumper alone";
}

TEST_F(InputManagerTest, HeldValuesFollowTheKeys) {
    tw.key(Key::W, true);
    tw.key(Key::D, true);
    tw.key(Key::R, true);
    tw.key(Key::LeftControl, true);
    tw.step(0.02f);
    EXPECT_GT(IM::y, 0);
    EXPECT_GT(IM::x, 0);
    EXPECT_TRUE(IM::yMovementActioned);
    EXPECT_TRUE(IM::reloading);
    EXPECT_TRUE(IM::crouching);
    EXPECT_EQ(IM::crouchingDown, IM::crouching);
    tw.key(Key::LeftControl, false);
    tw.key(Key::W, false);
    tw.step(0.02f);
    EXPECT_FALSE(IM::crouching);
    EXPECT_EQ(IM::crouchingDown, IM::crouching);
    EXPECT_FALSE(IM::yMovementActioned);
}

TEST_F(InputManagerTest, ASecondManagerGivesWay) {
    // Kept for comparison: the same object has to survive, not just some manager.
    InputManager* first = IM::inputManager.get();
    ASSERT_TRUE(tw.build(R"({"name": "Copy", "components": [{"type": "InputManager"}]})"));
    tw.step(0.02f);
    EXPECT_EQ(IM::inputManager.get(), first);
    EXPECT_EQ(tw.find("Copy"), nullptr);
    tw.key(Key::Space, true);
    tw.step(0.02f);
    EXPECT_TRUE(IM::jumping) << "the copy leaving must not switch the actions off";
}

// Toggles need the player's switches.
class InputTogglesTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    PlayerMovement* move = nullptr;
    void SetUp() override {
        // The level lists no InputManager, so the assertion below also requires that one has come
        // up by the end of the first step.
        ASSERT_TRUE(tw.build(R"({"name": "Player", "components": [
            {"type": "PlayerMovement", "alternateSprint": true, "alternateCrouch": true},
            {"type": "PlayerStates"}]})"));
        move = tw.get<PlayerMovement>("Player");
        tw.step(0.02f);
        ASSERT_EQ(IM::inputManager->player.get(), move) << "the manager takes the player of the state machine";
    }
};

TEST_F(InputTogglesTest, SprintAndCrouchToggleOncePerPress) {
    tw.key(Key::LeftShift, true);
    tw.step(0.02f);
    EXPECT_TRUE(IM::sprinting);
    tw.frames(3, 0.02f);
    EXPECT_TRUE(IM::sprinting) << "holding does not repeat";
    tw.key(Key::LeftShift, false);
    tw.step(0.02f);
    EXPECT_TRUE(IM::sprinting);
    tw.tap(Key::LeftShift);
    tw.step(0.02f);
    EXPECT_TRUE(IM::sprinting) << "a press and release before one frame step flip nothing";
    // The tap did not count, so this is the second press that does, and it finds sprinting still
    // on from the first.
    tw.key(Key::LeftShift, true);
    tw.step(0.02f);
    EXPECT_FALSE(IM::sprinting) << "the second press turns it off";
}

TEST_F(InputTogglesTest, CrouchToggleKeepsCrouchingDownInStep) {
    tw.key(Key::LeftControl, true);
    tw.step(0.02f);
    tw.key(Key::LeftControl, false);
    // The release gets a frame of its own, which shows that the crouch outlives the key.
    tw.step(0.02f);
    EXPECT_TRUE(IM::crouching);
    EXPECT_TRUE(IM::crouchingDown);
    tw.key(Key::LeftControl, true);
    tw.step(0.02f);
    EXPECT_FALSE(IM::crouching);
    EXPECT_FALSE(IM::crouchingDown);
}

TEST_F(InputTogglesTest, WithTogglesOffTheKeysAreHeld) {
    // Changed after the manager has started, so the switch must be read while playing and not just
    // once at the start.
    move->alternateSprint = false;
    tw.key(Key::LeftShift, true);
    tw.step(0.02f);
    EXPECT_TRUE(IM::sprinting);
    tw.key(Key::LeftShift, false);
    tw.step(0.02f);
    EXPECT_FALSE(IM::sprinting);
}

TEST(SlidePad, DragThenRestTurnsOnlyWhileThePointerMoves) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Pad", "components": [{"type": "Input_SlideOnImage", "m_scale": 0.5}]})"));
    auto* pad = tw.get<Input_SlideOnImage>("Pad");
    PointerEventData e;
    e.position = {100, 100};
    // The event's y grows downwards and the pad's upwards: 10 x 0.5 = 5 and -(4 x 0.5) = -2.
    e.delta = {10, 4};
    pad->onDrag(e);
    EXPECT_EQ(pad->m_delta, Vector2(5, -2)) << "scaled, y up";
    tw.step(0.02f);
    EXPECT_EQ(pad->m_delta, Vector2(5, -2)) << "the pointer moved since the last frame";
    tw.step(0.02f);
    EXPECT_EQ(pad->m_delta, Vector2(0, 0)) << "resting: no turn";
    pad->onDrag(e);  // a drag reporting the same position as before still lasts only while it moves
    e.position = {110, 104};
    pad->onDrag(e);
    // The pointer has gone from (100, 100) to (110, 104) since the last frame, so the delta is
    // kept.
    tw.step(0.02f);
    EXPECT_EQ(pad->m_delta, Vector2(5, -2));
    // Lifting the pointer clears the delta at once, with no frame in between.
    pad->onPointerUp(e);
    EXPECT_EQ(pad->m_delta, Vector2(0, 0));
}

}  // namespace
