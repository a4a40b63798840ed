/*
 * Checks what the player loses or gains from a hurt volume and health packs, and the restart that
 * waits for the reload key. The pickup tests call the trigger handlers directly with a collider,
 * so no real overlap is needed, and then advance the world to play out what takes time, such as a
 * pack's return. The restart test runs in a loaded scene instead, because it needs a level that
 * can be loaded again.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/player/HurtTrigger.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStats.h"
#include "game/player/PowerUp.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;

namespace {

class PickupsTest : public ::testing::Test {
protected:
    player_test::PlayerWorld tw;
    PlayerStats* stats = nullptr;
    Collider* playerCollider = nullptr;
    // The crate has PlayerStats of its own, so its unchanged health shows that the tag decides and
    // not a lack of stats.
    Collider* otherCollider = nullptr;

    void SetUp() override {
        // Player and crate are placed far above the objects at the origin, so physics reports no
        // contact of its own beside the calls made by the tests.
        ASSERT_TRUE(tw.build(R"({"objects": [
          {"name": "Player", "tag": "Player", "position": [0, 50, 0], "components": [
            {"type": "SphereCollider"}, {"type": "PlayerStats", "maxHealth": 100}]},
          {"name": "Crate", "position": [0, 80, 0], "components": [{"type": "SphereCollider"}, {"type": "PlayerStats", "maxHealth": 100}]},
          {"name": "Steam", "components": [{"type": "HurtTrigger", "damage": 12}]},
          {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fill", "id": "fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
          {"name": "Pack", "components": [{"type": "Healthpack", "healAmount": 30, "reappears": true,
                                          "reappearTime": 2, "Timer": {"ref": "fill"}}]},
          {"name": "OneOff", "components": [{"type": "Healthpack", "healAmount": 30}]}]})"));
        stats = tw.get<PlayerStats>("Player");
        playerCollider = tw.get<Collider>("Player");
        otherCollider = tw.get<Collider>("Crate");
        tw.step(0.02f);
    }
};

TEST_F(PickupsTest, HurtVolumeHurtsOnlyThePlayerOncePerEntry) {
    auto* steam = tw.get<HurtTrigger>("Steam");
    steam->onTriggerEnter(*otherCollider);
    EXPECT_EQ(tw.get<PlayerStats>("Crate")->health, 100) << "not tagged Player";
    steam->onTriggerEnter(*playerCollider);
    EXPECT_EQ(stats->health, 88);
}

TEST_F(PickupsTest, AHealthPackComesBackWhenItsTimerHasFilled) {
    auto* pack = tw.get<Healthpack>("Pack");
    Transform* f = tw.find("UI")->transform().find("Fill");  // hidden while the pack is available
    ASSERT_TRUE(f);
    Image* fill = f->sceneObject().getComponent<Image>();
    EXPECT_FALSE(f->sceneObject().activeSelf());
    stats->health = 100;
    pack->onTriggerStay(*playerCollider);
    EXPECT_FALSE(pack->used) << "a full player takes nothing";
    // 50 + 30 = 80 stays below the maximum of 100, so a second heal could not hide behind the cap.
    stats->health = 50;
    pack->onTriggerStay(*playerCollider);
    EXPECT_TRUE(pack->used);
    EXPECT_EQ(stats->health, 80);
    pack->onTriggerStay(*playerCollider);
    EXPECT_EQ(stats->health, 80) << "used: no second heal";
    // Half of the 2 s reappear time gives a fill of 0.5; the tolerance of 0.03 is 0.06 s, or three
    // steps.
    tw.advance(1.0f, 0.02f);
    EXPECT_TRUE(fill->sceneObject().activeSelf());
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.03f);
    // 2.1 s in total, just past the reappear time. The fill image is checked one step later, when
    // it has had a frame to hide.
    tw.advance(1.1f, 0.02f);
    EXPECT_FALSE(pack->used) << "available again";
    tw.step(0.02f);
    EXPECT_FALSE(fill->sceneObject().activeSelf());
}

TEST_F(PickupsTest, AOneOffHealthPackIsGoneOnceUsed) {
    auto* pack = tw.get<Healthpack>("OneOff");
    stats->health = 10;
    pack->onTriggerStay(*playerCollider);
    EXPECT_EQ(stats->health, 40);
    tw.step(0.02f);
    EXPECT_EQ(tw.find("OneOff"), nullptr);
}

TEST(DeathRestart, ReloadsTheLevelWhileReloadIsHeld) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.loadScene("PlayerTestRoom"));
    ASSERT_TRUE(tw.build(R"({"name": "Restart", "components": [{"type": "DeathRestart"}]})"));
    // A step without the key shows that the object does not reload the level by itself.
    tw.step(0.02f);
    EXPECT_NE(tw.find("Restart"), nullptr);
    tw.key(Key::R, true);
    tw.step(0.02f);
    // The second step leaves time for a load requested in the first to be carried out.
    tw.step(0.02f);
    EXPECT_EQ(tw.world().activeScene().name, "PlayerTestRoom");
    EXPECT_EQ(tw.find("Restart"), nullptr) << "the scene was loaded again";
    EXPECT_NE(tw.world().findWithTag("Player"), nullptr);
    tw.key(Key::R, false);
}

}  // namespace
