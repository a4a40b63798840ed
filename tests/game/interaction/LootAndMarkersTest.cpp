/*
 * Tests what a player collects, opens or is guided by: loot boxes, coins, experience, the compass,
 * distance labels and capture zones. Each test builds a small scene from JSON, lets simulated time
 * pass and reads back fields, scene objects and log lines. Boxes are opened by calling Interact()
 * directly, and thrown items are then counted by object name; pick-ups and zones are set off by
 * moving a player body into a trigger. Coins, experience and the compass are reachable through
 * static instances and the UI events are static too, so the LootWorld base clears the events
 * around each scene.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/CheckPoint.h"
#include "game/interaction/CoinManager.h"
#include "game/interaction/Compass.h"
#include "game/interaction/ExperienceManager.h"
#include "game/interaction/Lootbox.h"
#include "game/interaction/PointCapture.h"
#include "game/interaction/UIEvents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

namespace {

// The event lists are static, and tests subscribe lambdas that refer to their own local variables.
// Clearing on both sides keeps a subscriber from being called after its test has ended.
class LootWorld : public test::TestWorld {
public:
    LootWorld() { UIEvents::clearAll(); }
    // Runs before the base class takes the world down, so an event raised during that no longer
    // finds a subscriber.
    ~LootWorld() { UIEvents::clearAll(); }
};

// A coin manager with `coins`, a player 3 m in front of a box with the given fields.
std::string boxScene(int coins, const std::string& boxFields, bool useCoins = true) {
    // boxFields is placed after a comma and before the closing brace, so it needs at least one
    // field and no trailing comma. A field already written here may be given again, and the tests
    // count on the later one winning. The delay of 0.5 s and the throw of 0.3 s make 0.8 s, which
    // is why tests advance 1 s after a use.
    return R"({"objects": [
      {"name": "Coins", "components": [{"type": "CoinManager", "coins": )" + std::to_string(coins) +
           R"(, "useCoins": )" + (useCoins ? "true" : "false") + R"(}]},
      {"name": "Player", "tag": "Player", "position": [0, 0, 3]},
      {"name": "Box", "layer": "Interactable", "components": [
         {"type": "Lootbox", "interactText": "Open", "delayToReceiveLoot": 0.5, "throwDuration": 0.3,
          "loot": ["LootCoinCrate"], )" + boxFields + R"(}]}]})";
}

int lootCount(test::TestWorld& w) {
    int n = 0;
    // The comparison adds 1 or 0; thrown items are recognised by their object name alone.
    for (auto& o : w.world().objects()) n += o->name() == "LootCoinCrate";
    return n;
}

}  // namespace

// Paying with too few, exactly enough and more coins; the prompt in each case.
TEST(Lootbox, PaysOnlyWithEnoughCoinsAndPromptsThePrice) {
    // The price is 50 in each row, so 80 coins leave 30. With too few coins the price replaces the
    // word Open altogether. With buying off the prompt looks the same as for a rich player, yet
    // nothing is taken or given.
    struct Case {
        int coins;
        bool useCoins;
        const char* prompt;
        int left, items;
    } cases[] = {
        {30, true, "<color=#FF0000> [50]</color>", 30, 0},
        {50, true, "Open<color=#00FF00> [50]</color>", 0, 1},
        {80, true, "Open<color=#00FF00> [50]</color>", 30, 1},
        {80, false, "Open<color=#00FF00> [50]</color>", 80, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.useCoins ? " coins" : " coins, buying off"));
        LootWorld w;
        ASSERT_TRUE(w.build(boxScene(c.coins, R"("price": 50)", c.useCoins)));
        std::vector<int> totals;
        // Subscribed before the first step, so the starting total is recorded as well.
        UIEvents::onCoinsChange.add([&](int t) { totals.push_back(t); });
        w.step();
        auto* box = w.get<Lootbox>("Box");
        // Before Highlight() the price is shown without a colour, since nothing has been compared
        // with the player's coins yet.
        EXPECT_EQ(box->interactText, "Open [50]");
        box->Highlight();
        EXPECT_EQ(box->interactText, c.prompt);
        box->Interact();
        w.advance(1.f);
        EXPECT_EQ(CoinManager::Instance->coins, c.left);
        EXPECT_EQ(lootCount(w), c.items);
        if (c.items) {
            EXPECT_EQ(totals, (std::vector<int>{c.coins, c.left})) << "the start, then the new total";
            // The component goes but the object stays, moved to layer 0 and so off the
            // Interactable layer.
            EXPECT_FALSE(w.get<Lootbox>("Box")) << "a box opens once";
            EXPECT_EQ(w.find("Box")->layer(), 0);
        }
    }
}

TEST(Lootbox, FreeBoxIgnoresCoinsAndASecondUseDuringTheWaitPaysNothing) {
    {
        LootWorld w;
        // No coins and buying switched off: a price of 0 passes both hurdles.
        ASSERT_TRUE(w.build(boxScene(0, R"("price": 0)", false)));
        w.step();
        w.get<Lootbox>("Box")->Interact();
        w.advance(1.f);
        EXPECT_EQ(lootCount(w), 1);
    }
    // The inner block has already destroyed the first world, so the static coin manager instance
    // belongs to this one.
    LootWorld w;
    ASSERT_TRUE(w.build(boxScene(100, R"("price": 40)")));
    w.step();
    auto* box = w.get<Lootbox>("Box");
    box->Interact();
    // 0.45 s is also short of the box's own 0.5 s delay, so the second use falls within the wait.
    w.advance(0.45f);  // the manager's cool-down is 0.4 s: the player can use it again
    box->Interact();
    w.advance(1.f);
    // 100 - 40 = 60; paying twice would leave 20.
    EXPECT_EQ(CoinManager::Instance->coins, 60);
    EXPECT_EQ(lootCount(w), 1);
}

// The thrown item flies up out of the lid and lands where the box throws it: to its left,
// turned by the random yaw, at the spawn distance.
TEST(Lootbox, ThrowsTheItemInAnArcToItsLeft) {
    LootWorld w;
    // Equal smallest and largest angles take the chance out of the yaw, so the landing point can
    // be checked to the millimetre.
    ASSERT_TRUE(w.build(boxScene(0, R"("minSpawnAngle": 0, "maxSpawnAngle": 0, "spawnDistance": 2, "throwHeight": 1)")));
    w.step();
    w.get<Lootbox>("Box")->Interact();
    // Just the delay before the loot appears; the flight itself is followed frame by frame below.
    w.advance(0.5f);
    SceneObject* item = w.find("LootCoinCrate");
    ASSERT_TRUE(item);
    // The peak falls somewhere between the start and the landing, so the height is sampled after
    // each step and the largest value kept.
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        w.step();
        top = std::max(top, item->transform().position().y);
    }
    EXPECT_GT(top, 1.f) << "it rises above the box on the way";
    EXPECT_NEAR(item->transform().position().x, -2.f, 1e-3f);
    EXPECT_NEAR(item->transform().position().y, 0.f, 1e-3f);
    EXPECT_NEAR(item->transform().position().z, 0.f, 1e-3f);
}

// Each entry's share of many seeded draws stays near its weight's share.
TEST(Lootbox, DrawsFollowTheWeights) {
    // An empty weight list means equal chances. Otherwise the share is the weight over the sum, as
    // in 2 / (1 + 1 + 2) = 0.5.
    struct Case {
        std::vector<float> weights;
        std::vector<float> shares;
    } cases[] = {
        {{}, {1 / 3.f, 1 / 3.f, 1 / 3.f}},
        {{1, 1, 2}, {0.25f, 0.25f, 0.5f}},
        {{9, 0, 1}, {0.9f, 0.f, 0.1f}},
        {{0, 5, 0}, {0.f, 1.f, 0.f}},
    };
    LootWorld w;
    ASSERT_TRUE(w.build(boxScene(0, R"("price": 0)")));
    auto* box = w.get<Lootbox>("Box");
    auto t = loadTemplate("LootCoinCrate");
    // The same template three times is enough, because the index drawn is what counts and nothing
    // is thrown.
    box->loot = {t, t, t};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        box->lootWeights = c.weights;
        // A fixed seed, started again for each row, makes the counts the same on each run.
        Random rng(1234);
        const int draws = 30000;
        std::vector<int> got(3);
        for (int i = 0; i < draws; ++i) {
            // pickIndex takes the random number as an argument, which lets the test supply it. Up
            // to 2^24 a float holds each integer exactly, so the division does not round.
            int k = box->pickIndex(rng.range(0, 1 << 24) / float(1 << 24));
            // Must stop the test: a negative index would write outside the vector on the next
            // line.
            ASSERT_GE(k, 0);
            ++got[k];
        }
        // For a share of 0.5, 30000 draws have a standard deviation of about 0.003, so 0.015
        // leaves some five of them as room.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k] / float(draws), c.shares[k], 0.015f) << "entry " << k;
    }
}

// A box that could give nothing says so once and takes no coins.
TEST(Lootbox, BadTablesAndPricesSayOnceAndTakeNothing) {
    struct Case {
        const char* fields;
        const char* line;
    } cases[] = {
        {R"("loot": [], "price": 10)", "loot is empty"},
        {R"("lootWeights": [0], "price": 10)", "sum to 0"},
        {R"("lootWeights": [1, 2], "price": 10)", "lootWeights has 2 entries for 1"},
        {R"("price": -10)", "price is below 0"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fields);
        LootWorld w;
        // 50 coins would cover the price of 10, so it is the bad table and not the money that
        // stops the purchase.
        ASSERT_TRUE(w.build(boxScene(50, c.fields)));
        w.step();
        auto* box = w.get<Lootbox>("Box");
        box->Interact();
        // The second use shows that the log line is not repeated.
        box->Interact();
        w.advance(1.f);
        EXPECT_EQ(CoinManager::Instance->coins, 50);
        EXPECT_EQ(lootCount(w), 0);
        EXPECT_EQ(w.log().count(c.line), 1);
    }
}

TEST(Coins, ArithmeticAndPickUp) {
    LootWorld w;
    ASSERT_TRUE(w.build(R"({"objects": [
      {"name": "Coins", "components": [{"type": "CoinManager"}]},
      {"name": "Second", "components": [{"type": "CoinManager"}]},
      {"name": "Player", "tag": "Player", "position": [0, 1, -3],
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]},
      {"name": "Coin", "position": [0, 1, 0], "components": [{"type": "Coin", "minCoins": 1, "maxCoins": 2},
                                                             {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}]}]})"));
    w.step();
    CoinManager* m = CoinManager::Instance.get();
    ASSERT_TRUE(m);
    EXPECT_FALSE(w.find("Second")) << "one coin manager per scene";
    m->coins = 10;
    // The sign is dropped, so this takes 20 away, and the total stops at 0 instead of reaching
    // -10.
    m->RemoveCoins(-20);
    EXPECT_EQ(m->coins, 0);
    // Here too the sign is dropped: -7 adds 7.
    m->AddCoins(-7);
    EXPECT_EQ(m->coins, 7);
    // A refused purchase leaves the 7 coins alone, as the next call proves by spending them.
    EXPECT_FALSE(m->CheckIfEnoughCoinsAndPurchase(8));
    EXPECT_TRUE(m->CheckIfEnoughCoinsAndPurchase(7));
    EXPECT_EQ(m->coins, 0);
    // Starts at a value no coin total takes, so an event that was not raised would be noticed.
    int raised = -1;
    UIEvents::onCoinsChange.add([&](int t) { raised = t; });
    // Puts the body inside the coin's trigger; the overlap is found in the frames that follow.
    w.find("Player")->transform().setPosition({0, 1, 0});
    w.advance(0.1f);
    EXPECT_EQ(m->coins, 1) << "1 to 2 exclusive is always 1";
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(w.find("Coin"));
}

// Level thresholds (100, 200, 300): the top level is the last index.
TEST(Experience, LevelsFollowTheThresholds) {
    LootWorld w;
    ASSERT_TRUE(w.build(R"({"name": "Xp", "components": [
        {"type": "ExperienceManager", "experienceRequirements": [100, 200, 300]}]})"));
    auto* m = w.get<ExperienceManager>("Xp");
    // The thresholds are running totals, not amounts per level. 99 + 1 = 100 reaches level 1 with
    // 0 in it, and 150 more makes 250, level 2 with 50. Removing 500 from 140 stops at 0. Adding
    // 1000 passes 300 but stays at level 2, with 1000 - 200 = 800 in it.
    struct Step {
        float add;  // negative: removed
        int level;
        float within;
    } steps[] = {{99, 0, 99}, {1, 1, 0}, {150, 2, 50}, {-10, 2, 40}, {-100, 1, 40}, {-500, 0, 0}, {1000, 2, 800}};
    for (auto& s : steps) {
        SCOPED_TRACE(s.add);
        // RemoveExperience takes the amount as a positive number, hence the changed sign.
        if (s.add >= 0) m->AddExperience(s.add);
        else m->RemoveExperience(-s.add);
        EXPECT_EQ(m->playerLevel, s.level);
        // playerLevel is an index from 0, while the getter counts from 1.
        EXPECT_EQ(m->GetPlayerLevel(), s.level + 1);
        EXPECT_FLOAT_EQ(m->GetCurrentExperience(), s.within);
    }
    EXPECT_EQ(ExperienceManager::instance.get(), m);
}

TEST(Experience, PickUpAddsWithinItsRangeAndGoes) {
    LootWorld w;
    ASSERT_TRUE(w.build(R"({"objects": [
      {"name": "Xp", "components": [{"type": "ExperienceManager", "experienceRequirements": [100, 200]}]},
      {"name": "Player", "tag": "Player", "position": [0, 1, -3],
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]},
      {"name": "Orb", "position": [0, 1, 0], "components": [
         {"type": "Experience", "minXp": 120, "maxXp": 130, "graphics": {"ref": "g"}},
         {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}],
       "children": [{"name": "G", "id": "g"}]}]})"));
    int collected = 0;
    w.get<Experience>("Orb")->onCollect.addListener([&] { ++collected; });
    // The player is 3 m away, outside the trigger, so the orb has a second to turn without being
    // collected.
    w.advance(1.f);
    auto* g = w.find("Orb/G");
    EXPECT_GT(g->transform().localEulerAngles().y, 1.f) << "the orb turns while it waits";
    w.find("Player")->transform().setPosition({0, 1, 0});
    w.advance(0.1f);
    auto* m = w.get<ExperienceManager>("Xp");
    EXPECT_EQ(collected, 1);
    EXPECT_GE(m->totalExperience, 120.f);
    EXPECT_LE(m->totalExperience, 130.f);
    // The total of 120 to 130 lies between the thresholds 100 and 200 whatever amount is drawn.
    EXPECT_EQ(m->playerLevel, 1);
    EXPECT_FALSE(w.find("Orb"));
}

// Icons by bearing, the strip by heading, and a compass with no player.
TEST(Compass, PlacesIconsByBearingAndScrollsWithTheHeading) {
    LootWorld w;
    ASSERT_TRUE(w.build(R"({"objects": [
      {"name": "Player", "id": "player", "position": [0, 0, 0], "rotation": [0, 90, 0]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Strip", "id": "strip", "components": [{"type": "RectTransform", "sizeDelta": [720, 40]}, {"type": "RawImage"}]},
        {"name": "Heading", "id": "heading", "components": [{"type": "Text"}]},
        {"name": "Compass", "components": [{"type": "Compass", "compass": {"ref": "strip", "component": "RawImage"},
           "player": {"ref": "player"}, "compassText": {"ref": "heading", "component": "Text"},
           "compassElementIcon": "CompassIcon"}]}]},
      {"name": "East", "position": [10, 0, 0], "components": [{"type": "CompassElement"}]},
      {"name": "West", "position": [-10, 0, 0], "components": [{"type": "CompassElement"}]},
      {"name": "North", "position": [0, 0, 10], "components": [{"type": "CompassElement"}]}]})"));
    w.step();
    auto* c = Compass::Instance.get();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->compassElements.size(), 3u);
    // Facing east (+x): east ahead, north to the left, west exactly behind (half right).
    EXPECT_NEAR(c->GetElementPositionInCompass(*w.get<CompassElement>("East")).x, 0, 1e-3f);
    // The strip is 720 wide for 360 degrees, so 2 units a degree. North bears 0 and the heading is
    // 90, which gives -90 degrees and -180 units.
    EXPECT_NEAR(c->GetElementPositionInCompass(*w.get<CompassElement>("North")).x, -180, 1e-2f);
    // West bears 270, so it is 180 degrees from the heading, where left and right meet; the right
    // side, +360, is expected.
    EXPECT_NEAR(c->GetElementPositionInCompass(*w.get<CompassElement>("West")).x, 360, 1e-2f);
    // The heading as a share of the full circle: 90 / 360.
    EXPECT_NEAR(c->compass->uvRect.x, 0.25f, 1e-4f);
    EXPECT_EQ(w.get<Text>("HUD/Heading")->text, "90");
    auto* north = w.get<CompassElement>("North");
    ASSERT_TRUE(north->image);
    EXPECT_NEAR(north->image->getComponent<RectTransform>()->anchoredPosition.x, -180, 1e-2f);
    // Removed: its icon goes; a destroyed element takes its icon along.
    north->Remove();
    // The list is shorter at once, without a frame in between; the destroyed element below is
    // given two steps.
    EXPECT_EQ(c->compassElements.size(), 2u);
    w.world().destroy(*w.find("East"));
    w.step();
    w.step();
    EXPECT_EQ(c->compassElements.size(), 1u);
    // Of the three icons under the strip, the one for West is left.
    EXPECT_EQ(w.find("HUD/Strip")->transform().childCount(), 1);

    c->player = nullptr;
    w.frames(3);
    EXPECT_EQ(w.log().count("Compass: no player set"), 1);
}

TEST(CheckPoint, WritesTheDistanceInItsUnit) {
    using MT = CheckPoint::MeasureType;
    // The first row pins the factor at 3.28 feet to the metre, since 3.28084 would print 32.81.
    // The others show rounding (12.6 becomes 13) and zeros kept at the end (1.500).
    struct Case {
        MT type;
        int decimals;
        float metres;
        const char* shown;
    } cases[] = {
        {MT::feet, 2, 10, "32.80feet"}, {MT::metres, 0, 12.6f, "13m"},  {MT::kilometres, 3, 1500, "1.500km"},
        {MT::inches, 1, 1, "39.4inch"}, {MT::yards, 1, 10, "10.9yards"}, {MT::miles, 2, 1609.344f, "1.00miles"},
    };
    for (auto& c : cases) EXPECT_EQ(CheckPoint::Format(c.metres, c.type, c.decimals), c.shown);

    LootWorld w;
    ASSERT_TRUE(w.build(R"({"objects": [
      {"name": "Player", "tag": "Player", "position": [0, 0, 0]},
      {"name": "Label", "id": "label", "components": [{"type": "Text"}]},
      {"name": "Flag", "position": [0, 0, 10], "components": [{"type": "CheckPoint", "measureType": "feet",
         "decimals": 2, "updatePeriod": 0.5, "text": {"ref": "label", "component": "Text"}}]}]})"));
    w.advance(0.4f);
    EXPECT_EQ(w.get<Text>("Label")->text, "") << "the first read-out waits one period";
    // 0.6 s in total, past the first period of 0.5 s.
    w.advance(0.2f);
    EXPECT_EQ(w.get<Text>("Label")->text, "32.80feet");
}

namespace {
// A zone 4 m wide at the origin and a player body that walks in and out of it.
class Zone : public LootWorld {
public:
    PointCapture* zone = nullptr;
    // Kept so that a test can move the player without looking it up again. The body is kinematic
    // and stays where it is put.
    Transform* body = nullptr;
    int captures = 0;
    explicit Zone(const std::string& fields) {
        EXPECT_TRUE(build(R"({"objects": [
          {"name": "Player", "tag": "Player", "position": [0, 1, -10],
           "components": [{"type": "Rigidbody", "useGravity": false, "isKinematic": true},
                          {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}]},
          {"name": "Zone", "components": [{"type": "BoxCollider", "size": [4, 3, 4], "isTrigger": true},
                                          {"type": "PointCapture", )" + fields + R"(}]}]})"));
        zone = get<PointCapture>("Zone");
        body = &find("Player")->transform();
        zone->events.OnCapture.addListener([this] { ++captures; });
        // One frame with the player still outside, before a test moves it in.
        step();
    }
    // Only sets the position; the zone reacts during the frames that follow.
    void enter() { body->setPosition({0, 1, 0}); }
    void leave() { body->setPosition({0, 1, -10}); }
    // Null when there is no panel, so it doubles as the check for one.
    SceneObject* panel() const { return find("PointCaptureUI"); }
};
}  // namespace

TEST(PointCapture, FillsWhileInsideLosesOutsideAndCapturesOnce) {
    Zone z(R"("captureSpeed": 20, "loseProgressIfNoCapturing": true, "losingProgressCaptureSpeed": 10)");
    z.enter();
    z.advance(3.f);
    // 3 s at 20 a second.
    EXPECT_NEAR(z.zone->progress, 60, 1.f);
    EXPECT_TRUE(z.zone->beingCaptured);
    ASSERT_TRUE(z.panel());
    z.leave();
    z.advance(0.1f);
    EXPECT_FALSE(z.panel());
    EXPECT_FALSE(z.zone->beingCaptured);
    z.advance(3.f);
    // 3.1 s have passed since leaving, so 60 - 31 = 29.
    EXPECT_NEAR(z.zone->progress, 29, 1.5f) << "empties at 10 a second";
    z.advance(3.f);
    EXPECT_LE(z.zone->progress, 0.5f) << "60 empties in 6 s";
    z.enter();
    z.advance(0.1f);
    EXPECT_TRUE(z.panel()) << "re-entering spawns a new panel";
    // 5.6 s inside at 20 a second make 112, past the 100 that captures even from an empty start.
    z.advance(5.5f);
    EXPECT_EQ(z.captures, 1);
    EXPECT_EQ(z.log().count("You captured the point!"), 1);
    // The capture removes the zone's object, so the zone pointer must not be read from here on.
    EXPECT_FALSE(z.find("Zone"));
    EXPECT_FALSE(z.panel());
}

TEST(PointCapture, PausesWithoutLosingAndAZeroSpeedSaysSo) {
    Zone z(R"("captureSpeed": 20, "loseProgressIfNoCapturing": false)");
    z.enter();
    z.advance(2.f);
    float held = z.zone->progress;
    z.leave();
    z.advance(5.f);
    EXPECT_FLOAT_EQ(z.zone->progress, held) << "it pauses";
    z.enter();
    // 3.2 s add 64 to the 40 kept from before. Without those 40 the zone would not be captured
    // yet.
    z.advance(3.2f);
    EXPECT_EQ(z.captures, 1) << "and resumes where it stood";

    // Building this second world clears the static UI events, which the first one no longer needs.
    Zone stuck(R"("captureSpeed": 0)");
    stuck.enter();
    stuck.advance(2.f);
    EXPECT_EQ(stuck.zone->progress, 0);
    EXPECT_EQ(stuck.log().count("captureSpeed is 0"), 1);
}

// An experience orb thrown out of a box is still there to pick up once it lands.
TEST(Lootbox, AThrownOrbWaitsForThePlayer) {
    LootWorld w;
    // There is no player in this scene, so an orb picked up by touching the box or the floor would
    // be missing at the end and its experience would have been added.
    ASSERT_TRUE(w.build(R"({"objects": [
      {"name": "Xp", "components": [{"type": "ExperienceManager", "experienceRequirements": [100]}]},
      {"name": "Floor", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [20, 0.1, 20]}]},
      {"name": "Box", "components": [{"type": "BoxCollider", "size": [0.9, 0.6, 0.6], "center": [0, 0.3, 0]},
         {"type": "Lootbox", "loot": ["XpOrb"], "delayToReceiveLoot": 0.1}]}]})"));
    w.step();
    w.get<Lootbox>("Box")->Interact();
    // Long enough for the 0.1 s delay, the throw and some time lying on the floor.
    w.advance(2.f);
    EXPECT_TRUE(w.find("XpOrb"));
    EXPECT_FLOAT_EQ(w.get<ExperienceManager>("Xp")->totalExperience, 0);
}
