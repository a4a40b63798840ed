// The player's own view closes in when the player is hurt, in every level: the vignette on
// the Player template's camera. Level1's creatures are played in WestWingTest; here the day
// shift's steam leak, walked into on the way to the keypad door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/PostEffects.h"
#include "tests/e2e/PlayerWalk.h"

using namespace engine;

namespace {

class HurtVignette : public e2e::PlayerWalk {};

TEST_F(HurtVignette, TheSteamLeakFlaresTheViewAndItRelaxes) {
    ASSERT_NO_FATAL_FAILURE(startIn("Level0"));
    auto* view = Camera::main()->sceneObject().getComponent<PostEffects>();
    ASSERT_NE(view, nullptr) << "the player's camera carries the vignette";
    auto* stats = tw.world().findWithTag("Player")->getComponent<holvane::PlayerStats>();
    const float rest = view->effectiveVignetteIntensity();
    const float full = stats->health;
    tw.advance(8.5f, dt);  // the lift doors open
    float peak = rest;
    // Out of the lift and along the corridor's right side, past the leak.
    ASSERT_TRUE(walkTo(0, -6.5f));
    ASSERT_TRUE(face(bearing(0.8f, 0.5f)));
    key(Key::W, true);
    for (float t = 0; t < 3 && flat().y < 0.3f; t += dt) {
        steer(bearing(0.8f, 0.5f), 3);
        peak = std::max(peak, view->effectiveVignetteIntensity());
    }
    key(Key::W, false);
    lift();
    EXPECT_LT(stats->health, full) << "the steam burns";
    EXPECT_GT(peak, rest + 0.5f) << "and the view closes in";
    tw.advance(1.5f, dt);
    EXPECT_NEAR(view->effectiveVignetteIntensity(), rest, 1e-4f) << "then opens out again";
}

}  // namespace
