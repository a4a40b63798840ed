// The simulation range's loot bay, played by input only: the player walks through the
// door in the far wall, picks up the coins on the way in, buys the priced loot box with
// them (E), stands on the capture pad until it is taken and shoots a training target down.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/CoinManager.h"
#include "game/interaction/Compass.h"
#include "game/interaction/DoorInteractable.h"
#include "game/interaction/ExperienceManager.h"
#include "game/interaction/Lootbox.h"
#include "game/interaction/PointCapture.h"
#include "game/interaction/UIController.h"
#include "engine/ui/Text.h"
#include "tests/e2e/PlayerWalk.h"
#include "game/creatures/TrainingTarget.h"

using namespace engine;
using namespace holvane;

namespace {

class LootBay : public e2e::PlayerWalk {
protected:
    int items() {
        int n = 0;
        for (auto& o : tw.world().objects()) n += o->name() == "LootCoinCrate" || o->name() == "XpOrb";
        return n;
    }
    // Held past the range's quarter-second hold to use.
    void press(Key k) {
        key(k, true);
        tw.advance(0.4f, dt);
        key(k, false);
    }
};

TEST_F(LootBay, BuysABoxWithPickedUpCoinsCapturesTheZoneAndDropsATarget) {
    startIn("Training");
    CoinManager* coins = CoinManager::Instance.get();
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->coins, 0);
    int before = items();

    // Open the bay's door, then through it and along the line of coins.
    ASSERT_TRUE(route({{2.8f, 22.f}, {2.8f, 24.2f}}));
    ASSERT_TRUE(aimAt("Loot bay/Bay door hinge/Bay door"));
    press(Key::E);
    tw.advance(1.5f, dt);
    ASSERT_TRUE(tw.find("Loot bay/Bay door hinge/Bay door")->getComponent<DoorInteractable>()->isOpened);
    ASSERT_TRUE(route({{2.8f, 27.f}, {2.8f, 31.8f}}));
    EXPECT_EQ(coins->coins, 30);
    auto* hud = tw.world().findObjectOfType<UIController>();
    ASSERT_TRUE(hud && hud->coinsText);
    EXPECT_EQ(hud->coinsText->text, "30") << "the HUD's coin counter";
    EXPECT_FALSE(tw.find("Loot bay/Coin 1"));

    // The box on the right wall: look at it and press E.
    ASSERT_TRUE(aimAt("Loot bay/Priced loot box"));
    // The compass turned with the view: the box's icon sits in the middle of the strip.
    auto* box = tw.find("Loot bay/Priced loot box")->getComponent<CompassElement>();
    ASSERT_TRUE(box && box->image);
    EXPECT_NEAR(box->image->getComponent<RectTransform>()->anchoredPosition.x, 0, 6);
    press(Key::E);
    tw.advance(1.5f, dt);
    EXPECT_EQ(coins->coins, 0) << "the box took the 30 coins";
    EXPECT_EQ(hud->coinsText->text, "0");
    EXPECT_FALSE(tw.find("Loot bay/Priced loot box")->getComponent<Lootbox>()) << "the box opened";
    EXPECT_EQ(items(), before + 1) << "and threw one item out";

    // The capture pad: stand on it until the bar fills (20 a second).
    ASSERT_TRUE(walkTo(0.f, 38.f));
    auto* zone = tw.find("Loot bay/Capture zone");
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->getComponent<PointCapture>()->beingCaptured);
    tw.advance(5.5f, dt);
    EXPECT_EQ(tw.log().count("You captured the point!"), 1);
    EXPECT_FALSE(tw.find("Loot bay/Capture zone"));

    // A training target: aim at its plate and fire until it falls.
    auto* target = tw.find("Loot bay/Target A stand/Target A")->getComponent<TrainingTarget>();
    ASSERT_TRUE(target);
    ASSERT_TRUE(aimAt(target->transform().position() + Vector3(0, 0.9f, 0), 5, 0.4f));
    for (int shot = 0; shot < 12 && !target->isDead; ++shot) {
        clickCentre();
        tw.advance(0.3f, dt);
    }
    EXPECT_TRUE(target->isDead);
    tw.advance(3.5f, dt);
    EXPECT_FALSE(target->isDead) << "it stands up again";
    EXPECT_FLOAT_EQ(target->health, target->maxHealth);
}

// Jumps and double jumps at the bay's walls, at three frame rates: the body stays in the
// bay, over its floor and under its ceiling.
TEST_F(LootBay, JumpsAtItsWallsStayInside) {
    for (float fps : {30.f, 60.f, 120.f}) {
        for (float heading : {0.f, 90.f, -90.f}) {
            SCOPED_TRACE(std::to_string(int(fps)) + " fps facing " + std::to_string(int(heading)));
            startIn("Training");
            ASSERT_TRUE(route({{2.8f, 22.f}, {2.8f, 24.2f}}));
            ASSERT_TRUE(aimAt("Loot bay/Bay door hinge/Bay door"));
            press(Key::E);
            tw.advance(1.5f, dt);
            ASSERT_TRUE(route({{2.8f, 27.f}, {0.f, 41.f}}));
            ASSERT_TRUE(face(heading));
            float step = 1.f / fps;
            key(Key::W, true);
            for (int i = 0; i < 3; ++i) {
                key(Key::Space, true);
                tw.advance(0.1f, step);
                key(Key::Space, false);
                tw.advance(0.35f, step);
                key(Key::Space, true);
                tw.advance(0.1f, step);
                key(Key::Space, false);
                tw.advance(0.8f, step);
            }
            key(Key::W, false);
            tw.advance(1.f, step);
            Vector3 p = body->position();
            EXPECT_GT(p.x, -4.5f);
            EXPECT_LT(p.x, 4.5f);
            EXPECT_GT(p.z, 26.f);
            EXPECT_LT(p.z, 46.f);
            EXPECT_GT(p.y, 0.5f) << "on the floor";
            EXPECT_LT(p.y, 3.5f) << "under the ceiling";
        }
    }
}

}  // namespace
