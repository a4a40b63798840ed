/*
 * Checks how a held weapon moves: look sway, movement bob, the shot kick, the walk and run
 * animation flags and the laser's end point. The cases build a small scene from JSON, drive it by
 * writing input, velocities or component fields, step it in fixed frames and read the resulting
 * poses or flags. Limits are compared with the widest excursion over many frames, because a final
 * pose alone would miss an overshoot. PlayerMovement is disabled in the scenes that have one, so
 * the grounded, speed and crouch values a case writes are what the weapon parts read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMovement.h"
#include "engine/render/LineRenderer.h"
#include "game/weapons/LaserBeam.h"
#include "game/weapons/ProceduralShot.h"
#include "game/weapons/WeaponAnimator.h"
#include "game/weapons/WeaponBob.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponSway.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using IM = InputManager;

namespace {

// A player whose movement is held still (its fields are set by the test) with a weapon
// holder chain: Sway (simple) > Bob > Kick.
class Rig : public player_test::PlayerWorld {
public:
    PlayerMovement* pm = nullptr;
    WeaponController* wc = nullptr;
    Rigidbody* rb = nullptr;
    Transform *sway = nullptr, *bob = nullptr;

    // `bobFields` is pasted into the WeaponBob component's JSON object right after a comma, so it
    // must be a non-empty list of bare members without braces.
    explicit Rig(const char* bobFields = R"("bobMethod": "Original", "distance": 1)") {
        EXPECT_TRUE(build(std::string(R"({"objects": [
          {"name": "Player", "tag": "Player", "components": [
             {"type": "Rigidbody", "useGravity": false}, {"type": "PlayerMovement", "enabled": false,
              "runSpeed": 8, "crouchSpeed": 2},
             {"type": "WeaponController", "enabled": false}]},
          {"name": "Sway", "position": [0.2, -0.2, 0.4], "components": [{"type": "WeaponSway"}], "children": [
            {"name": "Bob", "position": [0, 0, 0], "components": [{"type": "WeaponBob",
              "PlayerMovement": {"path": "/Player", "component": "PlayerMovement"}, )") +
                          bobFields + R"(}]}]}]})"));
        pm = get<PlayerMovement>("Player");
        wc = get<WeaponController>("Player");
        rb = get<Rigidbody>("Player");
        sway = &find("Sway")->transform();
        bob = &find("Bob")->transform();
        pm->grounded = true;
        step();
    }
    // A frame in which the mouse moved `dx` pixels sideways.
    void look(float dx, float frameTime = 1 / 60.f) {
        // A zero `dx` feeds no event at all, so the controller case runs without any mouse input.
        if (dx != 0) {
            InputEvent e;
            e.type = InputEvent::Type::MouseMove;
            e.delta = Vector2(dx, 0);
            InputSystem::of(world()).feed(e);
        }
        step(frameTime);
    }
};

TEST(WeaponSway, SimpleSwayIsClampedAndShrinksWhileAiming) {
    struct Case {
        float mousex, controllerx;
        bool aiming;
        float sideways;  // settled offset from the rest pose
    };
    // The rows give 0.02 of offset per unit of InputX, so the 0.06 limit is reached at InputX 3,
    // or 30 pixels a frame. The offset runs against the mouse: negative movement gives a positive
    // x.
    const Case cases[] = {
        {-100, 0, false, 0.06f},   // InputX 10: 0.2, held to the limit
        {-100, 0, true, 0.012f},   // a fifth while aiming
        {-10, 0, false, 0.02f},    // InputX 1, inside the limit
        {0, -1, false, 0.06f},     // the right stick sways five times harder
        {5000, 0, false, -0.06f},  // a wild flick stays within the limit
    };
    for (const Case& c : cases) {
        // Folds the case into one number for the failure message: -100 while aiming reads -99.5,
        // and the stick case reads -1000.
        SCOPED_TRACE(c.mousex + 1000 * c.controllerx + (c.aiming ? 0.5f : 0));
        Rig r;
        r.wc->isAiming = c.aiming;
        IM::controllerx = c.controllerx;
        float widest = 0, roll = 0;
        // 120 frames of 1/60 s make two seconds of steady input, long enough for the smoothed
        // offset to settle before it is compared.
        for (int i = 0; i < 120; ++i) {
            r.look(c.mousex);
            widest = std::max(widest, std::fabs(r.sway->localPosition().x - 0.2f));
            float z = r.sway->localEulerAngles().z;
            // Folds the angle into -180 to 180 before taking its size, so a roll of 357 degrees
            // counts as 3 and not as a breach of the limit.
            roll = std::max(roll, std::fabs(z > 180 ? z - 360 : z));
        }
        EXPECT_NEAR(r.sway->localPosition().x - 0.2f, c.sideways, 1e-3f);
        EXPECT_LE(widest, 0.06f + 1e-4f);
        EXPECT_LE(roll, 5.f + 1e-3f) << "the roll limit holds";
        // Let go: it springs back to its rest pose.
        IM::controllerx = 0;
        r.advance(2.f);
        EXPECT_NEAR(r.sway->localPosition().x, 0.2f, 1e-3f);
    }
}

TEST(WeaponSway, FrozenWhileThePlayerMayNotAct) {
    Rig r;
    PlayerStats::Controllable = false;
    // The same mouse movement reaches the 0.06 limit in the case above, so an unchanged x shows
    // that the flag alone holds the weapon.
    for (int i = 0; i < 30; ++i) r.look(-100);
    EXPECT_FLOAT_EQ(r.sway->localPosition().x, 0.2f);
}

TEST(WeaponBob, OriginalBobStaysWithinItsSizeAndSettlesWhenInputStops) {
    // The bob must keep to its size at any of these frame rates; the loop below scales its count
    // to cover six seconds each time, from 180 frames at 30 fps to 720 at 120.
    for (float fps : {30.f, 60.f, 120.f}) {
        SCOPED_TRACE(fps);
        Rig r;
        r.key(Key::W, true);
        r.rb->setVelocity(Vector3(0, 0, 8));
        float high = 0;
        for (int i = 0; i < static_cast<int>(fps * 6); ++i) {
            // Written again before every step so the speed the bob sees stays at 8 whatever the
            // physics step does to the body.
            r.rb->setVelocity(Vector3(0, 0, 8));
            r.step(1 / fps);
            // Bob rests at its parent's origin, so the length of its local position is its
            // distance from rest.
            high = std::max(high, r.bob->localPosition().magnitude());
        }
        // b is at most distance / 100 = 0.01; the target is (2b, 3b, 2b) off the rest.
        EXPECT_GT(high, 0.005f) << "it bobs";
        // The length of (2b, 3b, 2b) is b times the root of 4 + 9 + 4, which gives about 0.041 for
        // b = 0.01.
        EXPECT_LE(high, std::sqrt(17.f) * 0.01f + 1e-4f);
        r.key(Key::W, false);
        r.rb->setVelocity(Vector3());
        // Read after the key is released but before another frame runs, so it is the last value
        // made while there was input.
        float kept = r.get<WeaponBob>("Bob")->movement;
        r.advance(2.f, 1 / fps);
        EXPECT_NEAR(r.bob->localPosition().y, 0, 0.04f);
        EXPECT_EQ(r.get<WeaponBob>("Bob")->movement, kept) << "the last bob value waits for input";
    }
}

// On each axis bobLimit and movementLimit add up to 0.03 (0.01 + 0.02, 0.02 + 0.01, 0 + 0.03),
// which is why one bound serves all three.
TEST(WeaponBob, DetailedBobIsBoundedByItsLimitsAndStopsInTheAir) {
    Rig r(R"("bobMethod": "Detailed", "bobLimit": [0.01, 0.02, 0], "movementLimit": [0.02, 0.01, 0.03],
             "rotationMultiplier": [2, 3, 4], "translationSpeed": 10, "rotationSpeed": 10, "aimingMultiplier": 0.2)");
    r.key(Key::W, true);
    r.key(Key::D, true);
    float far = 0, turn = 0;
    for (int i = 0; i < 600; ++i) {
        r.rb->setVelocity(Vector3(3, 0, 6));
        r.step(1 / 60.f);
        Vector3 p = r.bob->localPosition();
        far = std::max({far, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        turn = std::max(turn, Quaternion::angle(r.bob->localRotation(), Quaternion::identity()));
    }
    // Confirms that the D key arrived as sideways input, so the bounds below were tested with
    // strafing and not just forward movement.
    EXPECT_GT(IM::x, 0.5f);
    EXPECT_LE(far, 0.03f + 1e-4f);
    EXPECT_GT(far, 0.01f);
    // Turns about three axes can't combine to more than the sum of their angles, here 2 + 3 + 4 =
    // 9 degrees.
    EXPECT_LE(turn, 2 + 3 + 4 + 0.1f);
    r.pm->grounded = false;
    Vector3 held = r.bob->localPosition();
    r.advance(0.5f);
    EXPECT_EQ(r.bob->localPosition(), held) << "no bob off the ground";
}

TEST(ProceduralShot, APatternOfPlaySpeedTenEndsAfterATenthAtItsLastPose) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Kick", "components": [{"type": "ProceduralShot"}]})"));
    auto p = std::make_shared<ProceduralShot_SO>();
    // At this speed the timer gains 0.1 per 0.01 s frame: three frames bring it to about 0.3, the
    // low point of the z curve, and eleven take it past 1.
    p->playSpeed = 10;
    p->translation.zTranslation = AnimationCurve({{0, 0}, {0.3f, -1}, {1, 0.5f}});
    p->translationDistance = Vector3(0, 0, 0.1f);
    p->rotation.xRotation = AnimationCurve({{0, 0}, {0.3f, 1}, {1, 0}});
    p->rotationDistance = Vector3(5, 0, 0);
    ASSERT_EQ(ProceduralShot::Instance(), tw.get<ProceduralShot>("Kick"));
    ProceduralShot::Instance()->Shoot(p);
    tw.frames(3, 0.01f);
    EXPECT_LT(tw.find("Kick")->transform().localPosition().z, -0.01f) << "kicked back";
    tw.frames(8, 0.01f);
    EXPECT_GE(ProceduralShot::Instance()->timer, 1.f);
    // The curve ends at 0.5 rather than 0, and 0.5 times the distance 0.1 leaves the holder at
    // 0.05. An end value other than zero tells holding the last pose apart from returning to rest.
    EXPECT_NEAR(tw.find("Kick")->transform().localPosition().z, 0.05f, 1e-4f);
    tw.frames(5, 0.01f);
    EXPECT_NEAR(tw.find("Kick")->transform().localPosition().z, 0.05f, 1e-4f) << "and stays there";
}

}  // namespace

namespace {

TEST(WeaponAnimator, WalkAndRunFollowTheBodyAndCrouchingClearsThem) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [
         {"type": "Rigidbody", "useGravity": false},
         {"type": "PlayerMovement", "enabled": false, "runSpeed": 8, "walkSpeed": 4, "crouchSpeed": 2},
         {"type": "WeaponController", "inventorySize": 1, "initialWeapons": ["weapons/Rifle.weapon.json"],
          "weaponHolder": {"ref": "holder"}},
         {"type": "WeaponAnimator"}],
       "children": [{"name": "Holder", "id": "holder"}]}]})"));
    tw.advance(0.6f, 0.02f);  // the unholster is over
    auto* pm = tw.get<PlayerMovement>("Player");
    auto* rb = tw.get<Rigidbody>("Player");
    Animator* a = tw.get<WeaponController>("Player")->currentAnimator();
    ASSERT_TRUE(a);
    auto stepAt = [&](Vector3 v) {
        rb->setVelocity(v);
        tw.step(0.02f);
    };
    pm->grounded = true;
    // The scene's walkSpeed is 4 and its runSpeed 8, so this and the later 8 match the two
    // settings exactly.
    pm->currentSpeed = 4;
    stepAt(Vector3(0, 0, 4));
    EXPECT_TRUE(a->getBool("walking"));
    EXPECT_FALSE(a->getBool("running"));
    pm->currentSpeed = 8;
    stepAt(Vector3(0, 0, 8));
    EXPECT_FALSE(a->getBool("walking"));
    EXPECT_TRUE(a->getBool("running"));
    // Speed and velocity stay at running values, so crouching is the only reason for the flags to
    // clear.
    pm->isCrouching = true;
    for (int i = 0; i < 3; ++i) {
        stepAt(Vector3(0, 0, 8));
        EXPECT_FALSE(a->getBool("walking") || a->getBool("running")) << "cleared every step while crouching";
    }
}

TEST(LaserBeam, EndsOnTheFirstThingAhead) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Beam", "components": [{"type": "LineRenderer"}, {"type": "LaserBeam", "range": 40}]},
      {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]}]})"));
    tw.step();
    auto* line = tw.get<LineRenderer>("Beam");
    ASSERT_EQ(line->positionCount(), 2);
    // The wall is centred at z = 5 and 0.2 thick, so its near face lies at 4.9.
    EXPECT_NEAR(line->getPosition(1).z, 4.9f, 1e-3f);
    tw.find("Wall")->setActive(false);
    tw.step();
    EXPECT_NEAR(line->getPosition(1).z, 40.f, 1e-3f) << "its reach, with nothing in the way";
}

}  // namespace
