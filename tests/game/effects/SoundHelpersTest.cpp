/*
 * Runs the sound helpers on silent clips in a hand-stepped world and reads the outcome from the
 * sources themselves: playing or not, volume and pitch. Clips are given to the sources after the
 * build, so the scenes turn playOnAwake off and a test decides when a sound starts. Helpers with a
 * random choice are pinned by equal bounds or judged over many turns. Scenes with a missing source
 * check that the helper logs or waits on instead of failing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/effects/AudioFadeOut.h"
#include "game/effects/PlaySound.h"
#include "game/effects/RandomAudioPlayer.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::until;

namespace {
// The samples are zeros, one channel at 8000 a second, so the length follows from the count: 0.5 s
// gives 4000 samples.
std::shared_ptr<AudioClip> silence(float seconds) {
    return AudioClip::create("silence", std::vector<std::int16_t>(static_cast<std::size_t>(8000 * seconds)), 1, 8000);
}
}  // namespace

// Equal delays of 4 s make the random wait exact, so turns fall at 4, 8, 12 s and so on, and the
// test can look just before and just after them.
TEST(RandomAudioPlayer, FirstSoundOnlyAfterTheFirstWait) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Ambience", "components": [{"type": "RandomAudioPlayer", "minDelay": 4, "maxDelay": 4,
                                              "audioObjects": [{"ref": "drip"}, {"ref": "mute"}]}]},
        {"name": "Drip", "id": "drip", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "NoSource", "id": "mute"}]})"));
    auto* drip = tw.get<AudioSource>("Drip");
    drip->clip = silence(0.5f);
    until(tw, 3.9, 0.05f);
    EXPECT_FALSE(drip->isPlaying());
    // The waiting runs as a single routine of the world.
    EXPECT_EQ(tw.world().routineCount(), 1u);
    // Over many turns both entries come up; the one without a source just skips its turn.
    int plays = 0;
    for (int turn = 0; turn < 20; ++turn) {
        // The times are measured from the start of the world. Turn 0 looks at 4.1 s, inside the
        // half second of sound, and then at 7.9 s, just before the next turn; turn 1 looks at 8.1
        // and 11.9 s.
        until(tw, 4.1 + 4.0 * turn, 0.05f);
        if (drip->isPlaying()) ++plays;
        until(tw, 4.0 * (turn + 2) - 0.1, 0.05f);
        EXPECT_FALSE(drip->isPlaying()) << "half a second of sound, then quiet until the next turn";
    }
    // The pick is random, so the bounds are wide: 4 to 16 plays in 20 turns pass, around the 10
    // expected when both entries are equally likely.
    EXPECT_GT(plays, 3);
    EXPECT_LT(plays, 17);
}

TEST(RandomAudioPlayer, EmptyListPlaysNothing) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Ambience", "components": [{"type": "RandomAudioPlayer", "minDelay": 0.1, "maxDelay": 0.2}]})"));
    // Three seconds cover many waits of 0.1 to 0.2 s, so the routine has met the empty list
    // repeatedly and must still be alive.
    tw.advance(3.f, 0.05f);
    EXPECT_EQ(tw.world().routineCount(), 1u) << "still waiting its turns";
}

TEST(RandomPitchSound, EqualBoundsGiveThatPitchAndAMissingSourceIsReportedOnce) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Squeak", "components": [{"type": "AudioSource", "playOnAwake": false},
                                          {"type": "RandomPitchSound", "minPitch": 0.9, "maxPitch": 0.9}]},
        {"name": "Silent", "components": [{"type": "RandomPitchSound"}]}]})"));
    auto* src = tw.get<AudioSource>("Squeak");
    src->clip = silence(1);
    tw.step();
    // The source is still playing from the call before, as no step runs in the loop; a repeated
    // call must leave it playing at the same pitch.
    for (int i = 0; i < 5; ++i) {
        tw.get<RandomPitchSound>("Squeak")->PlaySound();
        EXPECT_FLOAT_EQ(src->pitch, 0.9f);
        EXPECT_TRUE(src->isPlaying());
    }
    tw.get<RandomPitchSound>("Silent")->PlaySound();
    tw.frames(3);
    // The three extra frames would show a message that repeats per frame.
    EXPECT_EQ(tw.log().count("Silent has no sound source"), 1);
}

// The source loops because its clip lasts 1 s and the fade 2 s; otherwise it could end by itself.
// It has to be playing before the first step for the fade to begin unasked.
TEST(AudioFadeOut, LinearOverItsDurationThenStops) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Radio", "components": [{"type": "AudioSource", "volume": 0.8, "loop": true, "playOnAwake": false},
                                         {"type": "AudioFadeOut", "fadeDuration": 2}]}]})"));
    auto* src = tw.get<AudioSource>("Radio");
    src->clip = silence(1);
    src->play();
    auto* fade = tw.get<AudioFadeOut>("Radio");
    // 0.125 is exact in binary, so 16 frames add up to 2 s without rounding. The volume falls by
    // 0.8 / 16 = 0.05 a frame: 0.75 after one, 0.4 after eight, 0 after sixteen.
    const float dt = 0.125f;
    tw.step(dt);
    EXPECT_TRUE(fade->isFadingOut);
    EXPECT_FLOAT_EQ(fade->startVolume, 0.8f);
    EXPECT_FLOAT_EQ(src->volume, 0.75f) << "the first frame already fades";
    tw.frames(7, dt);  // 1 s
    EXPECT_NEAR(src->volume, 0.4f, 1e-5f);
    tw.frames(8, dt);  // 2 s: at 0 but still playing for one more frame
    EXPECT_NEAR(src->volume, 0.f, 1e-5f);
    // The seventeenth frame finds the time used up, and only then stops the source and clears the
    // flag.
    tw.step(dt);
    EXPECT_EQ(src->volume, 0.f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(fade->isFadingOut);
}

TEST(AudioFadeOut, SilentOnItsFirstFrameNeverFadesUnlessAskedLaterWhilePlaying) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Radio", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": false}, {"type": "AudioFadeOut"}]},
        {"name": "Nothing", "components": [{"type": "AudioFadeOut"}]}]})"));
    auto* src = tw.get<AudioSource>("Radio");
    auto* fade = tw.get<AudioFadeOut>("Radio");
    src->clip = silence(1);
    // This first step passes with the source silent, which is what settles that no fade starts by
    // itself. Playing it one line earlier would change the outcome.
    tw.step();
    src->play();
    tw.advance(3.f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->volume, 1.f);
    fade->StartFadeOut();
    // No fadeDuration is given here, so 2.2 s has to be enough for the default one.
    tw.advance(2.2f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(tw.log().contains("Nothing has no sound source to fade"));
}

// Source B is shared: it is the second sound of one component and the only sound of the other.
// StopAudio must therefore silence it even though the other component started it. No steps are
// needed, as the calls act on the sources directly.
TEST(PlaySound, PlayAndStopOperations) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Desk", "components": [{"type": "PlaySoundTwo", "soundSource": {"ref": "a"}, "soundSourceTwo": {"ref": "b"}},
                                        {"type": "PlaySound", "soundSource": {"ref": "b"}}]},
        {"name": "A", "id": "a", "components": [{"type": "AudioSource", "playOnAwake": false, "loop": true}]},
        {"name": "B", "id": "b", "components": [{"type": "AudioSource", "playOnAwake": false, "loop": true}]}]})"));
    auto* a = tw.get<AudioSource>("A");
    auto* b = tw.get<AudioSource>("B");
    a->clip = b->clip = silence(1);
    auto* two = tw.get<PlaySoundTwo>("Desk");
    two->PlaySound1();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    tw.get<PlaySound>("Desk")->PlaySoundOne();
    EXPECT_TRUE(b->isPlaying());
    two->StopAudio();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    two->PlaySound2();
    EXPECT_TRUE(b->isPlaying());
}
