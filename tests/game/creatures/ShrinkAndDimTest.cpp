/*
 * Builds one scene in which a lamp shrinks and dims until it is removed, next to two objects that
 * lack a point light, and compares the two outcomes.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/creatures/ShrinkAndDim.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

TEST(ShrinkAndDim, HalfwayAtHalfTimeGoneAtTheEndAndNeedsAPointLight) {
    test::TestWorld w;
    ASSERT_TRUE(w.build(R"({"objects": [
        {"name": "Bulb", "scale": [2, 2, 2], "components": [{"type": "Light", "intensity": 4, "range": 10},
                                                            {"type": "ShrinkAndDim", "timeToDestroy": 5}]},
        {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional"}, {"type": "ShrinkAndDim"}]},
        {"name": "Bare", "components": [{"type": "ShrinkAndDim"}]}]})"));
    w.step();
    w.get<ShrinkAndDim>("Bulb")->ShrinkTheObject();
    // Half of the 5 s has run, so each value should be halved: scale 2 to 1, intensity 4 to 2,
    // range 10 to 5.
    w.advance(2.5f, 0.02f);
    auto* light = w.get<Light>("Bulb");
    EXPECT_NEAR(w.find("Bulb")->transform().localScale().x, 1.f, 0.03f);
    EXPECT_NEAR(light->intensity, 2.f, 0.05f);
    EXPECT_NEAR(light->range, 5.f, 0.1f);
    // Together 5.1 s, just past the 5 s life.
    w.advance(2.6f, 0.02f);
    EXPECT_FALSE(w.find("Bulb"));
    // One line from Sun, whose light is directional, and one from Bare, which has no light.
    EXPECT_EQ(w.log().count("ShrinkAndDim needs a point light on the same scene object"), 2);
    EXPECT_FALSE(w.get<ShrinkAndDim>("Sun")->enabled());
    w.get<ShrinkAndDim>("Bare")->ShrinkTheObject();
    w.advance(6.f);
    EXPECT_TRUE(w.find("Bare")) << "a misconfigured one does nothing";
}
