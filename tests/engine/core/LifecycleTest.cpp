/*
 * Records the order in which a behaviour's hooks run as objects are created, switched, stepped and
 * destroyed. A Recorder component appends its label and the hook name to one global list; a test
 * causes something, then take() hands over the entries since the last call and empties the list,
 * so a comparison covers one action. Two further tests look at handles to destroyed objects and at
 * lookup by name, path and tag.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Shared by the recorders and outliving a single test, so the tests that read it clear it first.
std::vector<std::string> g_events;

// Records every hook it receives as "name:hook".
class Recorder : public Behaviour {
    NL_CLASS(Recorder, Behaviour)
public:
    std::string label = "r";
    bool spawnOnFrame = false;
    bool destroySelfOnFrame = false;
    void add(const char* what) { g_events.push_back(label + ":" + what); }
    void onCreate() override { add("create"); }
    void onEnable() override { add("enable"); }
    void onFirstFrame() override { add("first"); }
    void onPhysicsStep() override { add("physics"); }
    void onFrame() override {
        add("frame");
        if (spawnOnFrame) {
            // Cleared before spawning, so one request gives one child and not one per frame.
            spawnOnFrame = false;
            auto* r = world().createObject("child").addComponent<Recorder>();
            r->label = label + "+";
        }
        if (destroySelfOnFrame) {
            destroySelfOnFrame = false;
            // Destruction waits for the end of the frame, so this object still exists when the
            // call returns.
            world().destroy(sceneObject());
        }
    }
    void onAfterFrame() override { add("after"); }
    void onDisable() override { add("disable"); }
    void onDestroy() override { add("destroy"); }
};
NL_REGISTER(Recorder) { c.field("label", &Recorder::label); }

std::vector<std::string> take() { return std::exchange(g_events, {}); }
}  // namespace

TEST(Lifecycle, OrderAcrossCreationFramesDisableAndDestroy) {
    test::TestWorld tw;
    g_events.clear();
    ASSERT_TRUE(tw.build(R"({"name": "A", "components": [{"type": "Recorder", "label": "a"}]})"));
    EXPECT_EQ(take(), (std::vector<std::string>{"a:create", "a:enable"}));

    // First frame of 0.02 s holds exactly one physics step, which a not-yet-started behaviour skips.
    tw.step(0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:first", "a:frame", "a:after"}));
    tw.step(0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:physics", "a:frame", "a:after"}));

    auto* a = tw.get<Recorder>("A");
    a->setEnabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:disable"}));
    tw.step(0.02f);
    EXPECT_TRUE(take().empty());
    a->setEnabled(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:enable"}));  // no second first-frame call

    tw.world().destroy(a->sceneObject());
    EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
    tw.step(0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:physics", "a:frame", "a:after", "a:disable", "a:destroy"}));
    EXPECT_EQ(tw.find("A"), nullptr);
}

TEST(Lifecycle, CreatedMidFrameStartsNextFrameAndDestroyedMidFrameFinishesItsFrame) {
    test::TestWorld tw;
    g_events.clear();
    ASSERT_TRUE(tw.build(R"({"name": "A", "components": [{"type": "Recorder", "label": "a"}]})"));
    tw.step(0.01f);
    take();
    auto* a = tw.get<Recorder>("A");
    a->spawnOnFrame = true;
    // Two frames of 0.01 s add up to one 0.02 s physics step, which falls in this frame. The next
    // two reach only 0.03 and 0.035 s, so they show no physics entry.
    tw.step(0.01f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:physics", "a:frame", "r:create", "r:enable", "a:after"}))
        << "hooks run inside addComponent, before the spawner relabels it";
    tw.step(0.01f);
    // First-frame hooks run ahead of the frame hooks, so the new object's entry leads here
    // although it was created later.
    EXPECT_EQ(take(), (std::vector<std::string>{"a+:first", "a:frame", "a+:frame", "a:after", "a+:after"}));

    a->destroySelfOnFrame = true;
    tw.step(0.005f);
    // Only "a" goes: the spawned object stands on its own and is not parented to it.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:frame", "a+:frame", "a:after", "a+:after", "a:disable", "a:destroy"}));
}

TEST(Lifecycle, InactiveObjectsWaitForActivationAndChildrenFollowParents) {
    test::TestWorld tw;
    g_events.clear();
    ASSERT_TRUE(tw.build(R"({"name": "P", "active": false, "components": [{"type": "Recorder", "label": "p"}],
                             "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]})"));
    EXPECT_TRUE(take().empty());
    // A lookup by name passes over inactive objects, so P is taken from the world's list instead.
    SceneObject* p = tw.world().objects().front().get();
    p->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:create", "p:enable", "c:create", "c:enable"}));
    p->setActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:disable", "c:disable"}));
    // The child's own flag stays true and only the parent holds it down, so it can come back with
    // the parent.
    EXPECT_FALSE(p->transform().child(0)->sceneObject().activeInHierarchy());
    EXPECT_TRUE(p->transform().child(0)->sceneObject().activeSelf());
}

TEST(Lifecycle, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    test::TestWorld tw;
    SceneObject& o = tw.world().createObject("X");
    Ref<SceneObject> ref(&o);
    Ref<Recorder> comp(o.addComponent<Recorder>());
    Ref<Transform> tr(&o.transform());
    // The 0.5 s delay runs out between the two checks, made at 0.4 s and 0.6 s. Handles to a
    // component or transform go empty together with the object's.
    tw.world().destroy(o, 0.5f);
    tw.advance(0.4f, 0.1f);
    EXPECT_TRUE(ref && comp && tr);
    tw.advance(0.2f, 0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
}

TEST(Lifecycle, FindByNamePathAndTagSeesActiveObjectsOnly) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Root", "children": [{"name": "Arm", "children": [{"name": "Hand", "tag": "Player"}]}]},
        {"name": "Hidden", "active": false, "tag": "Enemy"}]})"));
    ASSERT_NE(tw.find("Root/Arm/Hand"), nullptr);
    // A bare name is found at depth too, and the slash path leads to the same object.
    EXPECT_EQ(tw.find("Hand"), tw.find("Root/Arm/Hand"));
    EXPECT_EQ(tw.world().findWithTag("Player"), tw.find("Hand"));
    EXPECT_EQ(tw.world().findWithTag("Enemy"), nullptr);
    EXPECT_EQ(tw.find("Hidden"), nullptr);
    EXPECT_EQ(tw.find("Root/Nope"), nullptr);
}
