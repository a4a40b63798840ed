/*
 * Checks how health, shield, control, saved levels and fall damage change, on a bare object rather
 * than the full player template. Each fixture steps one frame first, because that frame fills the
 * bars; tests then set fields directly and call the method under test. Health changes reach the
 * tests through a UI event whose arguments are recorded in order. Death and fall damage are worked
 * out during a frame, so those tests must step the world before looking.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;

namespace {

// One onHealthChanged call as received. The flag is true when Damage sent it and false when Heal
// did.
struct HealthEvent {
    float health, shield;
    bool damaged;
};

class PlayerStatsTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    PlayerStats* stats = nullptr;
    std::vector<HealthEvent> changes;

    // Tests may set health or shield only after this, since the first frame fills both to their
    // maximum.
    void make(float maxHealth, float maxShield) {
        ASSERT_TRUE(tw.build(R"({"name": "Player", "tag": "Player", "components": [
            {"type": "PlayerStats", "maxHealth": )" + std::to_string(maxHealth) +
                             R"(, "maxShield": )" + std::to_string(maxShield) + R"(}]})"));
        stats = tw.get<PlayerStats>("Player");
        // Added before the first step, yet that step records nothing here: the healing tests count
        // their events from an empty list.
        UIEvents::onHealthChanged.add([this](float h, float s, bool d) { changes.push_back({h, s, d}); });
        tw.step(0.02f);  // first frame: health and shield filled
    }
};

TEST_F(PlayerStatsTest, FirstFrameFillsAndAnnouncesTheBars) {
    std::vector<float> setUp;
    // Has to be registered before make, because the event fires during the first frame, which make
    // steps.
    UIEvents::basicHealthUISetUp.add([&](float h, float s, float mh, float ms) { setUp = {h, s, mh, ms}; });
    make(100, 50);
    EXPECT_EQ(stats->health, 100);
    EXPECT_EQ(stats->shield, 50);
    EXPECT_EQ(setUp, (std::vector<float>{100, 50, 100, 50}));
    EXPECT_TRUE(stats->controllable);
}

// For the first row, the shield takes 20 of the 30 and the remaining 10 leave health at 90. The
// last row has no shield, so -15 counts as 15 and leaves 85.
TEST_F(PlayerStatsTest, DamageGoesThroughTheShieldFirst) {
    struct Case {
        float shield, damage, health, shieldAfter;
    } cases[] = {
        {20, 30, 90, 0},    // through the shield
        {20, 15, 100, 5},   // absorbed
        {20, 20, 100, 0},   // exactly the shield
        {0, -15, 85, 0},    // negative damage hurts as much
    };
    // The maximum of 20 matches the largest shield in the table.
    make(100, 20);
    for (const Case& c : cases) {
        stats->health = 100;
        stats->shield = c.shield;
        changes.clear();
        stats->Damage(c.damage);
        EXPECT_FLOAT_EQ(stats->health, c.health) << "damage " << c.damage << " shield " << c.shield;
        EXPECT_FLOAT_EQ(stats->shield, c.shieldAfter) << "damage " << c.damage << " shield " << c.shield;
        // Each hit announces itself once, even when the shield absorbs it all and health stays the
        // same. The assert also guards the index below.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_TRUE(changes[0].damaged);
    }
}

TEST_F(PlayerStatsTest, HealingWithAndWithoutShield) {
    make(100, 50);
    // Overflow goes into the shield, capped at its maximum.
    stats->health = 80;
    stats->shield = 10;
    stats->Heal(50);
    EXPECT_EQ(stats->health, 100);
    EXPECT_EQ(stats->shield, 50);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].damaged);

    // With a shield, "full" means a full shield, whatever the health.
    stats->health = 10;
    stats->shield = 50;
    changes.clear();
    stats->Heal(50);
    EXPECT_EQ(stats->health, 10);
    EXPECT_TRUE(changes.empty());

    // Heal multiplier and a negative amount both heal.
    stats->shield = 0;
    stats->healMultiplier = 2;
    // Health is still 10 from the step above, so the sign is dropped and 10 * 2 brings it to 30.
    stats->Heal(-10);
    EXPECT_EQ(stats->health, 30);
}

// With a maximum shield of 0, full health is what blocks healing, and a blocked heal sends no
// event. From 90, healing 20 stops at 100 and the extra 10 does not turn into shield.
TEST_F(PlayerStatsTest, HealingWithoutShieldStopsAtFullHealth) {
    make(100, 0);
    stats->health = 100;
    stats->Heal(20);
    EXPECT_TRUE(changes.empty());
    stats->health = 90;
    stats->Heal(20);
    EXPECT_EQ(stats->health, 100);
    EXPECT_EQ(stats->shield, 0);
}

// A health of 0.5 is still alive. At 0 the death event fires again each frame, 1 and then 2 here,
// so a listener must cope with repeated calls.
TEST_F(PlayerStatsTest, DeathAtExactlyZeroTakesControlEveryFrame) {
    make(100, 0);
    int deaths = 0;
    stats->events.OnDeath.addListener([&] { ++deaths; });
    stats->health = 0.5f;
    tw.step(0.02f);
    EXPECT_EQ(deaths, 0);
    stats->health = 0;
    tw.step(0.02f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(stats->controllable);
    tw.step(0.02f);
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(PlayerStats::Controllable);
    // Revive gives control back, but the next frame takes it again while health stays at 0.
    stats->Revive();
    EXPECT_TRUE(stats->controllable);
    EXPECT_EQ(stats->transform().position(), Vector3(0, 1, 0));
    tw.step(0.02f);
    EXPECT_FALSE(stats->controllable);
}

// No frame is stepped between the calls, so only they can change the flag. isDead blocks
// CheckIfCanGrantControl, while GrantControl ignores it.
TEST_F(PlayerStatsTest, ControlSwitches) {
    make(100, 0);
    stats->LoseControl();
    EXPECT_FALSE(stats->controllable);
    stats->CheckIfCanGrantControl();
    EXPECT_TRUE(stats->controllable);
    stats->ToggleControl();
    EXPECT_FALSE(stats->controllable);
    stats->isDead = true;
    stats->CheckIfCanGrantControl();
    EXPECT_FALSE(stats->controllable);
    stats->GrantControl();
    EXPECT_TRUE(stats->controllable);
}

TEST_F(PlayerStatsTest, SaveAndLoadLevel) {
    make(100, 0);
    // Nothing stored: "Level1".
    stats->loadLevel();
    tw.step(0.02f);
    // Level1 is asked for (whether or not its file is in this checkout).
    EXPECT_TRUE(tw.world().activeScene().name == "Level1" || tw.log().contains("scene \"Level1\""));

    // Whatever scene is active when saving is what loading returns to.
    ASSERT_TRUE(tw.loadScene("Sandbox"));
    ASSERT_TRUE(tw.build(R"({"name": "Saver", "components": [{"type": "PlayerStats", "maxHealth": 10}]})"));
    // From here the test uses the component built in the Sandbox scene, no longer the one from
    // make.
    auto* saver = tw.get<PlayerStats>("Saver");
    saver->SaveLevel(3);
    EXPECT_EQ(prefs().getString("CurrentScene"), "Sandbox");
    // Stored by the test itself so that the reset has a key to remove. CurrentScene survives the
    // reset, or the load below would fall back to "Level1".
    prefs().setInt("LevelNumber", 4);
    saver->ResetSpecificGameData();
    EXPECT_FALSE(prefs().hasKey("LevelNumber"));
    saver->loadLevel();
    tw.step(0.02f);
    EXPECT_EQ(tw.world().activeScene().name, "Sandbox");
}

// Fall damage needs the movement's grounded flag; the body itself plays no part here.
class FallDamageTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    PlayerStats* stats = nullptr;
    PlayerMovement* move = nullptr;

    // Steps once so that health is at 100 before the first fall.
    void SetUp() override {
        ASSERT_TRUE(tw.build(R"({"name": "Player", "tag": "Player", "components": [
            {"type": "PlayerStats", "maxHealth": 100, "takesFallDamage": true,
             "minimumHeightDifferenceToApplyDamage": 4, "fallDamageMultiplier": 10},
            {"type": "PlayerMovement"}]})"));
        stats = tw.get<PlayerStats>("Player");
        move = tw.get<PlayerMovement>("Player");
        tw.step(0.02f);
    }
    // Plays a fall in four frames. For fall(10, 6) the heights are 9, 10, 8 and 6, so the peak
    // comes after leaving the ground and must be tracked, not taken from the start. The landing
    // height and grounded are set together, before the last frame.
    void fall(float from, float to) {
        move->grounded = false;
        stats->transform().setPosition({0, from - 1, 0});
        tw.step(0.02f);
        stats->transform().setPosition({0, from, 0});  // the highest point counts
        tw.step(0.02f);
        stats->transform().setPosition({0, (from + to) / 2, 0});
        tw.step(0.02f);
        stats->transform().setPosition({0, to, 0});
        move->grounded = true;
        tw.step(0.02f);
    }
};

TEST_F(FallDamageTest, StrictlyAboveTheMinimumHurtsByTheMetre) {
    fall(10, 6);  // 4 m: not more than the minimum
    EXPECT_EQ(stats->health, 100);
    // The stored height is cleared on landing even when nothing was lost, so the next fall is
    // measured from its own peak.
    EXPECT_FALSE(stats->height.has_value());
    fall(10.5f, 6);  // 4.5 m
    // The whole drop counts once it passes the minimum: 4.5 * 10 = 45 is lost, not just 5 for the
    // half metre above 4.
    EXPECT_FLOAT_EQ(stats->health, 55);
}

}  // namespace
