// The interaction prompt met in play: the player walks up to the range's supply locker,
// sees the prompt, holds the interact key until the hold bar fills, and the door swings
// open towards them.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/DoorInteractable.h"
#include "game/interaction/InteractManager.h"
#include "game/interaction/UIController.h"
#include "tests/e2e/PlayerWalk.h"

using namespace engine;

namespace {

class InteractionPrompt : public e2e::PlayerWalk {};

TEST_F(InteractionPrompt, TheRangeLockerOpensThroughAHeldPrompt) {
    for (float dt : {0.0333f, 0.0167f, 0.0083f}) {
        SCOPED_TRACE(dt);
        startIn("Training");
        auto* hud = holvane::UIController::instance.get();
        ASSERT_TRUE(hud);
        auto* door = tw.get<holvane::DoorInteractable>("Range/Supply locker/Hinge/Door");
        ASSERT_TRUE(door);
        EXPECT_FALSE(hud->interactUI->activeSelf());
        ASSERT_TRUE(walkTo(2.9f, 2.5f));
        ASSERT_TRUE(face(90));
        tw.advance(0.1f, dt);
        ASSERT_TRUE(hud->interactUI->activeInHierarchy()) << "the prompt shows in front of the locker";
        EXPECT_EQ(hud->interactText->text, "Hold to open the supply locker");
        // A short press does nothing; the hold bar shows while the key is down.
        auto* im = tw.world().findWithTag("Player")->getComponent<holvane::InteractManager>();
        float hold = im->progressRequiredToInteract;
        ASSERT_GT(hold, 0.1f);
        key(Key::E, true);
        tw.advance(hold * 0.5f, dt);
        EXPECT_TRUE(hud->interactUIProgressDisplay->sceneObject().activeInHierarchy());
        EXPECT_GT(hud->interactUIProgressDisplay->fillAmount, 0.3f);
        key(Key::E, false);
        tw.advance(0.1f, dt);
        EXPECT_FALSE(door->isOpened);
        EXPECT_FALSE(hud->interactUIProgressDisplay->sceneObject().activeInHierarchy());
        // Held long enough, it opens; the door swings out into the room.
        key(Key::E, true);
        tw.advance(hold + 0.1f, dt);
        key(Key::E, false);
        EXPECT_TRUE(door->isOpened);
        tw.advance(1.5f, dt);
        Vector3 at = door->transform().position();
        EXPECT_LT(at.x, 3.5f) << "it swings towards the player, not into the wall";
        // Turned to the open door, the prompt offers to close it.
        ASSERT_TRUE(face(bearing(at.x, at.z)));
        tw.advance(0.1f, dt);
        ASSERT_TRUE(hud->interactUI->activeInHierarchy());
        EXPECT_EQ(hud->interactText->text, "Hold to close the supply locker");
        TearDown();
    }
}

}  // namespace
