/*
 * Checks the camera components one fixed step at a time: a test sets the player's speed and state,
 * or presses a key, runs a step and compares the camera's pose or field of view with a value
 * worked out by hand. CameraRigTest builds a player and a camera object whose components come from
 * the test as JSON; make() has to run first, since move and rb are null until then. Very high tilt
 * speeds let one step land on the target, while slower rates show the blend factor itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/player/CameraEffects.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/WeaponController.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using IM = InputManager;

namespace {

constexpr float kDt = 0.02f;

// A floating body (no gravity, no floor) whose speed the tests set, and a small rig.
class CameraRigTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    PlayerMovement* move = nullptr;
    Rigidbody* rb = nullptr;

    // The string is spliced between the brackets of Cam's component array, so it must be a
    // comma-separated list of JSON objects without outer brackets. A failed assertion here leaves
    // this helper but not the test that called it.
    void make(const std::string& cameraComponents) {
        ASSERT_TRUE(tw.build(R"({"objects": [
          {"name": "Player", "tag": "Player", "id": "p", "components": [
            {"type": "Rigidbody", "useGravity": false},
            {"type": "PlayerMovement", "walkSpeed": 4, "runSpeed": 7, "runningFOV": 90, "wallrunningFOV": 100,
             "fadeInFOVAmount": 5},
            {"type": "WeaponController"}]},
          {"name": "Cam", "position": [0, 1.6, 0], "components": [)" +
                             cameraComponents + R"(]}]})"));
        move = tw.get<PlayerMovement>("Player");
        rb = tw.get<Rigidbody>("Player");
    }
    void speed(float s) { rb->setVelocity({0, 0, s}); }
};

TEST_F(CameraRigTest, TiltLeansWithTheInputAndLevelsWithout) {
    // A tilt speed of 1000 times 0.02 s gives 20, far above 1. The bob and breathing amplitudes
    // are 0 so that the input tilt alone moves the camera.
    make(R"({"type": "CameraEffects", "player": {"ref": "p"}, "playerBody": {"ref": "p"},
             "tiltSpeed": 1000, "tiltAmount": 5, "headBobAmplitude": 0, "breathingAmplitude": 0})");
    Transform& cam = tw.find("Cam")->transform();
    // The 30 degree yaw is there to vanish: a yaw of 0 after the step shows that the target
    // replaces the whole rotation and is not added to it.
    cam.setLocalRotation(Quaternion::euler(0, 30, 0));
    speed(5);  // walking: the bob branch (amplitude 0 here), not the return to rest
    move->currentSpeed = 4;
    tw.key(Key::W, true);
    tw.step(kDt);  // blend factor clamps to 1: straight to the target
    Vector3 e = cam.localEulerAngles();
    EXPECT_NEAR(e.x, 5, 1e-3f) << "forward input pitches forward";
    EXPECT_NEAR(e.y, 0, 1e-3f);
    tw.key(Key::W, false);
    tw.step(kDt);
    EXPECT_NEAR(Quaternion::angle(cam.localRotation(), Quaternion::identity()), 0, 1e-2f)
        << "no input levels the camera, whatever its start";
    move->currentSpeed = 0;
    // The step before levelled the camera, so the yaw has to be put back for the last check to
    // mean anything.
    cam.setLocalRotation(Quaternion::euler(0, 30, 0));
    tw.step(kDt);
    EXPECT_NEAR(cam.localEulerAngles().y, 30, 1e-3f) << "no tilt while the speed is 0";
}

TEST_F(CameraRigTest, StandingStillReturnsTheCameraToRest) {
    make(R"({"type": "CameraEffects", "player": {"ref": "p"}, "playerBody": {"ref": "p"}, "breathingAmplitude": 0})");
    Transform& cam = tw.find("Cam")->transform();
    move->currentSpeed = 0;  // no tilt
    // Starting exactly 1 m above the authored height of 1.6 makes the distance covered in one step
    // equal to the blend factor.
    cam.setLocalPosition({0, 2.6f, 0});
    speed(1);  // below walking speed
    tw.step(kDt);
    // One step of factor min(1, 2 dt) = 0.04 back toward 1.6.
    EXPECT_NEAR(cam.localPosition().y, 2.6f - 0.04f, 1e-4f);
    // Each step keeps 0.96 of the remaining distance, so after 300 steps less than a hundredth of
    // a millimetre is left.
    tw.frames(300, kDt);
    EXPECT_NEAR(cam.localPosition().y, 1.6f, 1e-3f);
    speed(5);
    tw.frames(10, kDt);
    EXPECT_NE(cam.localPosition().y, 1.6f) << "walking bobs";
}

TEST_F(CameraRigTest, FieldOfViewThresholds) {
    // Stored before the level is built, so the base value is in place whenever the manager reads
    // it.
    prefs().setFloat("FOVvalue", 70);
    make(R"({"type": "Camera", "fieldOfView": 70}, {"type": "CameraFOVManager", "player": {"ref": "p"}})");
    auto* cam = tw.get<Camera>("Cam");
    // Left enabled, its own update could overwrite the speed and wall run fields that the cases
    // set.
    move->setEnabled(false);  // only its fields are read here
    tw.step(kDt);
    struct Case {
        float currentSpeed, bodySpeed;
        bool wallRunning;
        float target;
    } cases[] = {
        {4, 5, false, 70},      // exactly walking speed: base
        {7, 0.15f, false, 70},  // running speed but barely moving: base
        {7, 5, false, 90},      // running
        {4, 0, true, 100},      // wall running wins
    };
    for (const Case& c : cases) {
        move->currentSpeed = c.currentSpeed;
        move->wallRunning = c.wallRunning;
        move->canWallRun = true;
        speed(c.bodySpeed);
        // Each case takes one step from the same start: running gives 70 + 20 x 0.1 = 72, wall
        // running 70 + 30 x 0.1 = 73.
        cam->fieldOfView = 70;
        tw.step(kDt);
        // One step: (target - fov) x clamp(dt x 5).
        EXPECT_NEAR(cam->fieldOfView, 70 + (c.target - 70) * 0.1f, 1e-3f) << c.currentSpeed << " " << c.bodySpeed;
    }
}

TEST_F(CameraRigTest, CrouchLeanGivesWayToAiming) {
    make(R"({"type": "CrouchTilt", "tiltRot": [0, 0, 10], "tiltPosOffset": [0, -0.5, 0], "tiltSpeed": 1000})");
    Transform& rig = tw.find("Cam")->transform();
    tw.step(kDt);
    move->isCrouching = true;
    tw.step(kDt);
    EXPECT_NEAR(rig.localEulerAngles().z, 10, 1e-3f);
    EXPECT_NEAR(rig.localPosition().y, 1.1f, 1e-4f);
    // The crouch stays on, so a level rig after this step shows that aiming overrides the lean,
    // not that the crouch ended.
    tw.get<WeaponController>("Player")->isAiming = true;
    tw.step(kDt);
    EXPECT_NEAR(Quaternion::angle(rig.localRotation(), Quaternion::identity()), 0, 1e-2f);
    EXPECT_NEAR(rig.localPosition().y, 1.6f, 1e-4f);
}

TEST(MoveCamera, FollowsTheHead) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Head", "id": "h", "position": [1, 2, 3]},
      {"name": "Holder", "components": [{"type": "MoveCamera", "head": {"ref": "h"}}]}]})"));
    tw.step(kDt);
    EXPECT_EQ(tw.find("Holder")->transform().position(), Vector3(1, 2, 3));
}

}  // namespace
