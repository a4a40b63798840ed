#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Toggle.h"
#include "game/shell/GameSettingsManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;

// On by default, switched by the panel's toggle or by name, applied at once, kept across
// a restart; a stored value that is neither 0 nor 1 reads as the default.
TEST(SmoothMotionSetting, DefaultsOnAppliesAtOnceAndSurvivesARestart) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Smooth", "id": "smooth", "components": [{"type": "Toggle", "isOn": false}]},
        {"name": "Manager", "components": [{"type": "GameSettingsManager", "smoothMotionToggle": {"ref": "smooth"}}]}]})"));
    auto* m = tw.get<GameSettingsManager>("Manager");
    auto* toggle = tw.get<Toggle>("Smooth");
    EXPECT_TRUE(physics::smoothMotion());
    EXPECT_TRUE(toggle->isOn) << "the panel shows the stored choice";

    toggle->setIsOn(false);  // the player switches it off
    EXPECT_FALSE(physics::smoothMotion()) << "applied at once";
    EXPECT_EQ(m->smoothMotion, 0);

    // A restart: the store reopened from disk, the settings loaded at start.
    openPreferenceStores(tw.dataDir());
    EXPECT_EQ(prefs().getInt("SmoothMotion", -1), 0) << "saved when changed";
    physics::setSmoothMotion(true);
    m->LoadSettings();
    EXPECT_FALSE(physics::smoothMotion());
    EXPECT_FALSE(toggle->isOn);

    EXPECT_TRUE(reflection::callOp(*m, "SetSmoothMotion", Arg(true)));
    EXPECT_TRUE(physics::smoothMotion());
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(prefs().getInt("SmoothMotion", -1), 1);

    prefs().setInt("SmoothMotion", 7);
    physics::setSmoothMotion(false);
    m->LoadSettings();
    EXPECT_TRUE(physics::smoothMotion()) << "an unknown stored value is the default";
}
