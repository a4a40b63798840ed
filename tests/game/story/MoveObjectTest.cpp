/*
 * Tests a mover that carries another object onto a marker, and hints that destroy themselves on
 * input and show the next object. The mover tests share one scene text but build a separate world
 * for each case. Except where the crate already lies on the marker, they run a 0.1 s frame before
 * the call, because the call itself makes the first step with that frame's time. Input is given
 * before a step and its effect is checked after it.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/story/DestroyOnKeyPress.h"
#include "game/story/MoveObject.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;

namespace {
// Mover moves the crate, not itself. The way takes 2 s at 1 m/s and the quarter turn only 1 s at
// 90 degrees per second, so the turn is done halfway and the move must go on without it.
const char* kCrate = R"({"objects": [
    {"name": "Mover", "components": [{"type": "MoveObject", "targetObject": {"ref": "c"}, "targetPosition": {"ref": "m"},
                                      "moveSpeed": 1, "rotateSpeed": 90}]},
    {"name": "Crate", "id": "c"},
    {"name": "Marker", "id": "m", "position": [0, 0, 2], "rotation": [0, 90, 0]}]})";
}  // namespace

TEST(MoveObject, AlreadyOnTheMarkerCompletesInTheFrameOfTheCall) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kCrate));
    // The crate lies 5 mm past the marker with the rotation already matching. That counts as
    // arrived, so the call snaps it to the exact place without a single frame being run.
    any(tw, "Crate")->transform().setPositionAndRotation({0, 0, 2.005f}, Quaternion::euler(0, 90, 0));
    auto* m = tw.get<MoveObject>("Mover");
    m->MoveTheObject();
    EXPECT_FALSE(m->isMoving);
    EXPECT_EQ(any(tw, "Crate")->transform().position(), Vector3(0, 0, 2));
    EXPECT_EQ(tw.log().count("Movement completed!"), 1);
}

TEST(MoveObject, GlidesAndTurnsOntoTheMarker) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kCrate));
    auto* m = tw.get<MoveObject>("Mover");
    tw.step(0.1f);
    m->MoveTheObject();  // first step with this frame's time
    EXPECT_TRUE(m->isMoving);
    EXPECT_NEAR(any(tw, "Crate")->transform().position().z, 0.1f, 1e-5f);
    EXPECT_NEAR(any(tw, "Crate")->transform().eulerAngles().y, 9.f, 1e-3f);
    tw.frames(18, 0.1f);
    EXPECT_TRUE(m->isMoving) << "1.9 m of 2";
    // The twentieth step reaches the 2 m; the extra frame leaves room for rounding and for the
    // arrival to be noticed.
    tw.frames(2, 0.1f);
    EXPECT_FALSE(m->isMoving);
    EXPECT_EQ(tw.log().count("Movement completed!"), 1);
    EXPECT_TRUE(any(tw, "Crate")->transform().rotation() == Quaternion::euler(0, 90, 0));
}

TEST(MoveObject, EscapeITabCancelWhereItStandsAndLogOnce) {
    // A new world for each key keeps the log count of one per key.
    for (Key k : {Key::Escape, Key::I, Key::Tab}) {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(kCrate));
        auto* m = tw.get<MoveObject>("Mover");
        tw.step(0.1f);
        m->MoveTheObject();
        tw.frames(4, 0.1f);
        InputSystem::of(tw.world()).tapKey(k);
        tw.step(0.1f);
        SCOPED_TRACE(std::string(keyName(k)));
        EXPECT_FALSE(m->isMoving);
        EXPECT_EQ(tw.log().count("Movement canceled!"), 1);
        float z = any(tw, "Crate")->transform().position().z;
        // Five steps give 0.5 m before the key. The tolerance of 0.11 allows one step more or
        // less, so it does not matter whether the cancelling frame still moves the crate.
        EXPECT_NEAR(z, 0.5f, 0.11f);
        tw.frames(10, 0.1f);
        EXPECT_EQ(any(tw, "Crate")->transform().position().z, z) << "stays where it was stopped";
        EXPECT_EQ(tw.log().count("Movement canceled!"), 1);
    }
}

TEST(MoveObject, ASecondCallStepsTheObjectTwicePerFrame) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kCrate));
    auto* m = tw.get<MoveObject>("Mover");
    tw.step(0.1f);
    m->MoveTheObject();
    m->MoveTheObject();
    // Both calls keep running side by side: two first steps of 0.1 m, then four frames of two
    // steps each, 0.2 + 0.8 = 1.0 m.
    tw.frames(4, 0.1f);
    EXPECT_NEAR(any(tw, "Crate")->transform().position().z, 1.0f, 1e-4f);
}

TEST(DestroyOnInput, KeyPressAndPointerMoveHandOverToTheNextHint) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "PressHint", "components": [{"type": "DestroyOnKeyPress", "destroyKey": "e", "NextObject": {"ref": "m"}}]},
        {"name": "MoveHint", "id": "m", "active": false, "components": [{"type": "DestroyOnMouseMove", "NextObject": {"ref": "d"}}]},
        {"name": "Done", "id": "d", "active": false}]})"));
    auto& input = InputSystem::of(tw.world());
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.position = {100, 100};
    // The pointer moves while MoveHint is still hidden. This earlier move must not count against
    // the hint once it is shown.
    input.feed(move);
    tw.frames(3);
    input.tapKey(Key::Delete);  // not its key
    tw.frames(2);
    ASSERT_NE(any(tw, "PressHint"), nullptr);
    input.tapKey(Key::E);
    tw.step();
    // The lookup skips objects whose destruction has been requested, so null here means the hint
    // is gone.
    EXPECT_EQ(any(tw, "PressHint"), nullptr);
    ASSERT_TRUE(any(tw, "MoveHint")->activeSelf());
    tw.step();  // its first frame stores the pointer where it is: no reaction
    EXPECT_NE(any(tw, "MoveHint"), nullptr);
    tw.frames(3);
    EXPECT_NE(any(tw, "MoveHint"), nullptr) << "a still pointer";
    // One pixel on one axis is enough to count as a move.
    move.position = {101, 100};
    input.feed(move);
    tw.step();
    EXPECT_EQ(any(tw, "MoveHint"), nullptr);
    EXPECT_TRUE(any(tw, "Done")->activeSelf());
}

