// The scripting-kit room: every behaviour of the story triggers, dialogue, the scripting
// kits, the faders, the screen effects and the sound helpers, played by its script.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Application.h"
#include "engine/scene/Script.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;

TEST(ScriptingKitDemo, HoldsEveryBehaviour) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("ScriptingKitDemo"));
    // A class may sit on many objects; the set keeps only whether it occurs at all.
    std::set<std::string> present;
    for (auto& o : tw.world().objects())
        for (auto& c : o->components()) present.insert(c->classInfo().name);
    // Names must match the class info exactly, including case, and close spellings such as
    // PostEffectActivat and PostEffectActivator are separate classes. A behaviour taken out of the
    // room has to leave this list too. The check does not stop at the first miss, so one run
    // reports every absent class.
    for (const char* cls :
         {"AlienTrigger", "AlienCrawlingAround", "TriggerPowerOff", "ChangePositionAfterDelay", "LookAtActivator",
          "ObjectLookAt", "DoorController", "BloodSpray", "dialogue", "ActivateAfterTime", "DeactivateAfterTime",
          "ActivateObjectFunction", "ActivateAllObjectsWithTag", "ActivateOnTrigger", "ActivateObject",
          "ActivateObjectWithDelay", "DeactivateObjects", "ToggleObjects", "TriggerAnimation", "TriggerAnimationTwo",
          "TriggerAnimationThree", "destroyAfterTimeEnter", "DestroyAfterTime", "DestroyOnKeyPress",
          "DestroyOnMouseMove", "TriggerAction", "ParticleSystemSpawner", "Rotate", "rotateCube", "MoveTowardsTarget",
          "LookAtTarget", "FollowWithDistance", "MoveAwayAndCloser", "SmoothMovement", "MoveObject", "LineEffect",
          "JumpPad", "AmbientLightFader", "AmbientColorChange", "LightFader", "BlinkingObject", "BlinkingManager",
          "FlickeringLight", "FlashlightMask", "EmissiveSphere", "VignetteEffect", "VignetteAnimator", "UIRenderTexture",
          "PostEffectActivat", "PostEffectActivator", "RandomAudioPlayer", "RandomPitchSound", "PlaySound",
          "PlaySoundTwo", "AudioFadeOut", "PlayFX"})
        EXPECT_TRUE(present.count(cls)) << cls << " is not in the room";
}

TEST(ScriptingKitDemo, ScriptedRunPlaysTheSetPiecesWithoutErrors) {
    // The script points at the console in pixels of a 1280 x 720 screen, as the runner has
    // it; the screen is process-wide, so other tests may have left another size.
    struct Screen720 {
        // These initialisers run before the constructor body, so they hold the old size and mode
        // before the resolution is changed.
        int w = Screen::width(), h = Screen::height();
        bool full = Screen::fullScreen();
        Screen720() { Screen::setResolution(1280, 720, false); }
        // Restoring in the destructor also works when a failed ASSERT leaves the test early. The
        // guard is declared before the world, so the world is built after the change and destroyed
        // before the size is put back.
        ~Screen720() { Screen::setResolution(w, h, full); }
    } screen;
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("ScriptingKitDemo"));
    Script script;
    std::string error;
    ASSERT_TRUE(script.load(std::string(NIGHTLAB_SOURCE_DIR) + "/tests/game/story/ScriptingKitDemo.script.json", error)) << error;
    const float dt = 0.02f;
    double t = 0;
    // Input due at time t is applied before the step, so the same frame sees it. At 0.02 s per
    // frame, 26 s come to about 1300 frames. The script's times rest on this clock, so another
    // frame length may shift what happens in which frame.
    for (std::uint64_t frame = 0; t < 26; ++frame, t += dt) {
        script.apply(tw.world(), t, frame);
        tw.step(dt);
    }
    // Only lines of level Error fail the run, and each is reported with its text; warnings pass.
    for (auto& line : tw.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // Each entry stands for one set piece having played. The order in which they were logged is
    // not checked, and a text logged several times still counts as found.
    for (const char* expected :
         {"light flickering between", "dialogue: \"Evening. You must be the new night assistant.\"",
          "ambient light fading from", "ambient light now", "door opened: doorway lamp on shown",
          "LockerDoor: door opens or closes", "tank glass shattered shown", "the alien is out shown",
          "vent cover down shown", "power off: lifeform screen shown", "emergency lamp shown", "slime trail shown",
          "Movement completed!", "Object Looked At!", "poster note revealed shown", "console hover shown",
          "hints done shown", "late sign shown", "barrier destroyed", "flashlight beam shown", "alarm lamp shown",
          "service light shown", "spoon in hand shown"})
        EXPECT_TRUE(tw.log().contains(expected)) << expected;
    // The list above is content with a single such line, so the count is what shows that both
    // moves arrived.
    EXPECT_EQ(tw.log().count("Movement completed!"), 2) << "the tour and the cart";
    // The run stops at 26 s, well before the spoon scene ends, so no scene change may be waiting
    // yet.
    EXPECT_FALSE(tw.world().sceneLoadPending()) << "the spoon scene is only finished at 40 s";
}
