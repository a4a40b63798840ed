/*
 * Exercises targets that are shot down and get up again by themselves, one fixed and one sliding.
 * Damage is dealt directly, and the death it causes takes effect on the following step, so the
 * world is stepped before the result is read. The outcome shows in the target, its child objects,
 * the compass and the static UI events, and time is then advanced to either side of the revive
 * delay.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/creatures/TrainingTarget.h"
#include "game/interaction/Compass.h"
#include "game/interaction/UIEvents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

namespace {

// The UI events are static and outlive a world. Clearing them on both sides keeps a test from
// hearing handlers left earlier and from leaving behind its own, which hold references to its
// local variables.
class TargetWorld : public test::TestWorld {
public:
    TargetWorld() { UIEvents::clearAll(); }
    ~TargetWorld() { UIEvents::clearAll(); }
};

// The _name differs from the object's name, so the kill feed check can tell which of the two is
// reported.
const char* kTarget = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Strip", "id": "strip", "components": [{"type": "RectTransform", "sizeDelta": [720, 40]}, {"type": "RawImage"}]},
    {"name": "Compass", "components": [{"type": "Compass", "compass": {"ref": "strip", "component": "RawImage"},
       "player": {"ref": "player"}, "compassElementIcon": "CompassIcon"}]}]},
  {"name": "Player", "id": "player", "tag": "Player"},
  {"name": "Stand", "position": [0, 0, 5], "components": [{"type": "CompassElement"}], "children": [
    {"name": "Target", "components": [
       {"type": "Animator", "controller": "animations/weapons/TrainingTarget.controller.json"},
       {"type": "TrainingTarget", "maxHealth": 50, "timeToRevive": 3, "showKillFeed": true, "_name": "Kill-feed name",
        "healthSlider": {"ref": "bar", "component": "Slider"}}],
     "children": [{"name": "Plate"}, {"name": "Bar", "id": "bar", "components": [{"type": "Slider", "maxValue": 50}]}]}]}]})";

}  // namespace

// Hit for more than it has: "Target_Hit" at once, "Target_Die" the next frame; shots
// while down do nothing; back up with full health after its delay.
TEST(TrainingTarget, FallsOnTheNextFrameIgnoresHitsWhileDownAndStandsUpOnTime) {
    TargetWorld w;
    ASSERT_TRUE(w.build(kTarget));
    std::vector<std::string> killed;
    int hits = 0, deaths = 0;
    UIEvents::onEnemyKilled.add([&](const std::string& n) { killed.push_back(n); });
    UIEvents::onEnemyHit.add([&] { ++hits; });
    w.step();
    auto* t = w.get<TrainingTarget>("Stand/Target");
    auto* anim = w.get<Animator>("Stand/Target");
    t->events.OnDeath.addListener([&] { ++deaths; });
    ASSERT_EQ(Compass::Instance->compassElements.size(), 1u);

    t->Damage(60);
    EXPECT_EQ(anim->currentStateName(), "Target_Hit");
    EXPECT_FALSE(t->isDead) << "death waits for the next frame";
    w.step();
    EXPECT_TRUE(t->isDead);
    EXPECT_EQ(anim->currentStateName(), "Target_Die");
    EXPECT_EQ(killed, std::vector<std::string>{"Target"}) << "the kill feed names the object";
    // find passes over inactive objects, so a hidden bar reads as absent and is found again after
    // the revive.
    EXPECT_FALSE(w.find("Stand/Target/Bar")) << "its bar hides";
    EXPECT_TRUE(Compass::Instance->compassElements.empty()) << "its stand leaves the compass";

    t->Damage(10);
    // Just short of the 3 s delay; the further 0.15 s below brings it to about 3.05 s.
    w.advance(2.9f);
    EXPECT_EQ(hits, 1) << "hits while down are ignored";
    EXPECT_EQ(deaths, 1) << "it dies once";
    EXPECT_TRUE(t->isDead);
    EXPECT_TRUE(w.find("Target")) << "never destroyed";
    w.advance(0.15f);
    EXPECT_FALSE(t->isDead);
    EXPECT_EQ(anim->currentStateName(), "Target_Revive");
    EXPECT_FLOAT_EQ(t->health, 50);
    EXPECT_TRUE(w.find("Stand/Target/Bar"));
    EXPECT_EQ(Compass::Instance->compassElements.size(), 1u);
    // And it can go down again.
    t->Damage(50);
    // Exactly the full 50 is enough: death comes at zero health, not only below it.
    w.step();
    EXPECT_TRUE(t->isDead);
}

TEST(CircularTargetEnemy, SlidesThereAndBackAndHidesItsPartsWhileDown) {
    TargetWorld w;
    ASSERT_TRUE(w.build(R"({"name": "Disc", "rotation": [0, 90, 0], "components": [
        {"type": "CircularTargetEnemy", "maxHealth": 10, "movementDirection": [0, 0, 1], "directionDuration": 2,
         "speed": 1, "timeToRevive": 2}], "children": [{"name": "Face"}]})"));
    auto* c = w.get<CircularTargetEnemy>("Disc");
    Transform& t = c->transform();
    // At speed 1 with a direction time of 2 s it goes out 2 units, then back to 0.
    w.advance(2.f, 0.02f);
    EXPECT_NEAR(t.position().x, 2.f, 0.05f) << "local forward is world +x here";
    w.advance(2.f, 0.02f);
    EXPECT_NEAR(t.position().x, 0.f, 0.05f);
    w.advance(1.f, 0.02f);
    float at = t.position().x;
    c->Damage(10);
    w.step(0.02f);
    EXPECT_TRUE(c->isDead);
    EXPECT_FALSE(t.child(0)->sceneObject().activeSelf());
    float timer = c->movementTimer;
    w.advance(1.f, 0.02f);
    // The position was taken before the hit, and the step in which it died may still have moved it
    // by 1 x 0.02, hence 0.03 of slack.
    EXPECT_NEAR(t.position().x, at, 0.03f) << "still while down";
    EXPECT_FLOAT_EQ(c->movementTimer, timer) << "its direction timer waits";
    c->Damage(5);
    // Health stays at 0 rather than falling to -5, so the hit was ignored.
    EXPECT_FLOAT_EQ(c->health, 0);
    w.advance(1.1f, 0.02f);
    EXPECT_FALSE(c->isDead);
    EXPECT_TRUE(t.child(0)->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(c->health, 10);
}

