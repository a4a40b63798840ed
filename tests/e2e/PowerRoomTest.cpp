// The power room played by input alone (tests/e2e/HandPlay.h plays it), in its own small
// test scene and where Level0 puts it.
#include <gtest/gtest.h>

#include <cmath>


#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/anim/Animator.h"
#include "game/handling/CablePuzzle.h"
#include "game/handling/Connector.h"
#include "game/handling/HandPlayerSwap.h"
#include "game/handling/PlayerController.h"
#include "game/handling/PlayerInteractions.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "tests/e2e/HandPlay.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class PowerRoom : public ::testing::TestWithParam<float>, public e2e::HandPlay {
protected:
    test::TestWorld world;
    PowerRoom() : e2e::HandPlay(world, GetParam()) {}

    void SetUp() override {
        holvane::InputManager::resetClassValues();
        holvane::UIEvents::clearAll();
        holvane::PlayerStats::Controllable = true;
        Screen::setResolution(1280, 720, false);
        ASSERT_TRUE(tw.loadScene("PowerRoomTest"));
        tw.advance(0.3f, kDt);
    }
    void TearDown() override {
        holvane::InputManager::resetClassValues();
        holvane::UIEvents::clearAll();
    }
};

TEST_P(PowerRoom, WalkInCarryTheCrateAsidePlugThreeCablesAndTheLightsComeOn) { playPuzzle(); }

// The same on a phone: the stick, a finger dragged to look, taps.
TEST_P(PowerRoom, TheSameByTouch) {
    touch = true;
    playPuzzle();
}

// The same with a gamepad: the left stick walks, the right one looks, the right trigger picks up.
TEST_P(PowerRoom, TheSameWithAGamepad) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAdded;
    feed(e);
    pad = true;
    playPuzzle();
}

// Walking back out through the entrance gives the kit player back, holding nothing.
TEST_P(PowerRoom, WalkingOutGivesTheKitPlayerBack) {
    SceneObject* kit = any("Player");
    auto* swap = comp<HandPlayerSwap>("Power room/Hand swap");
    key(Key::W, true);
    for (float t = 0; t < 6 && !swap->handActive(); t += kDt) tw.step(kDt);
    key(Key::W, false);
    ASSERT_TRUE(swap->handActive());
    attachHand(*swap);
    tw.advance(0.5f, kDt);
    // Pick up the small crate on the way out.
    SceneObject* crate = any("Power room/Crate small");
    ASSERT_TRUE(walkTo(1.9f, 1.4f));
    ASSERT_TRUE(lookAt(crate->transform().position()));
    tw.step(kDt);
    click();
    ASSERT_TRUE(pi->HeldObject);
    bool out = false;
    for (float t = 0; t < 8 && !out; t += kDt) {
        walkTo(0, 0.6f, kDt * 2);
        out = std::fabs(flat().x) < 0.5f && flat().y < 0.8f;
    }
    ASSERT_TRUE(out);
    key(Key::W, true);
    for (float t = 0; t < 4 && !kit->activeSelf(); t += kDt) {
        lookAt(Vector3(0, eye().y, -3), 0.001f, 20);
        tw.step(kDt);
    }
    key(Key::W, false);
    EXPECT_TRUE(kit->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(pi->HeldObject) << "what was carried is let go";
    EXPECT_FALSE(crate->getComponent<Liftable>()->IsLift);
    EXPECT_LT(any("Player/Player")->transform().position().z, 0.6f) << "where the hand body left";
    // The kit player looks the way the hand body walked; turned round and not finished, walking
    // in again swaps again.
    float kitYaw = any("Player")->getComponentInChildren<holvane::PlayerMovement>()->playerCam->localEulerAngles().y;
    EXPECT_LT(std::fabs(mathf::deltaAngle(kitYaw, 180)), 25);
    key(Key::S, true);
    for (float t = 0; t < 4 && !swap->handActive(); t += kDt) tw.step(kDt);
    key(Key::S, false);
    EXPECT_TRUE(swap->handActive());
}

// The room in Level0: built where the level puts it, closed, and its swap wired to the
// level's own kit player and fade.
TEST(PowerRoomInLevel0, StandsWiredToTheLevelsPlayer) {
    test::TestWorld tw;
    Screen::setResolution(1280, 720, false);
    ASSERT_TRUE(tw.loadScene("Level0"));
    tw.advance(0.2f, 0.02f);
    auto* swap = tw.world().findObjectOfType<HandPlayerSwap>();
    ASSERT_TRUE(swap);
    Transform* room = swap->transform().parent();
    ASSERT_TRUE(room);
    EXPECT_LT((room->position() - Vector3(11, 0, 7)).magnitude(), 1e-4f);
    SceneObject* kit = tw.world().findWithTag("Player");
    ASSERT_TRUE(kit);
    EXPECT_TRUE(kit->transform().isChildOf(swap->kitPlayer->transform()));
    EXPECT_EQ(swap->kitBody.get(), &kit->transform()) << "the moving body";
    EXPECT_TRUE(swap->ani) << "the level's fade";
    ASSERT_TRUE(swap->handPlayer);
    EXPECT_FALSE(swap->handPlayer->activeSelf());
    // Closed above: a ray up from anywhere inside meets the ceiling.
    for (Vector3 p : {Vector3(8, 1, 8), Vector3(11, 1, 11), Vector3(14, 1, 14)})
        EXPECT_TRUE(physics::raycast(p, Vector3::up(), 4)) << p.x << ", " << p.z;
    EXPECT_EQ(tw.world().findObjectOfType<CablePuzzle>()->sockets.size(), 3u);
}

// 30, 60 and 120 frames a second.
INSTANTIATE_TEST_SUITE_P(FrameRates, PowerRoom, ::testing::Values(0.0333f, 0.0167f, 0.0083f));

}  // namespace
