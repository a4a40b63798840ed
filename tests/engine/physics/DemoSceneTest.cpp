#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace engine;

// The shipped physics demo: crates slide down a ramp through a sensor, a pendulum on a
// spring swings through a trigger at the bottom of its arc.
TEST(PhysicsDemoScene, LogsTheCratesAndThePendulum) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("PhysicsDemo"));
    tw.advance(4.f, 1.f / 60.f);
    for (const char* line : {"Crates/Crate 1 contact enter Ramp", "Ramp sensor trigger enter Crates/Crate 1",
                             "Ramp sensor trigger exit Crates/Crate 1", "Ramp sensor trigger exit Crates/Crate 3",
                             "Low point trigger enter Bob", "Low point trigger exit Bob"})
        EXPECT_TRUE(tw.log().contains(line)) << line;
    EXPECT_GE(tw.log().count("Low point trigger enter Bob"), 2) << "it keeps swinging";
    EXPECT_EQ(tw.log().count("error"), 0);
}
