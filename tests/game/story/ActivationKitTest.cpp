/*
 * Checks when timed activation behaviours show, hide or destroy objects, and what becomes of a
 * delay whose target or owner is missing. A test builds a small scene from JSON, where a "ref"
 * names another object's "id", then moves the clock and looks at which objects are shown. The
 * times given to until are points on the world's clock, not durations, so they have to grow within
 * a test. Objects that are switched off are reached through any, which also tells a destroyed
 * object from a hidden one.
 */
#include <gtest/gtest.h>

#include "game/story/ActivateAfterTime.h"
#include "game/story/ActivateObjectFunction.h"
#include "game/story/ActivateObjectWithDelay.h"
#include "game/story/DestroyAfterTime.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;
using kittest::shown;
using kittest::until;

TEST(ActivationKit, ActivateAfterTimeHidesOnItsFirstFrameAndShowsLater) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Timer", "components": [{"type": "ActivateAfterTime", "objectToActivate": {"ref": "l"}, "activateTime": 2}]},
        {"name": "Lamp", "id": "l"}]})"));
    EXPECT_TRUE(shown(tw, "Lamp")) << "nothing happens before the first frame";
    tw.step(0.01f);
    EXPECT_FALSE(shown(tw, "Lamp")) << "hidden on the first frame although the scene had it shown";
    // 1.99 and 2.03 bracket the 2 s delay; the late side has more room because the first frame
    // only came at 0.01 s.
    until(tw, 1.99);
    EXPECT_FALSE(shown(tw, "Lamp"));
    until(tw, 2.03);
    EXPECT_TRUE(shown(tw, "Lamp"));

    // The first-frame step runs once in the behaviour's life: hiding and showing its
    // object again does not hide the lamp a second time.
    SceneObject* timer = any(tw, "Timer");
    timer->setActive(false);
    tw.step(0.01f);
    timer->setActive(true);
    // Had the first-frame step run again, the lamp would be hidden from about 2.04 s to 4.04 s, so
    // a look at 2.5 s would catch it.
    until(tw, 2.5);
    EXPECT_TRUE(shown(tw, "Lamp"));
}

TEST(ActivationKit, MissingTargetsOnlyWarn) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "A", "components": [{"type": "ActivateAfterTime"}]},
        {"name": "D", "components": [{"type": "DeactivateAfterTime"}]}]})"));
    // Sixty frames of 0.1 s, so the counts of one below also show that the warning is not repeated
    // frame by frame.
    tw.advance(6.f, 0.1f);
    EXPECT_EQ(tw.log().count("No object assigned to activate."), 1);
    EXPECT_EQ(tw.log().count("No object assigned to deactivate."), 1);
    EXPECT_EQ(tw.log().count("ActivateObject"), 0) << "no delayed call was made";
}

TEST(ActivationKit, DeactivateAfterTimeAndItsDelayedCallDiesWithIt) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "T1", "components": [{"type": "DeactivateAfterTime", "objectToDeactivate": {"ref": "a"}, "deactivateTime": 1}]},
        {"name": "T2", "components": [{"type": "DeactivateAfterTime", "objectToDeactivate": {"ref": "b"}, "deactivateTime": 1}]},
        {"name": "SignA", "id": "a"}, {"name": "SignB", "id": "b"}]})"));
    // Both timers need their first frame before T2 is destroyed. Without it no delayed call would
    // be pending, and SignB would stay shown for the wrong reason.
    tw.step(0.01f);
    tw.world().destroy(*any(tw, "T2"));
    until(tw, 0.99);
    EXPECT_TRUE(shown(tw, "SignA"));
    until(tw, 1.03);
    EXPECT_FALSE(shown(tw, "SignA"));
    EXPECT_TRUE(shown(tw, "SignB")) << "a delayed call whose behaviour is gone does not fire";
}

TEST(ActivationKit, ToggleObjectsSwapsFrom20To25SecondsOnce) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "T", "components": [{"type": "ToggleObjects", "objectToActivate": {"ref": "alarm"}, "objectToDeactivate": {"ref": "lamp"}}]},
        {"name": "Alarm", "id": "alarm", "active": false}, {"name": "Lamp", "id": "lamp"}]})"));
    struct Row {
        double at;
        bool alarm, lamp;
    };
    // The rows sit 0.1 s either side of the swaps at 20 s and 25 s, twice the 0.05 s frame used
    // here. The row at 60 s shows that the swap does not come round again.
    for (Row r : {Row{19.9, false, true}, Row{20.1, true, false}, Row{24.9, true, false}, Row{25.1, false, true},
                  Row{60.0, false, true}}) {
        until(tw, r.at, 0.05f);
        EXPECT_EQ(shown(tw, "Alarm"), r.alarm) << r.at;
        EXPECT_EQ(shown(tw, "Lamp"), r.lamp) << r.at;
    }
}

TEST(ActivationKit, ActivateFunctionAndTagSearch) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "F", "components": [{"type": "ActivateObjectFunction", "objectToActivate": {"ref": "x"}},
                                     {"type": "ActivateAllObjectsWithTag", "tagToActivate": "Target"}]},
        {"name": "X", "id": "x", "active": false},
        {"name": "Seen", "tag": "Target"},
        {"name": "Unseen", "tag": "Target", "active": false}]})"));
    tw.step();
    tw.get<ActivateObjectFunction>("F")->Activate();
    EXPECT_TRUE(shown(tw, "X"));
    // Activate above reached the inactive X through its reference; a search by tag has no such
    // hold on Unseen.
    tw.get<ActivateAllObjectsWithTag>("F")->ActivateObjectsWithTag();
    EXPECT_TRUE(shown(tw, "Seen"));
    EXPECT_FALSE(shown(tw, "Unseen")) << "the search by tag returns active objects only";
}

TEST(ActivationKit, KillTimeCountsFromCreationDestroyAfterTimeFromTheFirstFrame) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Spark", "active": false, "components": [{"type": "KillTime", "KillDelayTime": 0.5}]},
        {"name": "Smoke", "active": false, "components": [{"type": "DestroyAfterTime", "destroyTime": 0.5}]}]})"));
    const float dt = 0.125f;  // exact in binary, so the frame that is due is known
    // A full second passes with both objects inactive, twice their 0.5 s delay, to show that this
    // time does not count.
    tw.frames(8, dt);
    any(tw, "Spark")->setActive(true);  // created now, at 1.0 s
    any(tw, "Smoke")->setActive(true);  // its first frame comes with the next step, at 1.125 s
    tw.frames(4, dt);                   // 1.5 s
    EXPECT_EQ(any(tw, "Spark"), nullptr);
    EXPECT_NE(any(tw, "Smoke"), nullptr);
    // Smoke's first frame was at 1.125 s, so its 0.5 s end here, one frame after Spark's, which
    // ran from 1.0 s to 1.5 s.
    tw.step(dt);                        // 1.625 s
    EXPECT_EQ(any(tw, "Smoke"), nullptr);
}
