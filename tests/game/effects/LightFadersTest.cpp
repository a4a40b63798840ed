/*
 * Checks timed changes to ambient light, lamps, materials, a floating object and a flashlight by
 * stepping a test world and comparing values at chosen moments. Fades on the same target compete:
 * the one started last keeps it and the earlier one gives up, which shows when time runs well past
 * the loser's end. With fixed frame sizes the elapsed times can be counted by hand; where an end
 * value is due, the frames usually go a little beyond the duration, since summed steps may round
 * just under it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/effects/AmbientLightFader.h"
#include "game/effects/BlinkingObject.h"
#include "game/effects/EmissiveSphere.h"
#include "game/effects/FlashlightMask.h"
#include "game/effects/FlickeringLight.h"
#include "game/effects/LightFader.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;
using kittest::until;

namespace {
// Alpha is compared like the other channels. A caller that samples in the middle of a fade can
// pass a wider eps.
void expectColor(const Color& a, const Color& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}
}  // namespace

TEST(AmbientLightFader, DefaultsTurnTheAmbientBlackBetween10And15Seconds) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Mood", "components": [{"type": "AmbientLightFader"}]}]})"));
    const Color start{0.4f, 0.6f, 0.8f, 1};
    RenderSettings::setAmbientLight(start);
    struct Row {
        double at;
        float blend;  // 0 = start colour, 1 = black
    };
    // The first frame is at 0.05 s, so the window is 10.05 .. 15.05 s.
    for (Row r : {Row{9.9, 0.f}, Row{10.05 + 2.5, 0.5f}, Row{10.05 + 4, 0.8f}, Row{15.2, 1.f}, Row{30, 1.f}}) {
        // The middle rows are 2.5 / 5 = 0.5 and 4 / 5 = 0.8 of the way. Being a frame off costs
        // 0.05 / 5 = 0.01 of the blend, at most 0.008 on the 0.8 channel, which the tolerance of
        // 0.012 allows.
        until(tw, r.at, 0.05f);
        SCOPED_TRACE(r.at);
        expectColor(RenderSettings::ambientLight(), Color::lerp(start, Color::black(), r.blend), 0.012f);
    }
}

TEST(AmbientLightFader, DurationZeroSetsTheEndColourOnItsFirstStep) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Now", "components": [{"type": "AmbientLightFader", "targetColor": [1, 0, 0, 1], "fadeDuration": 0, "delayBeforeFade": 0}]},
        {"name": "Volume", "components": [{"type": "AmbientColorChange", "targetColor": [0, 0, 1, 0.5], "transitionDuration": 0}]}]})"));
    tw.step();  // the zero delay still waits for the next frame
    tw.step();
    expectColor(RenderSettings::ambientLight(), Color::red());
    auto* v = tw.get<AmbientColorChange>("Volume");
    // No step follows: a started routine runs at once up to its first wait, and with a duration of
    // 0 the colour is set before that. The target's alpha of 0.5 is taken over too.
    v->startRoutine(v->ChangeAmbientColor());
    expectColor(RenderSettings::ambientLight(), {0, 0, 1, 0.5f});
}

TEST(AmbientColorChange, ASecondEntryStopsTheFirstBlendAndStartsFromThatMoment) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Volume", "components": [{"type": "AmbientColorChange", "targetColor": [0, 0, 0, 1], "transitionDuration": 1}]}]})"));
    RenderSettings::setAmbientLight(Color::white());
    auto* v = tw.get<AmbientColorChange>("Volume");
    v->startRoutine(v->ChangeAmbientColor());
    tw.frames(5, 0.1f);  // the first blend is half way: 0.5 grey
    expectColor(RenderSettings::ambientLight(), {0.5f, 0.5f, 0.5f, 1});
    v->startRoutine(v->ChangeAmbientColor());  // from 0.5 grey
    // Six frames are 0.6 of the second blend: 0.5 x (1 - 0.6) = 0.2. The first blend, had it gone
    // on, would be at 1.1 s and writing black by now.
    tw.frames(6, 0.1f);
    expectColor(RenderSettings::ambientLight(), {0.2f, 0.2f, 0.2f, 1});
    EXPECT_EQ(tw.world().routineCount(), 1u) << "the first blend gave up";
    tw.frames(5, 0.1f);
    EXPECT_EQ(tw.world().routineCount(), 0u);
    expectColor(RenderSettings::ambientLight(), Color::black());
}

// The mood fade asked for at the start is due after the alarm red has faded in: the alarm,
// asked for later, keeps the light. And an alarm that comes while the mood fade is running
// takes over from it at once.
TEST(AmbientFades, TheFadeAskedForLastWinsWhateverItsDelay) {
    struct Case {
        const char* name;
        double alarmAt;  // s of game time when the player walks into the alarm volume
    };
    // The mood fade is due from about 10 to 14 s. In the first case the alarm has finished by 3 s
    // and the mood fade falls due later; in the second the alarm cuts into it at 11 s.
    for (Case c : {Case{"before the mood fade is due", 2.0}, Case{"while the mood fade runs", 11.0}}) {
        SCOPED_TRACE(c.name);
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(R"({"objects": [
            {"name": "Mood", "components": [{"type": "AmbientLightFader", "targetColor": [0.3, 0.3, 0.3, 1],
                                             "fadeDuration": 4, "delayBeforeFade": 10}]},
            {"name": "Alarm", "components": [{"type": "AmbientColorChange", "targetColor": [0.6, 0, 0, 1],
                                              "transitionDuration": 1}]}]})"));
        RenderSettings::setAmbientLight(Color::white());
        until(tw, c.alarmAt, 0.05f);
        auto* alarm = tw.get<AmbientColorChange>("Alarm");
        alarm->startRoutine(alarm->ChangeAmbientColor());
        // These moments reach beyond the mood fade's end. If it had kept the light, 16 s and 30 s
        // would show 0.3 grey instead of red.
        for (double t : {c.alarmAt + 2, 12.0, 16.0, 30.0}) {
            // Skips moments at which the alarm is still blending: with the alarm at 11, the 12 is
            // below 12.1. That also avoids asking for 12 s after 13 s has been reached.
            if (t <= c.alarmAt + 1.1) continue;
            until(tw, t, 0.05f);
            SCOPED_TRACE(t);
            expectColor(RenderSettings::ambientLight(), {0.6f, 0, 0, 1});
        }
    }
}

TEST(LightFader, FadesFromTheFirstFrameAndBack) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Lamp", "id": "Lamp", "components": [{"type": "Light", "intensity": 2},
                                        {"type": "LightFader", "pointLight": {"ref": "Lamp"}, "fadeDuration": 1, "targetIntensity": 0}]}]})"));
    auto* f = tw.get<LightFader>("Lamp");
    auto* light = tw.get<Light>("Lamp");
    tw.step(0.1f);
    EXPECT_EQ(f->initialIntensity, 2.f);
    EXPECT_TRUE(f->isFading);
    EXPECT_FLOAT_EQ(light->intensity, 2.f) << "elapsed is 0 on the first step";
    tw.frames(5, 0.1f);
    EXPECT_NEAR(light->intensity, 1.f, 1e-4f);
    // Elapsed time is now 1.1 s, over the duration, and the light must sit exactly on the target,
    // not just near it.
    tw.frames(6, 0.1f);
    EXPECT_EQ(light->intensity, 0.f);
    EXPECT_FALSE(f->isFading);

    f->StartFadeBackToInitial();
    EXPECT_TRUE(f->isFading);
    tw.frames(11, 0.1f);
    EXPECT_EQ(light->intensity, 2.f);
    EXPECT_FALSE(f->isFading);
}

// Two faders on one lamp: the dimmer fades it out from the start; the power coming back,
// later, fades it up. The later fade holds the lamp, in either order of the scene's objects.
TEST(LightFader, TheFadeStartedLastOnALightWins) {
    test::TestWorld tw;
    // Power back is disabled at first, so its fade begins when it is enabled below. It is listed
    // before the dimmer, so it cannot win merely by coming later in the scene.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Lamp", "id": "Lamp", "components": [{"type": "Light", "intensity": 2}]},
        {"name": "Power back", "components": [{"type": "LightFader", "pointLight": {"ref": "Lamp"}, "fadeDuration": 1,
                                               "targetIntensity": 3, "enabled": false}]},
        {"name": "Dimmer", "components": [{"type": "LightFader", "pointLight": {"ref": "Lamp"}, "fadeDuration": 4,
                                           "targetIntensity": 0}]}]})"));
    auto* light = tw.get<Light>("Lamp");
    auto* dimmer = tw.get<LightFader>("Dimmer");
    // The first frame has elapsed 0, so eleven frames give 1.0 of the 4 s: 2 x (1 - 0.25) = 1.5.
    tw.frames(11, 0.1f);  // the dimmer is a quarter of the way: 1.5
    EXPECT_NEAR(light->intensity, 1.5f, 1e-3f);
    auto* powerBack = tw.get<LightFader>("Power back");
    powerBack->setEnabled(true);
    tw.frames(3, 0.1f);
    EXPECT_FALSE(dimmer->isFading) << "the dimmer gave up";
    tw.frames(20, 0.1f);
    EXPECT_EQ(light->intensity, 3.f) << "not faded down again by the dimmer";
    EXPECT_FALSE(powerBack->isFading);

    // Its own fade back, asked for while the fade up still runs, wins over it too.
    dimmer->StartFadeBackToInitial();  // towards its remembered 2
    // Both fades are asked for in the same frame, so the order of the calls decides. The 5 s that
    // follow cover the dimmer's 4 s.
    dimmer->StartFadeToTarget();       // towards 0, asked for last
    tw.frames(50, 0.1f);
    EXPECT_EQ(light->intensity, 0.f);
    EXPECT_FALSE(dimmer->isFading);
}

TEST(LightFader, DurationZeroAndAMissingLight) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Lamp", "id": "Lamp", "components": [{"type": "Light", "intensity": 2},
                                        {"type": "LightFader", "pointLight": {"ref": "Lamp"}, "fadeDuration": 0, "targetIntensity": 0.5}]},
        {"name": "Orphan", "components": [{"type": "LightFader"}]}]})"));
    // A duration of 0 reaches the target on the first step and already counts as finished.
    tw.step();
    EXPECT_EQ(tw.get<Light>("Lamp")->intensity, 0.5f);
    EXPECT_FALSE(tw.get<LightFader>("Lamp")->isFading);
    EXPECT_EQ(tw.log().count("Point Light not assigned."), 1);
    EXPECT_FALSE(tw.get<LightFader>("Orphan")->isFading);
}

TEST(BlinkingObject, OneColourIsSetAtEveryBlinkNeverBeforeTheFirstWait) {
    test::TestWorld tw;
    // Equal limits of 0.5 take the chance out of the wait, and a single colour takes it out of the
    // choice.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Panel", "components": [{"type": "MeshRenderer", "primitive": "Cube"},
            {"type": "BlinkingObject", "minBlinkTime": 0.5, "maxBlinkTime": 0.5, "colors": [[1, 0, 0, 1]]}]}]})"));
    auto* r = tw.get<MeshRenderer>("Panel");
    tw.step(0.1f);
    EXPECT_FALSE(r->hasOwnMaterial()) << "no change before the first wait";
    // The wait starts in the first frame, at 0.1 s, so the first blink is due at about 0.6 s and
    // the next at about 1.1 s.
    until(tw, 0.65, 0.05f);
    ASSERT_TRUE(r->hasOwnMaterial());
    expectColor(r->material().color, Color::red());
    // Painted white by hand, so that red afterwards proves a second blink.
    r->material().setColor("_Color", Color::white());
    until(tw, 1.2, 0.05f);
    expectColor(r->material().color, Color::red());  // the only colour, again
    EXPECT_EQ(r->sharedMaterial, nullptr) << "the shared material is left alone";
}

TEST(BlinkingObject, ManagerAddsIdleBlinkersAndFailuresAreLogged) {
    test::TestWorld tw;
    // The list holds a null between two objects: it is passed over and the object after it is
    // still handled.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Manager", "components": [{"type": "BlinkingManager", "objectsToBlink": [{"ref": "a"}, null, {"ref": "b"}]}]},
        {"name": "Screen", "id": "a", "components": [{"type": "MeshRenderer", "primitive": "Quad"}]},
        {"name": "Bare", "id": "b"}]})"));
    tw.frames(3);
    auto* added = tw.get<BlinkingObject>("Screen");
    ASSERT_NE(added, nullptr);
    EXPECT_NE(tw.get<BlinkingObject>("Bare"), nullptr);
    EXPECT_TRUE(added->objectRenderer);
    EXPECT_TRUE(tw.log().contains("Bare has no renderer"));
    tw.advance(3.f);
    EXPECT_FALSE(tw.get<MeshRenderer>("Screen")->hasOwnMaterial()) << "no colours: it never blinks";
    added->ChangeColor();
    EXPECT_TRUE(tw.log().contains("Cannot change color. Either objectRenderer or colors is null, or colors array is empty."));
}

TEST(FlickeringLight, NewRandomIntensityEveryFrameWithinItsRange) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Tube", "components": [{"type": "Light"}, {"type": "FlickeringLight", "minIntensity": 0.2, "maxIntensity": 0.9}]}]})"));
    auto* light = tw.get<Light>("Tube");
    // Lies outside the range, so the first frame always counts as a change.
    float last = -1;
    int changes = 0;
    for (int i = 0; i < 50; ++i) {
        tw.step();
        EXPECT_GE(light->intensity, 0.2f);
        EXPECT_LE(light->intensity, 0.9f);
        if (light->intensity != last) ++changes;
        last = light->intensity;
    }
    // Up to 5 of the 50 frames may repeat the value before them, so an occasional equal draw does
    // not fail the test.
    EXPECT_GE(changes, 45);
}

TEST(EmissiveSphere, TimerEqualToTheDurationStandsOnlyAGreaterSumResets) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Orb", "position": [1, 2, 3], "components": [{"type": "EmissiveSphere", "TargetPosOffset": [0, 4, 0], "TravelDuration": 1}]}]})"));
    auto* s = tw.get<EmissiveSphere>("Orb");
    EXPECT_EQ(s->initialPos, Vector3(1, 2, 3));
    Transform& t = any(tw, "Orb")->transform();
    // dt 0.25 is exact: the timer runs 0, .25, .5, .75, 1 (stands), then 1.25 > 1 resets it.
    const float heights[] = {2, 3, 4, 5, 6, 2, 3};
    // The position is set from the timer before dt is added, so these values are one frame ahead
    // of the heights: in frame 1 the timer is 0.25, y becomes 2 + 4 x 0.25 = 3, and the timer then
    // goes to 0.5.
    const float timers[] = {0.25f, 0.5f, 0.75f, 1.f, 0.f, 0.25f, 0.5f};
    for (int i = 0; i < 7; ++i) {
        tw.step(0.25f);
        EXPECT_FLOAT_EQ(t.position().y, heights[i]) << "frame " << i;
        EXPECT_FLOAT_EQ(s->travelTimer, timers[i]) << "frame " << i;
    }
}

TEST(EmissiveSphere, ZeroDurationStaysPutInsteadOfGoingToNaN) {
    test::TestWorld tw;
    // No TravelDuration is given, which leaves it at zero. 0 / 0 would be NaN, and NaN equals
    // nothing, so the position check below would fail on it.
    ASSERT_TRUE(tw.build(R"({"name": "Orb", "position": [1, 2, 3], "components": [{"type": "EmissiveSphere", "TargetPosOffset": [0, 4, 0]}]})"));
    tw.frames(3);
    EXPECT_EQ(any(tw, "Orb")->transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(tw.log().contains("TravelDuration must be positive"));
}

TEST(FlashlightMask, FKeyTogglesWithAClickAndNeedsAKeyboard) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Player", "id": "Player", "components": [{"type": "AudioSource", "playOnAwake": false},
                                          {"type": "FlashlightMask", "Light": {"ref": "beam"}, "src": {"ref": "Player"}}]},
        {"name": "Beam", "id": "beam", "active": false}]})"));
    auto* mask = tw.get<FlashlightMask>("Player");
    auto* src = tw.get<AudioSource>("Player");
    // 800 samples at 8000 per second last 0.1 s, long enough to be still playing after the one
    // step that follows the key.
    mask->Sound1 = AudioClip::create("click", std::vector<std::int16_t>(800), 1, 8000);
    auto& input = InputSystem::of(tw.world());
    tw.step();
    input.tapKey(Key::F);
    tw.step();
    EXPECT_TRUE(mask->isFlashlightOn);
    EXPECT_TRUE(any(tw, "Beam")->activeSelf());
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip, mask->Sound1);
    tw.frames(3);
    input.tapKey(Key::F);
    tw.step();
    EXPECT_FALSE(mask->isFlashlightOn);
    // any also returns inactive objects, which is needed to read the beam while it is off.
    EXPECT_FALSE(any(tw, "Beam")->activeSelf());

    input.keyboardPresent = false;
    // The light is off here, so a tap that got through would turn it on.
    input.tapKey(Key::F);
    tw.frames(2);
    EXPECT_FALSE(mask->isFlashlightOn);
}
