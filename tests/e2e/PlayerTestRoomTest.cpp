// A scripted run through the player's test room: turn with the slide pad, walk with the
// on-screen joystick, jump onto a ledge, drop into the lower room (fall damage), pick up
// the health pack and reach the far room. Input arrives as touch events, as on a phone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

namespace {

constexpr float kDt = 1.f / 60.f;  // frames at 60 Hz over physics at 50 Hz, as in play

class PlayerTestRoom : public ::testing::Test {
protected:
    test::TestWorld tw;
    PlayerMovement* move = nullptr;
    PlayerStats* stats = nullptr;
    Transform* body = nullptr;
    Transform* holder = nullptr;

    void SetUp() override {
        InputManager::resetClassValues();
        UIEvents::clearAll();
        PlayerStats::Controllable = true;
        Screen::setResolution(1280, 720, false);  // the touch layout's reference size
        ASSERT_TRUE(tw.loadScene("PlayerTestRoom"));
        SceneObject* p = tw.world().findWithTag("Player");
        ASSERT_TRUE(p);
        move = p->getComponent<PlayerMovement>();
        stats = p->getComponent<PlayerStats>();
        body = &p->transform();
        holder = move->playerCam.get();
        ASSERT_TRUE(move && stats && holder);
        tw.advance(0.5f, kDt);
    }
    void TearDown() override {
        InputManager::resetClassValues();
        UIEvents::clearAll();
    }
    void touch(InputEvent::Type type, int finger, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.position = at;
        InputSystem::of(tw.world()).feed(e);
    }
    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        InputSystem::of(tw.world()).feed(e);
    }
    // Advances until `done` or the time runs out; true when done.
    template <class F> bool until(float seconds, F done) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            tw.step(kDt);
        }
        return done();
    }
};

TEST_F(PlayerTestRoom, WalkJumpFallHealAndReachTheFarRoom) {
    ASSERT_TRUE(move->grounded);
    EXPECT_EQ(stats->health, 100);

    // 1. Turn right with a finger dragged across the slide pad, then back.
    Vector2 pad(900, 360);
    touch(InputEvent::Type::TouchDown, 2, pad);
    tw.step(kDt);
    for (int i = 1; i <= 10; ++i) {
        touch(InputEvent::Type::TouchMove, 2, pad + Vector2(20.f * i, 0));
        tw.step(kDt);
    }
    float turned = mathf::deltaAngle(0, holder->localEulerAngles().y);
    EXPECT_GT(turned, 15) << "dragging right turns the view right";
    for (int i = 9; i >= 0; --i) {
        touch(InputEvent::Type::TouchMove, 2, pad + Vector2(20.f * i, 0));
        tw.step(kDt);
    }
    touch(InputEvent::Type::TouchUp, 2, pad);
    tw.step(kDt);
    EXPECT_NEAR(mathf::deltaAngle(0, holder->localEulerAngles().y), 0, 1.f) << "and back";

    // 2. Walk forward with the joystick (a second finger, lower left).
    Vector2 stick(180, 720 - 215);
    touch(InputEvent::Type::TouchDown, 1, stick);
    tw.step(kDt);  // the finger lands, then slides
    touch(InputEvent::Type::TouchMove, 1, stick + Vector2(0, -115));
    ASSERT_TRUE(until(10, [&] { return body->position().z > 22; })) << "walked the hall";
    EXPECT_NEAR(body->position().x, 0, 0.3f);

    // 3. Jump onto the ledge.
    key(Key::Space, true);
    tw.step(kDt);
    key(Key::Space, false);
    ASSERT_TRUE(until(3, [&] { return body->position().z > 27; }));
    EXPECT_GT(body->position().y, 1.5f) << "on top of the ledge";

    // 4. Walk off its far edge into the lower room: the drop hurts.
    ASSERT_TRUE(until(4, [&] { return body->position().y < -3 && move->grounded; })) << "dropped into the lower room";
    tw.step(kDt);
    EXPECT_LT(stats->health, 60) << "fall damage";
    EXPECT_GT(stats->health, 0);
    float hurt = stats->health;

    // 5. The health pack on the way heals; 6. the far room is reached.
    ASSERT_TRUE(until(10, [&] { return tw.log().contains("Far room reached"); })) << "reached the far room";
    EXPECT_GT(stats->health, hurt + 40) << "healed";
    EXPECT_TRUE(tw.log().contains("Health pack"));
    touch(InputEvent::Type::TouchUp, 1, stick);
    tw.step(kDt);
}

TEST_F(PlayerTestRoom, WalkingBackFromTheLowerRoomMeetsTheLedgeAndStaysIn) {
    key(Key::W, true);
    ASSERT_TRUE(until(10, [&] { return body->position().z > 22; }));
    key(Key::Space, true);
    tw.step(kDt);
    key(Key::Space, false);
    ASSERT_TRUE(until(8, [&] { return body->position().z > 42 && move->grounded; })) << "down in the lower room";
    key(Key::W, false);
    // Back the way it came, into the face of the ledge.
    key(Key::S, true);
    float lowest = body->position().y;
    for (float t = 0; t < 8; t += kDt) {
        tw.step(kDt);
        lowest = std::min(lowest, body->position().y);
    }
    key(Key::S, false);
    EXPECT_GT(lowest, -4.5f) << "never below the lower floor";
    EXPECT_GT(body->position().z, 33) << "stopped by the ledge";
    EXPECT_FALSE(tw.log().contains("fell out of the level"));
    // And no double jump, wall run or bounce gets over the walls: the room has a ceiling.
    key(Key::W, true);
    for (int i = 0; i < 6; ++i) {
        key(Key::Space, true);
        tw.step(kDt);
        key(Key::Space, false);
        tw.advance(0.3f, kDt);
        EXPECT_LT(body->position().y, 7) << "under the ceiling";
    }
    key(Key::W, false);
}

TEST_F(PlayerTestRoom, KeyboardWalksThroughTheSameJoystick) {
    key(Key::W, true);
    ASSERT_TRUE(until(3, [&] { return body->position().z > 3; }));
    EXPECT_GT(move->joystickVertical(), 0.9f) << "WASD reaches the game through the on-screen joystick";
    key(Key::W, false);
}

}  // namespace
