/*
 * Plays the shipped intro against a one-object Level0, on a clock advanced by hand in steps of
 * 0.02 s. The title is due at 1 s and the change of scene at 23 s, unless Escape comes first.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using shelltest::activeScene;
using shelltest::shown;

namespace {
class IntroScene : public ::testing::Test {
protected:
    void SetUp() override {
        assets.shipped("Intro");
        assets.scene("Level0", R"({"name": "Room"})");
        tw = std::make_unique<test::TestWorld>();
        ASSERT_TRUE(tw->loadScene("Intro"));
    }
    shelltest::ScratchAssets assets;
    std::unique_ptr<test::TestWorld> tw;
};
}  // namespace

TEST_F(IntroScene, TitleAfterOneSecondAndTheDayShiftAfterTwentyThree) {
    tw->advance(0.9f, 0.02f);
    EXPECT_FALSE(shown(tw->world(), "Intro UI/Titel"));
    tw->advance(0.2f, 0.02f);
    EXPECT_TRUE(shown(tw->world(), "Intro UI/Titel"));
    // 0.9 + 0.2 + 21.8 makes 22.9 s, just short of the change; the next 0.2 s passes 23.
    tw->advance(21.8f, 0.02f);
    EXPECT_EQ(activeScene(tw->world()), "Intro");
    tw->advance(0.2f, 0.02f);
    EXPECT_EQ(activeScene(tw->world()), "Level0");
}

TEST_F(IntroScene, EscapeSkipsAtOnce) {
    // At 2 s the timed change is still 21 s away, so the key must be what causes it.
    tw->advance(2, 0.02f);
    InputSystem::of(tw->world()).tapKey(Key::Escape);
    tw->step(0.02f);
    EXPECT_EQ(activeScene(tw->world()), "Level0");
}
