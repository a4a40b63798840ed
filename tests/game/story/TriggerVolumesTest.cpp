/*
 * Moves tagged visitors into trigger volumes and checks what the attached behaviour does to a
 * prop, to an Animator trigger or to the volume itself. The table test builds a new world for each
 * pairing of behaviour and tag, so no reaction carries over into the next case. The other two
 * tests are about time: two overlapping waits started by one volume, and a timer that runs without
 * a volume.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/story/ActivateObjectWithDelay.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;
using kittest::shown;

namespace {
// Every trigger parameter the kit uses; one state and no transitions, so a trigger stays
// set and can be read back.
std::shared_ptr<AnimatorController> triggers() {
    std::string error;
    auto c = AnimatorController::parse(R"({"parameters": [{"name": "PlayAnimation", "type": "Trigger"}, {"name": "Wave", "type": "Trigger"}],
        "layers": [{"name": "Base", "entry": "Idle", "states": [{"name": "Idle"}]}]})", "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// The component text is pasted into the volume's component list as it stands. The check is a plain
// function pointer, so it cannot capture anything and has to read its answer from the world it is
// given.
struct Case {
    const char* name;
    const char* component;  // the volume's behaviour, targets "Prop" (id p) and "Rig" (id rig)
    // When false, a visitor with any of the three tested tags must set the volume off.
    bool playerOnly;
    bool (*reacted)(test::TestWorld&);
};

bool propShown(test::TestWorld& tw) { return shown(tw, "Prop"); }
bool propHidden(test::TestWorld& tw) { return !shown(tw, "Prop"); }
bool propGone(test::TestWorld& tw) { return any(tw, "Prop") == nullptr; }
bool triggerSet(test::TestWorld& tw) { return any(tw, "Rig")->getComponent<Animator>()->getBool("PlayAnimation"); }
// The Rig is a separate object, so its trigger can still be read after the volume has been
// removed.
bool triggerSetAndVolumeGone(test::TestWorld& tw) { return triggerSet(tw) && any(tw, "Volume") == nullptr; }
}  // namespace

TEST(TriggerVolumes, WhoSetsThemOff) {
    // The delays are set to 0 so that each result is due within the two frames run after the
    // entry. DeactivateObjects names the Other object before the Prop, so hiding the Prop shows
    // that the list is followed past its first entry.
    const Case cases[] = {
        {"ActivateOnTrigger", R"({"type": "ActivateOnTrigger", "objectToActivate": {"ref": "p"}})", false, propShown},
        {"ActivateObject", R"({"type": "ActivateObject", "Theobject": {"ref": "p"}})", false, propShown},
        {"ActivateObjectWithDelay", R"({"type": "ActivateObjectWithDelay", "TheObject": {"ref": "p"}, "delay": 0})", false, propShown},
        {"DeactivateObjects", R"({"type": "DeactivateObjects", "objectsToDeactivate": [{"ref": "q"}, {"ref": "p"}]})", false, propHidden},
        {"destroyAfterTimeEnter", R"({"type": "destroyAfterTimeEnter", "objectToDestroy": {"ref": "p"}, "destroyTime": 0})", false, propGone},
        {"TriggerAnimation", R"({"type": "TriggerAnimation", "animator": {"ref": "rig"}})", true, triggerSet},
        {"TriggerAnimationTwo", R"({"type": "TriggerAnimationTwo", "animator": {"ref": "rig"}})", true, triggerSetAndVolumeGone},
    };
    // Seven behaviours with three tags each give 21 separate worlds.
    for (const Case& k : cases)
        for (const char* tag : {"Untagged", "Enemy", "Player"}) {
            test::TestWorld tw;
            // These two behaviours take the Prop away, so it has to be visible first. For the
            // others it starts hidden, or the check before the entry would already find a
            // reaction.
            bool startsShown = std::string(k.name) == "DeactivateObjects" || std::string(k.name) == "destroyAfterTimeEnter";
            std::string scene = std::string(R"({"objects": [
                {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, )") +
                                k.component + R"(]},
                {"name": "Prop", "id": "p", "active": )" + (startsShown ? "true" : "false") + R"(},
                {"name": "Other", "id": "q"},
                {"name": "Rig", "id": "rig", "components": [{"type": "Animator"}]}, )" +
                                kittest::visitor("Visitor", tag) + "]}";
            ASSERT_TRUE(tw.build(scene)) << k.name;
            any(tw, "Rig")->getComponent<Animator>()->controller = triggers();
            tw.frames(3, 0.02f);
            SCOPED_TRACE(std::string(k.name) + " entered by a collider tagged " + tag);
            // This rules out a behaviour that acts by itself at the start, which would otherwise
            // look like a reaction to the visitor.
            EXPECT_FALSE(k.reacted(tw)) << "before any entry";
            kittest::moveTo(tw, "Visitor", {0, 0, 0});
            tw.frames(2, 0.02f);
            // For TriggerAnimation and "Enemy", playerOnly is true and the tag differs, so nothing
            // may happen. For ActivateObject and "Enemy", playerOnly is false and the Prop must
            // appear.
            bool expected = !k.playerOnly || std::string(tag) == "Player";
            EXPECT_EQ(k.reacted(tw), expected);
        }
}

TEST(TriggerVolumes, ActivateObjectWithDelayEnteredTwiceRunsTwoWaits) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                          {"type": "ActivateObjectWithDelay", "TheObject": {"ref": "p"}, "delay": 2}]},
        {"name": "Prop", "id": "p", "active": false}, )" +
                         kittest::visitor("A", "Untagged") + ", " + kittest::visitor("B", "Untagged", 60) + "]}"));
    tw.frames(2, 0.02f);
    kittest::moveTo(tw, "A", {0, 0, 0});
    // Later times are measured from this reading because the frames run so far have already moved
    // the clock on.
    double firstEntry = tw.world().clock().time;
    kittest::until(tw, firstEntry + 0.5, 0.02f);
    kittest::moveTo(tw, "B", {0.5f, 0, 0});
    // B enters while A is still inside. Two routines mean that the second entry starts its own
    // wait and neither restarts nor replaces the first.
    EXPECT_EQ(tw.world().routineCount(), 2u);
    kittest::until(tw, firstEntry + 1.9, 0.02f);
    EXPECT_FALSE(shown(tw, "Prop"));
    kittest::until(tw, firstEntry + 2.05, 0.02f);
    EXPECT_TRUE(shown(tw, "Prop")) << "shown at the end of the first wait";
    EXPECT_EQ(tw.world().routineCount(), 1u) << "the second still runs";
    // The second wait began about 0.5 s after the first and ends near 2.5 s, so both are over by 3
    // s.
    kittest::until(tw, firstEntry + 3, 0.02f);
    EXPECT_EQ(tw.world().routineCount(), 0u);
}

TEST(TriggerVolumes, TriggerAnimationThreeFiresTenSecondsAfterItsFirstFrame) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Timer", "components": [{"type": "TriggerAnimationThree", "animator": {"ref": "rig"}, "triggerName": "Wave"}]},
        {"name": "Rig", "id": "rig", "components": [{"type": "Animator"}]}]})"));
    auto* anim = any(tw, "Rig")->getComponent<Animator>();
    anim->controller = triggers();
    // The 10 s count from the component's first frame, not from time 0, so the later look at 10.2
    // s leaves some frames of room.
    kittest::until(tw, 9.9, 0.05f);
    EXPECT_FALSE(anim->getBool("Wave"));
    kittest::until(tw, 10.2, 0.05f);
    EXPECT_TRUE(anim->getBool("Wave"));
}
