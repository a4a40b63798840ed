/*
 * Builds small scenes from JSON, steps them with chosen frame times and compares the resulting
 * transforms with values worked out by hand. Each test has its own world, and the table tests
 * build a new one per row, so every case starts from fresh positions. Objects are looked up by
 * name with a helper that also finds hidden ones, because SmoothMovement deactivates its own
 * object on arrival. The frame lengths are part of the expectations: changing one changes the
 * distances and angles that follow.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/story/FollowWithDistance.h"
#include "game/story/MoveTowardsTarget.h"
#include "game/story/Rotate.h"
#include "game/story/SmoothMovement.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;

namespace {
// The tolerance applies to each axis separately, not to the distance between the points, so a
// failure names the axis that is off.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MotionKit, RotateFollowsTheClockRotateCubeTheFrames) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Fan", "components": [{"type": "Rotate", "RotationSpeed": [0, 90, 0]}]},
        {"name": "Cube", "components": [{"type": "rotateCube", "speed": [0, 1, 0]}]}]})"));
    // Fan turns 90 degrees per second, so 0.5 s gives 45. Cube turns 1 degree per frame, so ten
    // frames give 10 whatever their length.
    tw.frames(10, 0.05f);  // half a second, ten frames
    EXPECT_NEAR(any(tw, "Fan")->transform().eulerAngles().y, 45.f, 1e-3f);
    EXPECT_NEAR(any(tw, "Cube")->transform().eulerAngles().y, 10.f, 1e-3f);
    // The shorter frames tell the two apart: Fan gains 90 x 0.1 = 9 degrees, Cube gains 10 again.
    tw.frames(10, 0.01f);  // a tenth of a second more, ten more frames
    EXPECT_NEAR(any(tw, "Fan")->transform().eulerAngles().y, 54.f, 1e-3f);
    EXPECT_NEAR(any(tw, "Cube")->transform().eulerAngles().y, 20.f, 1e-3f);
}

TEST(MotionKit, MoveTowardsTargetLandsAndStays) {
    test::TestWorld tw;
    // The way from the origin to (3, 0, 4) is 5 m. At 2 m/s one second covers two fifths of it,
    // which is (1.2, 0, 1.6). Idle has no target and must stay put.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "M", "components": [{"type": "MoveTowardsTarget", "target": {"ref": "t"}, "speed": 2}]},
        {"name": "T", "id": "t", "position": [3, 0, 4]},
        {"name": "Idle", "components": [{"type": "MoveTowardsTarget"}]}]})"));
    tw.frames(10, 0.1f);  // 2 m of 5
    expectNear(any(tw, "M")->transform().position(), {1.2f, 0, 1.6f});
    // Three more seconds would allow 6 m for the 3 m left. The exact comparison below therefore
    // fails if the object overshoots or stops just short.
    tw.frames(30, 0.1f);
    EXPECT_EQ(any(tw, "M")->transform().position(), Vector3(3, 0, 4));
    expectNear(any(tw, "Idle")->transform().position(), {0, 0, 0});
}

TEST(MotionKit, LookAtTargetTurnsAboutTheVerticalOnly) {
    test::TestWorld tw;
    // L starts pitched and rolled, and its target is 7 m higher. With the height ignored the
    // heading is +x, and the upright check shows that the starting tilt is gone as well.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "L", "rotation": [30, 0, 10], "components": [{"type": "LookAtTarget", "target": {"ref": "t"}}]},
        {"name": "T", "id": "t", "position": [5, 7, 0]}]})"));
    tw.step();
    Transform& l = any(tw, "L")->transform();
    expectNear(l.forward(), {1, 0, 0});
    expectNear(l.up(), {0, 1, 0});
    // Straight above: no heading to take, the last one stays.
    any(tw, "T")->transform().setPosition({0, 9, 0});
    tw.step();
    expectNear(l.forward(), {1, 0, 0});
}

TEST(MotionKit, FollowWithDistanceKeepsItsSideAndHeight) {
    struct Case {
        Vector3 own, target;
        Vector3 expected;
        const char* why;
    };
    // The follow distance is not set in the scene, so the rows rest on the default of 5 m. In the
    // last row the offset (3, 4, 0) has length 5 and direction (0.6, 0.8, 0); times 5 that is x =
    // 3, and the height of 4 is replaced by the fixed 1.
    const Case cases[] = {
        {{0, 0, 10}, {0, 0, 0}, {0, 1, 5}, "on the +z side, 5 m away, at the fixed height"},
        {{2, 0, 3}, {2, 0, 3}, {2, 1, 3}, "distance 0: on the target, at the fixed height"},
        {{3, 4, 0}, {0, 0, 0}, {3, 1, 0}, "height differs: normalised in 3D, so only 3 m horizontally"},
    };
    for (const Case& k : cases) {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(R"({"objects": [
            {"name": "F", "components": [{"type": "FollowWithDistance", "target": {"ref": "t"}, "fixedYPosition": 1}]},
            {"name": "T", "id": "t"}]})"));
        any(tw, "F")->transform().setPosition(k.own);
        any(tw, "T")->transform().setPosition(k.target);
        tw.step();
        SCOPED_TRACE(k.why);
        expectNear(any(tw, "F")->transform().position(), k.expected);
    }
}

TEST(MotionKit, MoveAwayAndCloserBacksOffOnlyStrictlyInsideTheThreshold) {
    struct Case {
        float x;         // start on the x axis; the player stands at the origin
        float expected;  // after one frame of 0.1 s at 5 m/s
    };
    // One frame moves 5 x 0.1 = 0.5 m. Exactly at the default threshold of 5 the object still
    // comes closer; at 4 it backs off. At 0 there is no direction to back off in, so it stays.
    for (Case k : {Case{5.f, 4.5f}, Case{4.f, 4.5f}, Case{6.f, 5.5f}, Case{0.f, 0.f}}) {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(R"({"objects": [
            {"name": "M", "components": [{"type": "MoveAwayAndCloser", "player": {"ref": "p"}}]},
            {"name": "P", "id": "p"}]})"));
        any(tw, "M")->transform().setPosition({k.x, 0, 0});
        tw.step(0.1f);
        EXPECT_NEAR(any(tw, "M")->transform().position().x, k.expected, 1e-4f) << "from " << k.x;
    }
}

TEST(MotionKit, SmoothMovementFindsItsTargetByTagAndHidesOnArrival) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "S", "components": [{"type": "SmoothMovement", "moveSpeed": 1}]},
        {"name": "Mark", "tag": "Target", "position": [0, 0, 1]}]})"));
    // A frame has to run first: it gives the call below a frame time of 0.1 s, hence a first step
    // of 0.1 m.
    tw.step(0.1f);
    auto* s = tw.get<SmoothMovement>("S");
    ASSERT_TRUE(s->targetTransform);
    s->MoveTheObject();
    EXPECT_NEAR(s->transform().position().z, 0.1f, 1e-5f) << "the first step comes in the frame of the call";
    // The call made one step and these frames make eight, so the object is at 0.9 m of 1 and must
    // still be shown.
    tw.frames(8, 0.1f);
    EXPECT_TRUE(any(tw, "S")->activeSelf());
    tw.frames(3, 0.1f);
    EXPECT_FALSE(any(tw, "S")->activeSelf());
    EXPECT_EQ(any(tw, "S")->transform().position(), Vector3(0, 0, 1));
    EXPECT_EQ(tw.log().count("Movement completed!"), 1);
}

TEST(MotionKit, SmoothMovementAlreadyThereSnapsAtOnceAndWithoutTagDoesNothing) {
    test::TestWorld tw;
    // Near is 5 mm short of the mark, close enough to count as arrived, so it snaps and hides
    // inside the call with no further frame. Lost looks for a tag that no object here carries.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Near", "position": [0, 0, 0.995], "components": [{"type": "SmoothMovement"}]},
        {"name": "Lost", "components": [{"type": "SmoothMovement", "targetTag": "Respawn"}]},
        {"name": "Mark", "tag": "Target", "position": [0, 0, 1]}]})"));
    tw.step();
    tw.get<SmoothMovement>("Near")->MoveTheObject();
    EXPECT_FALSE(any(tw, "Near")->activeSelf());
    EXPECT_EQ(any(tw, "Near")->transform().position(), Vector3(0, 0, 1));
    EXPECT_TRUE(tw.log().contains("Movement completed!"));
    tw.get<SmoothMovement>("Lost")->MoveTheObject();
    tw.step();
    EXPECT_TRUE(any(tw, "Lost")->activeSelf());
    // Zero covers both objects: Near's move is over and Lost's call left nothing running.
    EXPECT_EQ(tw.world().routineCount(), 0u);
}
