/*
 * Follows objects and scenes through scene changes: a keeper object that lives across levels,
 * timed routines, and the buttons and triggers that ask for a scene by name. A request made by a
 * running game is carried out on a later step, so the tests step the world before they look at the
 * active scene. Timed behaviour is checked shortly before and shortly after its moment. The
 * keeper's instance is static, so it must be cleared when the keeper dies, or the next level's
 * copy would not take its place.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/shell/Credits.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/SceneTriggerManager.h"
#include "game/shell/StartScript.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using shelltest::activeScene;

namespace {
// A level with a persistent keeper, the menu, and a second level with its own keeper.
void writeKeeperScenes(shelltest::ScratchAssets& a) {
    // Both levels bring a Keeper, and the room tells which level is loaded. The menu brings none,
    // so a Keeper found there can only be one that was carried in.
    a.scene("Level0", R"({"name": "Keeper", "components": [{"type": "DontDestroy"}]}, {"name": "Room0"})");
    a.scene("Level1", R"({"name": "Keeper", "components": [{"type": "DontDestroy"}]}, {"name": "Room1"})");
    a.scene("MainMenu", R"({"name": "Menu"})");
}
}  // namespace

TEST(DontDestroy, SurvivesLevelLoadsAndDiesInTheMainMenu) {
    shelltest::ScratchAssets assets;
    writeKeeperScenes(assets);
    test::TestWorld tw;
    World& w = tw.world();

    ASSERT_TRUE(tw.loadScene("Level0"));
    DontDestroy* first = DontDestroy::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject().scene(), 0) << "kept across loads";

    // The next level brings its own copy, which gives way to the first one.
    w.loadScene("Level1");
    // Two frames leave room for the load and for the removal of the second copy after it.
    tw.step();
    tw.step();
    EXPECT_EQ(activeScene(w), "Level1");
    EXPECT_EQ(DontDestroy::instance.get(), first);
    // The pointer above shows that the first keeper is still the instance; the count shows that
    // the copy is really gone and not just ignored.
    EXPECT_EQ(w.findObjectsOfType<DontDestroy>().size(), 1u);
    EXPECT_NE(tw.find("Room1"), nullptr);

    // Back in the menu the keeper goes; no handler of a destroyed copy is left behind.
    w.loadScene("MainMenu");
    tw.step();
    tw.step();
    EXPECT_FALSE(DontDestroy::instance);
    EXPECT_EQ(tw.find("Keeper"), nullptr);
    // The keeper listens for scene loads. A handler left here would be called for a destroyed
    // component on the next load.
    EXPECT_TRUE(w.sceneLoaded.empty());

    // A level loaded afterwards brings a new one.
    w.loadScene("Level1");
    tw.step();
    ASSERT_TRUE(DontDestroy::instance);
    EXPECT_NE(tw.find("Keeper"), nullptr);
    // Exactly one handler: the new keeper has subscribed once and its predecessors have left
    // nothing.
    EXPECT_EQ(w.sceneLoaded.size(), 1u);
}

// Here the keeper is created by the menu's own load instead of being carried into it. It has to go
// all the same, or it would live on into the next level and displace the copy there.
TEST(DontDestroy, OneInTheMainMenuItselfDoesNotSurviveIt) {
    shelltest::ScratchAssets assets;
    assets.scene("MainMenu", R"({"name": "Keeper", "components": [{"type": "DontDestroy"}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("MainMenu"));
    tw.step();
    EXPECT_FALSE(DontDestroy::instance);
    EXPECT_EQ(tw.find("Keeper"), nullptr);
}

TEST(Credits, ReturnsToTheMainMenuAfterThreeAndAHalfSeconds) {
    shelltest::ScratchAssets assets;
    assets.scene("Credits", R"({"name": "Roll", "components": [{"type": "Credits"}]})");
    assets.scene("MainMenu", R"({"name": "Menu"})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Credits"));
    // The window is narrow: 3.46 s is two frames before the 3.5 s mark and 3.54 s two frames after
    // it.
    tw.advance(3.46f, 0.02f);
    EXPECT_EQ(activeScene(tw.world()), "Credits");
    tw.advance(0.08f, 0.02f);
    EXPECT_EQ(activeScene(tw.world()), "MainMenu");
}

TEST(StartScript, OpensTheElevatorAfterEightSecondsAndRemovesItself) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Elevator", "components": [{"type": "StartScript", "Door4": {"ref": "door"}, "Scientist": {"ref": "sci"}}]},
        {"name": "Door4", "id": "door", "active": false},
        {"name": "Scientist", "id": "sci", "active": false}]})"));
    tw.get<StartScript>("Elevator")->StartElevator();
    tw.advance(7.9f, 0.02f);
    EXPECT_NE(tw.find("Elevator"), nullptr);
    // tw.find() passes over inactive objects, so null means hidden here, not absent.
    EXPECT_EQ(tw.find("Door4"), nullptr) << "still hidden";
    tw.advance(0.2f, 0.02f);
    EXPECT_NE(tw.find("Door4"), nullptr);
    EXPECT_NE(tw.find("Scientist"), nullptr);
    // The routine runs on the object it removes, so both references have to be switched on before
    // this last step.
    EXPECT_EQ(tw.find("Elevator"), nullptr);
}

// Door4 comes first in the routine. Without it the routine ends there: the scientist stays hidden
// and the elevator object is not removed.
TEST(StartScript, StopsAtAMissingReference) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Elevator", "components": [{"type": "StartScript", "Scientist": {"ref": "sci"}}]},
        {"name": "Scientist", "id": "sci", "active": false}]})"));
    tw.get<StartScript>("Elevator")->StartElevator();
    tw.advance(9, 0.02f);
    EXPECT_TRUE(tw.log().contains("Door4 is not set"));
    EXPECT_EQ(tw.find("Scientist"), nullptr);
    EXPECT_NE(tw.find("Elevator"), nullptr);
}

TEST(SceneFlow, ButtonsLoadTheirScenesByName) {
    shelltest::ScratchAssets assets;
    assets.scene("Level1", R"({"name": "Room1"})");
    assets.scene("Training", R"({"name": "Range"})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Buttons", "components": [{"type": "NextLevel"}, {"type": "LoadExamples"}]})"));
    SceneObject* buttons = tw.find("Buttons");
    // The scene name travels as the message's argument, so one component can serve many buttons.
    buttons->sendMessage("LoadExample", std::string("Training"));
    tw.step();
    EXPECT_EQ(activeScene(tw.world()), "Training");

    ASSERT_TRUE(tw.build(R"({"name": "Buttons", "components": [{"type": "NextLevel"}]})"));
    // Neither the JSON nor the message names a scene this time: NextLevel itself asks for Level1.
    tw.find("Buttons")->sendMessage("OnButtonPress");
    tw.step();
    EXPECT_EQ(activeScene(tw.world()), "Level1");
}

// No positions are given, so the crate, the player and the trigger box share one place, and
// switching a body on there counts as entering. Gravity is off so that neither falls out. Apart
// from its name, the player differs from the crate only by its tag.
TEST(SceneTrigger, OnlyThePlayerEnteringChangesTheScene) {
    shelltest::ScratchAssets assets;
    assets.scene("Level1", R"({"name": "Room1"})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Door", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
            {"type": "SceneTriggerManager", "nextSceneName": "Level1"}]},
        {"name": "Crate", "active": false, "components": [{"type": "Rigidbody", "useGravity": false},
            {"type": "SphereCollider", "radius": 0.3}]},
        {"name": "Player", "tag": "Player", "active": false, "components": [{"type": "Rigidbody", "useGravity": false},
            {"type": "SphereCollider", "radius": 0.3}]}]})"));
    // Walks all objects because a search by name would miss the inactive ones.
    auto activate = [&](const char* name) {
        for (auto& o : tw.world().objects())
            if (o->name() == name) o->setActive(true);
    };
    activate("Crate");
    tw.advance(0.2f, 0.02f);
    EXPECT_NE(activeScene(tw.world()), "Level1") << "a crate is not the player";
    activate("Player");
    tw.advance(0.1f, 0.02f);
    EXPECT_EQ(activeScene(tw.world()), "Level1");
}

TEST(SceneTrigger, AnUnsetSceneNameWarnsAndStays) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Door", "components": [{"type": "SceneTriggerManager"}]})"));
    tw.get<SceneTriggerManager>("Door")->ChangeScene();
    tw.step();
    EXPECT_TRUE(tw.log().contains("Next scene name is not set in the SceneChangeTrigger component."));
    // A request would only be carried out on a later step, so the pending flag is checked besides
    // the active scene.
    EXPECT_FALSE(tw.world().sceneLoadPending());
    EXPECT_EQ(activeScene(tw.world()), "");
}
