/*
 * Hits creatures through Damage and follows the effect on shield, health, events, pop-ups and the
 * health bar. Enemy is also found as an EnemyHealth, so the shield rules run on both types, while
 * their deaths are tested apart: the base is removed and reports a kill, an Enemy stays in the
 * world and reports none. Each test steps once after building, so that health and shield hold
 * their starting values before the first hit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/creatures/EnemyHealth.h"
#include "game/interaction/UIEvents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using holvane::Enemy;
using holvane::EnemyHealth;

namespace {
// Listens to the game-wide UI events for as long as it lives. Those events are static and the
// listeners capture this, so the destructor must remove both, or a later test would call into a
// dead object.
struct Counters {
    int hits = 0, deaths = 0;
    std::vector<std::string> kills;
    int a, b;
    Counters() {
        a = holvane::UIEvents::onEnemyHit.add([this] { ++hits; });
        b = holvane::UIEvents::onEnemyKilled.add([this](const std::string& n) { kills.push_back(n); });
    }
    ~Counters() {
        holvane::UIEvents::onEnemyHit.remove(a);
        holvane::UIEvents::onEnemyKilled.remove(b);
    }
};

// Extra must start with a comma, as it goes in behind the last field. A test may repeat a key
// there: with "maxShield": 0 the later value has to win, or a hit of 100 would leave an Enemy
// alive behind its shield of 50.
std::string creature(const char* type, const char* extra = "") {
    return std::string(R"({"objects": [{"name": "Creature", "components": [{"type": ")") + type +
           R"(", "_name": "Worker", "maxHealth": 100, "maxShield": 50, "showKillFeed": true)" + extra + "}]}]}";
}
}  // namespace

TEST(EnemyHealth, ShieldSoaksFirstThenHealthAndNegativeHitsHurt) {
    struct Row {
        float hit, shield, health;
    };
    // In order, on one creature with 100 health and a 50 shield.
    const Row rows[] = {{30, 20, 100}, {30, 0, 90}, {-15, 0, 75}, {12.5f, 0, 62.5f}};
    for (const char* type : {"EnemyHealth", "Enemy"}) {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(creature(type)));
        tw.step();
        auto* h = tw.find("Creature")->getComponent<EnemyHealth>();
        EXPECT_EQ(h->health, 100);
        EXPECT_EQ(h->shield, 50);
        Counters seen;
        for (const Row& r : rows) {
            h->Damage(r.hit);
            EXPECT_FLOAT_EQ(h->shield, r.shield) << type << " hit " << r.hit;
            EXPECT_FLOAT_EQ(h->health, r.health) << type << " hit " << r.hit;
        }
        // Hits that the shield soaks up count too.
        EXPECT_EQ(seen.hits, 4);
    }
}

TEST(EnemyHealth, BaseDiesOnTheNextFrameReportsTheKillAndIsRemoved) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(creature("EnemyHealth", R"(, "maxShield": 0)")));
    tw.step();
    auto* h = tw.find("Creature")->getComponent<EnemyHealth>();
    int deaths = 0;
    h->events.OnDeath.addListener([&] { ++deaths; });
    Counters seen;
    h->Damage(150);
    EXPECT_FALSE(h->isDead);  // death waits for the frame
    tw.step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(seen.kills, std::vector<std::string>{"Worker"});
    // The removal shows one frame after the death; h must not be used from here on.
    tw.step();
    EXPECT_EQ(tw.find("Creature"), nullptr);
}

TEST(Enemy, DiesOnceStaysAndIgnoresHitsAfterDeath) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(creature("Enemy", R"(, "maxShield": 0)")));
    tw.step();
    auto* e = tw.find("Creature")->getComponent<Enemy>();
    int deaths = 0, damaged = 0;
    e->events.OnDeath.addListener([&] { ++deaths; });
    e->events.OnDamaged.addListener([&] { ++damaged; });
    Counters seen;
    e->Damage(100);
    // Ten frames at zero health would show a death that repeats.
    tw.frames(10);  // health stays at 0: the base asks every frame, the death happens once
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(e->isDead);
    // Neither the creature's own OnDamaged nor the shared hit event may count this one.
    e->Damage(30);
    EXPECT_EQ(e->health, 0);
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(seen.hits, 1);
    EXPECT_TRUE(seen.kills.empty());  // an Enemy reports no kill
    ASSERT_NE(tw.find("Creature"), nullptr);
}

TEST(EnemyHealth, PopUpShowsTheAmountAndBarsFollowTheHealth) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Bars", "components": [{"type": "Canvas"}], "children": [
        {"name": "Health", "id": "hb", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]},
      {"name": "Creature", "position": [3, 0, 0], "components": [{"type": "Enemy", "maxHealth": 100,
        "healthSlider": {"ref": "hb"}, "damagePopUp": "DamagePopUp", "xVariation": 0.5}]}]})"));
    tw.step();
    auto* e = tw.find("Creature")->getComponent<Enemy>();
    auto* bar = tw.find("Bars/Health")->getComponent<Slider>();
    EXPECT_EQ(bar->maxValue, 100);
    // The two amounts check the text format: a fraction is shown, a whole number has no decimal
    // point.
    for (float d : {12.5f, 12.f}) {
        e->Damage(d);
        // The newest pop-up: the last root object named after the template.
        SceneObject* pop = nullptr;
        for (auto& o : tw.world().objects())
            if (o->name() == "DamagePopUp" && !o->destroyRequested() && !o->transform().parent()) pop = o.get();
        ASSERT_NE(pop, nullptr);
        auto* t = pop->transform().child(0)->sceneObject().getComponent<Text>();
        EXPECT_EQ(t->text, d == 12 ? "12" : "12.5");
        // xVariation allows 0.5 to either side of the creature at x = 3; the small extra is for
        // float rounding.
        EXPECT_LE(std::fabs(pop->transform().position().x - 3), 0.5f + 1e-4f);
    }
    // The bar gets 2 s to reach 100 - 12.5 - 12 = 75.5.
    tw.advance(2);
    EXPECT_NEAR(bar->value, 75.5f, 0.5f);
}
