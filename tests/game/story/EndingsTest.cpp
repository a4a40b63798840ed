/*
 * Plays the six endings and checks when each shows its text, records itself in the preference
 * store and loads the credits. The fixture writes a level and a credits scene into a scratch
 * assets folder and opens a fresh world; a test then starts an ending by number and advances the
 * clock to just before and just after an expected moment. Tests outside the fixture build smaller
 * scenes for the menu that reads those records, for the alien's approach, and for the specimen jar
 * that decides which endings stay open.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/story/AlienEnding.h"
#include "game/story/AlienEndingTrigger.h"
#include "game/story/Caught.h"
#include "game/story/EndingsContoller.h"
#include "game/story/EscapeEnding.h"
#include "game/story/FiredEnding.h"
#include "game/story/GoHomeEnding.h"
#include "game/story/ObjectLookAnimation.h"
#include "game/story/ShotEnding.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using shelltest::activeScene;
using shelltest::shown;

namespace {
// One level with every ending, each with its text; Caught's volume waits for a body.
const char* kLevel = R"({"objects": [
    {"name": "Endings", "components": [
        {"type": "GoHomeEnding", "GoHomeEndingText": {"ref": "t1"}},
        {"type": "FiredEnding", "FiredEndingText": {"ref": "t3"}},
        {"type": "ShotEnding", "ShotEndingText": {"ref": "t4"}, "Factory": {"ref": "factory"},
            "Hallway": {"ref": "hallway"}, "Hazmat": {"ref": "hazmat"}},
        {"type": "EscapeEnding", "EscapeEndingText": {"ref": "t5"}, "WhiteFade": {"ref": "fade"},
            "Hallway": {"ref": "hallway"}, "objectsToDeactivate": [{"ref": "factory"}, null]},
        {"type": "AlienEndingTrigger", "MutateEndingText": {"ref": "t6"}, "FlickerLight": {"ref": "flicker"}}]},
    {"name": "Lair", "position": [0, 0, 20], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "Caught", "objectToActivate": {"ref": "t2"}, "targetBody": {"ref": "crawler"},
            "OtherEndings": {"ref": "others"}, "SCIFISOUND": {"ref": "scifi"}, "HelpMeSOUND": {"ref": "help"},
            "soundToFadeOut": {"ref": "ambience"}}]},
    {"name": "Crawler", "id": "crawler", "active": false, "position": [0, 0, 20], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]},
    {"name": "Ambience", "id": "ambience", "components": [{"type": "AudioSource", "volume": 0.8, "loop": true}]},
    {"name": "SciFi", "id": "scifi", "active": false},
    {"name": "HelpMe", "id": "help", "active": false},
    {"name": "Others", "id": "others", "children": [{"name": "Exit door"}]},
    {"name": "Factory", "id": "factory"},
    {"name": "Hallway", "id": "hallway", "active": false},
    {"name": "Hazmat", "id": "hazmat", "active": false},
    {"name": "Fade", "id": "fade", "active": false},
    {"name": "Flicker", "id": "flicker"},
    {"name": "T1", "id": "t1", "active": false}, {"name": "T2", "id": "t2", "active": false},
    {"name": "T3", "id": "t3", "active": false}, {"name": "T4", "id": "t4", "active": false},
    {"name": "T5", "id": "t5", "active": false}, {"name": "T6", "id": "t6", "active": false}]})";

// A level ready to play, with its first frame already run. Tests that go through several endings
// call SetUp again before each case, because an ending leaves the world in the credits scene and
// its record in the store.
class Endings : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene files have to be in place before loadScene reads Level1 and before an ending
        // asks for Credits.
        assets.scene("Level1", kLevel);
        assets.scene("Credits", R"({"name": "Roll"})");
        tw.reset();  // one world (and one pair of stores) at a time
        tw = std::make_unique<test::TestWorld>();
        ASSERT_TRUE(tw->loadScene("Level1"));
        tw->step(0.02f);
    }
    // Works only while Level1 is loaded and the Endings object is active, since the result of find
    // is used without a check. Once the credits have rolled, call SetUp first.
    SceneObject& endings() { return *tw->find("Endings"); }
    // Starts an ending by the number used in its preference key and in its text object, T1 to T6.
    // Five are direct calls; the second has to be set off by physics, so it begins when the
    // trigger notices the body and not at this call.
    void start(int ending) {
        switch (ending) {
            case 1: endings().getComponent<GoHomeEnding>()->GoHome(); break;
            case 2:  // the crawler enters the lair
                // find sees active objects only and the crawler starts inactive, so the whole
                // object list is searched. It already stands at the lair's centre, so switching it
                // on is enough to put it inside the trigger.
                for (auto& o : tw->world().objects())
                    if (o->name() == "Crawler") o->setActive(true);
                break;
            case 3: endings().getComponent<FiredEnding>()->Fired(); break;
            case 4: endings().getComponent<ShotEnding>()->Shot(); break;
            case 5: endings().getComponent<EscapeEnding>()->Escape(); break;
            case 6: endings().getComponent<AlienEndingTrigger>()->Mutate(); break;
        }
    }
    bool on(const char* path) { return shown(tw->world(), path); }
    // Declared before tw so that it is destroyed after it: the world is gone before the scratch
    // folder is removed and the real assets folder is set again.
    shelltest::ScratchAssets assets;
    std::unique_ptr<test::TestWorld> tw;
};
}  // namespace

TEST_F(Endings, EachRecordsItselfAndRollsTheCreditsOnTime) {
    struct Case {
        // Both times count from the start of the ending, so credits includes the wait for the
        // record. The gap between them is 10 s for endings one to five and 13 s for the sixth.
        int ending;
        float record, credits;
    };
    // Seconds from the start call.
    const Case cases[] = {{1, 8, 18}, {2, 5, 15}, {3, 9, 19}, {4, 11.8f, 21.8f}, {5, 5, 15}, {6, 3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ending " + std::to_string(c.ending));
        SetUp();
        const std::string text = "T" + std::to_string(c.ending);
        start(c.ending);
        // The steps land 0.1 s either side of both moments. For ending 4 that is 11.7 and 11.9 s
        // around the record at 11.8 s, then 9.8 s more to 21.7 s and a last step to 21.9 s, around
        // the credits at 21.8 s.
        tw->advance(c.record - 0.1f, 0.02f);
        EXPECT_FALSE(prefs().hasKey(EndingsContoller::key(c.ending)));
        EXPECT_FALSE(on(text.c_str()));
        tw->advance(0.2f, 0.02f);
        EXPECT_EQ(prefs().getInt(EndingsContoller::key(c.ending), 0), 1);
        EXPECT_TRUE(on(text.c_str()));
        tw->advance(c.credits - c.record - 0.2f, 0.02f);
        EXPECT_EQ(activeScene(tw->world()), "Level1");
        tw->advance(0.2f, 0.02f);
        EXPECT_EQ(activeScene(tw->world()), "Credits");
        // Saved at once: the store on disk has it.
        openPreferenceStores(tw->dataDir());
        EXPECT_EQ(prefs().getInt(EndingsContoller::key(c.ending), 0), 1);
    }
}

TEST_F(Endings, ShotOpensTheHazmatRouteStepByStep) {
    start(4);
    tw->advance(3.1f, 0.02f);
    EXPECT_FALSE(on("Factory"));
    EXPECT_TRUE(on("Hallway"));
    EXPECT_FALSE(on("Hazmat"));
    // 9.1 s after the start.
    tw->advance(6, 0.02f);
    EXPECT_TRUE(on("Hazmat"));
    // This makes 11.7 s in all, just short of the 11.8 s at which the table above expects the
    // text.
    tw->advance(2.6f, 0.02f);
    EXPECT_FALSE(on("T4")) << "2.8 s, not 3, after the hazmat suit";
}

TEST_F(Endings, TheElevatorRideRecordsNothing) {
    endings().getComponent<EscapeEnding>()->ElevatorDown();
    tw->advance(2.9f, 0.02f);
    EXPECT_TRUE(on("Factory"));
    tw->advance(0.2f, 0.02f);
    // Factory stands in the component's objectsToDeactivate with a null entry after it, so the
    // ride also has to get past an empty slot.
    EXPECT_FALSE(on("Factory"));
    EXPECT_TRUE(on("Hallway"));
    // The real escape would roll the credits at 15 s; 23 s have passed by the end of this wait.
    tw->advance(20, 0.1f);
    EXPECT_EQ(activeScene(tw->world()), "Level1");
    for (int e = 1; e <= 6; ++e) EXPECT_FALSE(prefs().hasKey(EndingsContoller::key(e)));
}

// Two endings in one play: the one started first runs alone, the later start is ignored.
TEST_F(Endings, TheFirstEndingStartedClosesTheOthers) {
    // Across the six pairs each ending comes first once and later once.
    const std::pair<int, int> cases[] = {{1, 5}, {5, 2}, {2, 3}, {6, 4}, {4, 1}, {3, 6}};
    for (auto [first, later] : cases) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(later));
        SetUp();
        start(first);
        // One second is well before the earliest record, at 3 s, so the first ending is still
        // under way when the other is started.
        tw->advance(1, 0.02f);
        start(later);
        // Long enough for the slowest credits, at 21.8 s. A second ending that was not ignored
        // would also leave its record before the first one's credits replace the level: in the
        // pair 6 then 4 it would come at 1 + 11.8 = 12.8 s, ahead of the credits at 16 s.
        tw->advance(25, 0.02f);
        EXPECT_EQ(activeScene(tw->world()), "Credits");
        for (int e = 1; e <= 6; ++e)
            EXPECT_EQ(prefs().hasKey(EndingsContoller::key(e)), e == first) << "ending " << e;
    }
}

TEST_F(Endings, CaughtHoldsTheBodyRemovesTheOtherEndingsAndFadesTheAmbience) {
    auto* ambience = tw->get<AudioSource>("Ambience");
    // The source loops, so it cannot fall silent by reaching its end; when it stops, the fade has
    // stopped it.
    ambience->play();
    start(2);
    // Frames for the newly active body to be seen by the trigger and for the trigger to act.
    tw->step(0.02f);
    tw->step(0.02f);
    EXPECT_TRUE(tw->get<Rigidbody>("Crawler")->isKinematic);
    EXPECT_EQ(tw->find("Others"), nullptr);
    EXPECT_TRUE(on("SciFi"));
    EXPECT_TRUE(on("HelpMe"));
    tw->advance(1, 0.02f);
    // Half of the fade leaves 0.8 × 0.5 = 0.4. The tolerance takes in the frames already stepped,
    // as the volume drops by only 0.008 in a 0.02 s frame.
    EXPECT_NEAR(ambience->volume, 0.4f, 0.05f) << "linear over 2 s";
    tw->advance(1.2f, 0.02f);
    EXPECT_FALSE(ambience->isPlaying());
    EXPECT_FLOAT_EQ(ambience->volume, 0.8f) << "back to its start volume once stopped";
}

TEST_F(Endings, CaughtWithoutHoldingOnlyLetsTheBodyGo) {
    tw->get<Caught>("Lair")->makeKinematicOnEnter = false;
    // The body starts out held, so that letting it go is a change the test can see.
    for (auto& o : tw->world().objects())
        if (o->name() == "Crawler") o->getComponent<Rigidbody>()->isKinematic = true;
    start(2);
    // One second past the time at which the second ending would have rolled the credits.
    tw->advance(16, 0.05f);
    EXPECT_FALSE(tw->get<Rigidbody>("Crawler")->isKinematic);
    EXPECT_TRUE(on("Others"));
    EXPECT_FALSE(prefs().hasKey("Ending2Achieved"));
    EXPECT_EQ(activeScene(tw->world()), "Level1");
}

// With no volume to bring down, the source has to stop within the two frames instead of playing on
// for the 2 s of a fade.
TEST_F(Endings, ASilentAmbienceStopsAtOnce) {
    auto* ambience = tw->get<AudioSource>("Ambience");
    ambience->volume = 0;
    ambience->play();
    start(2);
    tw->step(0.02f);
    tw->step(0.02f);
    EXPECT_FALSE(ambience->isPlaying());
    EXPECT_EQ(ambience->volume, 0);
}

TEST(EndingsMenu, ShowsReachedEndingsAndClearsThem) {
    test::TestWorld tw;
    // The values go in after the TestWorld exists, because it brings its own stores, and before
    // the scene is built, so the menu finds them on its first frame.
    prefs().setInt("Ending2Achieved", 1);
    prefs().setInt("Ending5Achieved", 1);
    prefs().setInt("Ending6Achieved", 2);  // only 1 counts
    const char* menu = R"({"objects": [
        {"name": "Record", "components": [{"type": "EndingsContoller", "ending1Indicator": {"ref": "e1"},
            "ending2Indicator": {"ref": "e2"}, "ending3Indicator": {"ref": "e3"}, "ending4Indicator": {"ref": "e4"},
            "ending5Indicator": {"ref": "e5"}, "ending6Indicator": {"ref": "e6"}}]},
        {"name": "E1", "id": "e1", "active": false}, {"name": "E2", "id": "e2", "active": false},
        {"name": "E3", "id": "e3", "active": false}, {"name": "E4", "id": "e4", "active": false},
        {"name": "E5", "id": "e5", "active": false}, {"name": "E6", "id": "e6", "active": false}]})";
    ASSERT_TRUE(tw.build(menu));
    tw.step();
    // Indexed by e - 1. The sixth is false although its key exists, since the stored value is 2.
    const bool expected[] = {false, true, false, false, true, false};
    for (int e = 1; e <= 6; ++e) EXPECT_EQ(shown(tw.world(), ("E" + std::to_string(e)).c_str()), expected[e - 1]) << e;

    // The indicators go dark within the call, as no frame is run before the checks. The key that
    // held 2 is deleted along with the others.
    tw.get<EndingsContoller>("Record")->ClearEndings();
    for (int e = 1; e <= 6; ++e) {
        EXPECT_FALSE(shown(tw.world(), ("E" + std::to_string(e)).c_str()));
        EXPECT_FALSE(prefs().hasKey(EndingsContoller::key(e)));
    }
    EXPECT_TRUE(tw.log().contains("All endings cleared from the preference store."));
}

// Only the first indicator is assigned, so the menu also has to get through its first frame with
// five empty references.
TEST(EndingsMenu, AFreshInstallShowsNone) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Record", "components": [{"type": "EndingsContoller", "ending1Indicator": {"ref": "e1"}}]},
        {"name": "E1", "id": "e1", "active": false}]})"));
    tw.step();
    EXPECT_FALSE(shown(tw.world(), "E1"));
}

// The scare object lies straight ahead of the eye at the same height, 8 m away, so the look meets
// its box as soon as it is switched on. Until then the trigger sits on an inactive object and
// cannot run.
TEST(AlienEnding, ArmingShowsTheScareAndTheLookStartsTheMutation) {
    shelltest::ScratchAssets assets;
    assets.scene("Credits", R"({"name": "Roll"})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Core", "components": [{"type": "AlienEnding", "Worker": {"ref": "worker"},
            "AlienScareTrigger": {"ref": "scare"}}]},
        {"name": "Worker", "id": "worker"},
        {"name": "Eye", "id": "eye", "position": [0, 1.5, 0], "components": [{"type": "CameraLookAtTrigger"}]},
        {"name": "Player", "id": "player", "components": [{"type": "Rigidbody", "useGravity": false}]},
        {"name": "Scare", "id": "scare", "active": false, "position": [0, 1.5, 8], "components": [
            {"type": "BoxCollider", "size": [1, 2, 1]},
            {"type": "AlienEndingTrigger", "AlienCreature": {"ref": "alien"}, "CameraTransform": {"ref": "eye"},
                "Player": {"ref": "player"}, "moveSpeed": 5}]},
        {"name": "Alien", "id": "alien", "position": [0, 1.5, 30]}]})"));
    tw.advance(1, 0.02f);
    EXPECT_FALSE(prefs().hasKey("Ending6Achieved")) << "nothing to look at yet";

    // Hides the worker and switches on the scare object; the two frames after it let the look be
    // noticed and the approach begin.
    tw.get<AlienEnding>("Core")->AlienTriggerActive();
    EXPECT_FALSE(shown(tw.world(), "Worker"));
    tw.step(0.02f);
    tw.step(0.02f);
    auto* trigger = tw.get<AlienEndingTrigger>("Scare");
    EXPECT_TRUE(trigger->startMoving);
    EXPECT_TRUE(tw.get<Rigidbody>("Player")->isKinematic);

    // The creature comes at 5 m/s, stops at the camera; the look keeps it coming.
    tw.advance(2, 0.02f);
    Vector3 alien = tw.find("Alien")->transform().position();
    // 2 s plus the two single frames give 2.04 s at 5 m/s, or 10.2 m, so z is about 19.8. The
    // tolerance of 0.3 m is worth 0.06 s, three frames of travel.
    EXPECT_NEAR(alien.z, 30 - 5 * 2.04f, 0.3f);
    // 3.24 s since arming, just past the 3 s at which this ending is recorded.
    tw.advance(1.2f, 0.02f);
    EXPECT_EQ(prefs().getInt("Ending6Achieved", 0), 1);
    // 6.24 s since arming. The creature needs 30 / 5 = 6 s to reach the camera, so it has arrived.
    tw.advance(3, 0.02f);
    EXPECT_LT(Vector3::distance(tw.find("Alien")->transform().position(), Vector3(0, 1.5f, 0)), 0.1f);
    // The first copy of the sequence, started with the first sighting, rolls the credits.
    tw.advance(16 - 6.2f + 0.2f, 0.02f);
    EXPECT_EQ(activeScene(tw.world()), "Credits");
}

// startMoving is set in the scene, so the approach runs without a look to set it off. At 5 m/s a
// 0.02 s frame covers 0.1 m: after five frames half of the 1 m is left, and within eleven the
// creature has come close enough to stop.
TEST(AlienEnding, TheApproachStopsCloserThanATenthOfAMetre) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Trigger", "components": [{"type": "AlienEndingTrigger", "AlienCreature": {"ref": "alien"},
            "CameraTransform": {"ref": "cam"}, "moveSpeed": 5, "startMoving": true}]},
        {"name": "Camera", "id": "cam"},
        {"name": "Alien", "id": "alien", "position": [0, 0, 1]}]})"));
    auto* t = tw.get<AlienEndingTrigger>("Trigger");
    tw.advance(0.1f, 0.02f);
    EXPECT_TRUE(t->startMoving);
    tw.advance(0.12f, 0.02f);
    EXPECT_FALSE(t->startMoving);
    float d = tw.find("Alien")->transform().position().z;
    // Nine frames leave 0.1 m give or take rounding, hence the small allowance.
    EXPECT_LT(d, 0.1f + 1e-5f);
    tw.advance(0.2f, 0.02f);
    // An exact comparison is right here: ten more frames must not move the creature at all.
    EXPECT_EQ(tw.find("Alien")->transform().position().z, d) << "stopped";
}

// The camera looks along +z from the jar's own height, so the jar 3 m away is in the middle of the
// view without any aiming.
TEST(SpecimenJar, LookingAtItOpensTheShotEndingAndClosesTwoOthers) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]},
        {"name": "Jar", "position": [0, 1.6, 3], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"type": "ObjectLookAnimation", "ShotEnding": {"ref": "shot"}, "FiredEnding": {"ref": "fired"},
             "GoHomeEnding": {"ref": "home"}, "HeadInHandSound": {"ref": "sound"}}]},
        {"name": "Shot", "id": "shot", "active": false},
        {"name": "Fired", "id": "fired"},
        {"name": "Home", "id": "home"},
        {"name": "Sound", "id": "sound", "active": false}]})"));
    tw.step(0.02f);
    tw.step(0.02f);
    EXPECT_TRUE(shown(tw.world(), "Shot"));
    EXPECT_FALSE(shown(tw.world(), "Fired"));
    EXPECT_FALSE(shown(tw.world(), "Home"));
    EXPECT_TRUE(shown(tw.world(), "Sound"));
    // The jar has no animator. That is logged, and the switching of the endings and the sound goes
    // ahead all the same.
    EXPECT_TRUE(tw.log().contains("Animator is not assigned"));
}

// The scene holds no camera, so nothing can look at the jar: the behaviour logs the lack and
// leaves the shot ending closed.
TEST(SpecimenJar, LookingElsewhereChangesNothingAndNoCameraIsReported) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Jar", "position": [0, 1.6, 3], "components": [{"type": "BoxCollider"},
            {"type": "ObjectLookAnimation", "ShotEnding": {"ref": "shot"}}]},
        {"name": "Shot", "id": "shot", "active": false}]})"));
    tw.step(0.02f);
    tw.step(0.02f);
    EXPECT_TRUE(tw.log().contains("Main camera not found. Please assign the main camera to the script."));
    EXPECT_FALSE(shown(tw.world(), "Shot"));
}
