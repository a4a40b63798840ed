// The loot bay's runner script (tests/e2e/LootBay.script.json) as --script plays it: keys
// only, into the bay through its door, at 30, 60 and 120 frames a second.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Application.h"
#include "engine/scene/Script.h"
#include "game/interaction/CoinManager.h"
#include "game/interaction/DoorInteractable.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStats.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

// Each frame rate gets its own world and a script read afresh, so no pass starts from where
// another left the door or the player.
TEST(LootBayScript, TheKeysOpenTheDoorAndWalkIn) {
    for (float step : {0.0333f, 0.0167f, 0.0083f}) {
        SCOPED_TRACE(step);
        // These settings are static and outlive the world, so they are put back before the level
        // loads; otherwise one pass, or an earlier test, could leak into the next.
        InputManager::resetClassValues();
        UIEvents::clearAll();
        VirtualInput::reset();
        PlayerStats::Controllable = true;
        Screen::setResolution(1280, 720, false);
        test::TestWorld tw;
        ASSERT_TRUE(tw.loadScene("Training"));
        Script script;
        std::string error;
        ASSERT_TRUE(script.load(std::filesystem::path(NIGHTLAB_SOURCE_DIR) / "tests/e2e/LootBay.script.json", error)) << error;
        World& w = tw.world();
        auto* door = w.find("Loot bay/Bay door hinge/Bay door")->getComponent<DoorInteractable>();
        Transform& body = w.findWithTag("Player")->transform();
        double t = 0;
        std::uint64_t frame = 0;
        // Runs up to an absolute script time, carrying on from the last call since t and frame
        // persist. Input is applied before the step that uses it. At 0.0333 s a frame, runTo(7.5)
        // takes 226 steps and stops near 7.526.
        auto runTo = [&](double until) {
            // The tolerance keeps rounding in the summed t from adding an extra frame.
            while (t < until - 1e-6) {
                script.apply(w, t, frame++);
                tw.step(step);
                t += step;
            }
        };
        runTo(7.5);
        // A lower bound, as the stopping point shifts slightly with the frame length.
        EXPECT_GT(body.position().z, 23.f) << "at the door";
        runTo(8.9);
        EXPECT_TRUE(door->isOpened);
        runTo(11.5);
        EXPECT_GT(body.position().z, 29.f) << "inside the bay";
        auto* coins = w.find("Loot managers")->getComponent<holvane::CoinManager>();
        EXPECT_GE(coins->coins, 10) << "through the first coins";
    }
}
