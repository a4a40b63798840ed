/*
 * Checks sound from decibel arithmetic up to rendered samples. The source tests put an AudioSource
 * with a generated sine clip into a TestWorld, step simulated time and read back the source's
 * state. The clip tests decode shipped and damaged files. The output tests add an AudioSystem on a
 * loopback device, which mixes into a buffer whose loudness is then measured. Source volume, mixer
 * groups, distance and the static listener volume multiply into one gain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Project.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Builds a mono 16-bit clip in memory. The sample count is seconds times rate, cut to a whole
// number: 1 s at 22050 Hz gives 22050 samples. Amplitude 0.5 peaks near 16383.
std::shared_ptr<AudioClip> sine(float seconds, float hz = 440.f, int rate = 22050, float amplitude = 0.5f) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(amplitude * 32767.f *
                                           std::sin(2.f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate)));
    return AudioClip::create("sine", std::move(pcm), 1, rate);
}

// addComponent runs the create and enable hooks before it returns, when the clip is not yet set,
// so the tests call play() themselves. The world owns the object behind the returned reference.
AudioSource& makeSource(test::TestWorld& tw, const std::shared_ptr<AudioClip>& clip, const char* name = "S") {
    auto& o = tw.world().createObject(name);
    auto* s = o.addComponent<AudioSource>();
    s->clip = clip;
    return *s;
}

// Seconds of simulated play until the source stops (or `limit`).
float playedFor(test::TestWorld& tw, AudioSource& s, float limit = 10.f, float dt = 1.f / 100.f) {
    float t = 0;
    // A paused or delayed source still counts as playing, so the limit ends the loop for a sound
    // that would not stop. The result is a whole number of steps, hence the callers' tolerances.
    while (s.isPlaying() && t < limit) {
        tw.step(dt);
        t += dt;
    }
    return t;
}

}  // namespace

TEST(AudioMixer, DecibelsToGain) {
    // The gain is 10^(dB/20), so -6 dB gives about 0.501 and -20 dB gives 0.1. At -80 dB and below
    // it is cut to zero, and NaN must end up silent too.
    struct Case {
        float dB, gain;
    } cases[] = {{0, 1}, {-6, 0.501f}, {-20, 0.1f}, {6, 1.995f}, {-79.9f, 1.01e-4f}, {-80, 0}, {-120, 0},
                 {-std::numeric_limits<float>::infinity(), 0}, {std::nanf(""), 0}};
    for (auto& c : cases) EXPECT_NEAR(AudioMixer::dbToGain(c.dB), c.gain, 1e-3f) << c.dB << " dB";
    // A settings slider at 0 gives 20·log10(0) = -inf: silence, not a NaN that plays loud.
    EXPECT_EQ(AudioMixer::dbToGain(20.f * std::log10(0.f)), 0.f);
    EXPECT_EQ(AudioMixer::gainToDb(0), -80.f);
    EXPECT_NEAR(AudioMixer::gainToDb(0.5f), -6.02f, 0.01f);
}

// Gains multiply from a group up to the root. Stinger sets no volume and counts as 0 dB, so it has
// Music's 0.501; with Master at -6 dB as well it becomes 0.501 * 0.501 = 0.251.
TEST(AudioMixer, ExposedParametersDriveGroupsDownTheTree) {
    std::string error;
    auto m = AudioMixer::parse(R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -6},
                                              {"name": "Stinger", "parent": "Music"}],
                                   "exposed": [{"name": "Volume", "group": "Master"}, {"name": "MusicVolume", "group": "Music"}]})",
                               "test.mixer.json", error);
    ASSERT_TRUE(m) << error;
    int stinger = m->findGroup("Stinger");
    EXPECT_NEAR(m->groupGain(stinger), 0.501f, 1e-3f);
    float v = 1;
    EXPECT_TRUE(m->getFloat("MusicVolume", v));
    EXPECT_EQ(v, -6.f);
    EXPECT_TRUE(m->setFloat("Volume", -6.f));
    EXPECT_NEAR(m->groupGain(stinger), 0.251f, 1e-3f);
    EXPECT_TRUE(m->setFloat("Volume", -80.f));
    EXPECT_EQ(m->groupGain(stinger), 0.f);
    // Clearing drops the value set at run time and brings back the file's own, here 0 dB for
    // Master.
    EXPECT_TRUE(m->clearFloat("Volume"));
    EXPECT_NEAR(m->groupGain(stinger), 0.501f, 1e-3f);
    test::TestWorld tw;
    EXPECT_FALSE(m->setFloat("Nope", 0));
    EXPECT_TRUE(tw.log().contains("no exposed parameter \"Nope\""));
}

TEST(AudioMixer, BadFilesNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {"[1]", "not valid JSON"},
        {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "groups[1].name"},
        {R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})", "groups[1].parent"},
        {R"({"groups": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})", "loops"},
        {R"({"groups": [{"name": "A", "volume": "loud"}]})", "groups[0].volume"},
        {R"({"groups": [{"name": "A"}], "exposed": [{"name": "V", "group": "Z"}]})", "exposed[0].group"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioMixer::parse(c.json, "bad.mixer.json", error)) << c.json;
        EXPECT_NE(error.find("bad.mixer.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

// Pitch 2 reads the clip twice as fast: 1 s / 2 = 0.5 s. The tolerance covers the 0.01 s steps of
// playedFor. After the end time() is back at 0, not at the clip's length.
TEST(AudioSource, NonLoopingClipEndsAfterItsLengthOverPitch) {
    struct Case {
        float pitch, seconds;
    } cases[] = {{1, 1}, {2, 0.5f}, {0.5f, 2}};
    for (auto& c : cases) {
        test::TestWorld tw;
        auto& s = makeSource(tw, sine(1.f));
        s.pitch = c.pitch;
        s.play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(playedFor(tw, s), c.seconds, 0.025f) << "pitch " << c.pitch;
        EXPECT_EQ(s.time(), 0.f);
    }
}

TEST(AudioSource, LoopKeepsPlayingAndWrapsTime) {
    test::TestWorld tw;
    auto& s = makeSource(tw, sine(0.5f));
    s.loop = true;
    s.play();
    tw.advance(1.7f, 0.01f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.19f, 0.02f);  // 1.69 s played: 3 passes and 0.19 s
    s.loop = false;                       // finishes the pass it is in
    EXPECT_LT(playedFor(tw, s), 0.35f);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, OneShotsLayerOverThePlayingClip) {
    test::TestWorld tw;
    auto& s = makeSource(tw, sine(1.f));
    auto shot = sine(0.3f, 880);
    s.play();
    tw.advance(0.5f, 0.01f);
    s.playOneShot(shot, 0.5f);
    EXPECT_NEAR(s.time(), 0.49f, 0.02f);  // the clip went on
    EXPECT_EQ(s.voices().size(), 2u);
    tw.advance(0.6f, 0.01f);  // clip ended at 1 s, shot at 0.8 s
    EXPECT_FALSE(s.isPlaying());

    // play() restarts the clip without cutting a one-shot; stop() ends everything.
    s.playOneShot(shot);
    // The second play() replaces the clip's voice instead of adding one, so the clip and the
    // one-shot make two.
    s.play();
    s.play();
    EXPECT_EQ(s.voices().size(), 2u);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    s.playOneShot(nullptr);
    EXPECT_TRUE(tw.log().contains("was given no clip"));
}

TEST(AudioSource, TimeScaleZeroAndPauseHoldSounds) {
    test::TestWorld tw;
    auto& s = makeSource(tw, sine(1.f));
    auto& menu = makeSource(tw, sine(1.f), "Menu");
    menu.ignoreListenerPause = true;
    s.play();
    menu.play();
    tw.advance(0.3f, 0.01f);
    tw.world().clock().timeScale = 0;
    tw.advance(5.f, 0.01f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.29f, 0.02f);
    EXPECT_FALSE(menu.isPlaying());  // menus keep their sounds going
    tw.world().clock().timeScale = 1;
    s.pause();
    tw.advance(2.f, 0.01f);
    // isPlaying() stays true during a pause; isPaused() tells the two states apart.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    s.unPause();
    // 1 s minus the 0.29 s heard before the hold leaves 0.71 s; neither the frozen 5 s nor the
    // paused 2 s count.
    EXPECT_NEAR(playedFor(tw, s), 0.71f, 0.03f);
}

TEST(AudioSource, DelayedPlayAndPlayOnAwakeAndDisable) {
    test::TestWorld tw;
    auto& s = makeSource(tw, sine(0.5f));
    s.playDelayed(1.f);
    // The source counts as playing during the delay, so the wait is included: 1 s + 0.5 s = 1.5 s.
    EXPECT_NEAR(playedFor(tw, s), 1.5f, 0.03f);

    ASSERT_TRUE(tw.build(R"({"name": "Amb", "components": [{"type": "AudioSource", "loop": true,
                              "clip": "sounds/ambience_lab.ogg", "outputAudioMixerGroup": "Ambience"}]})"));
    auto* amb = tw.get<AudioSource>("Amb");
    ASSERT_TRUE(amb && amb->clip);
    EXPECT_TRUE(amb->isPlaying());  // playOnAwake
    tw.step();
    ASSERT_TRUE(amb->resolvedMixer());
    EXPECT_EQ(amb->resolvedMixer()->groups()[static_cast<std::size_t>(amb->resolvedGroup())].name, "Ambience");
    SceneObject* ambObject = tw.find("Amb");
    // Deactivating ends the sound at once, play() is then refused with a log entry, and activating
    // again starts the clip through playOnAwake, without another call.
    ambObject->setActive(false);
    EXPECT_FALSE(amb->isPlaying());
    amb->play();
    EXPECT_FALSE(amb->isPlaying());
    EXPECT_TRUE(tw.log().contains("the source is disabled or its object inactive"));
    ambObject->setActive(true);
    EXPECT_TRUE(amb->isPlaying());
}

// The factors multiply: volume 0.8 times 0.501 for the mixer's -6 dB is about 0.401. A step comes
// between a change and the next reading of effectiveGain().
TEST(AudioSource, GainCombinesVolumeMixerDistanceAndListener) {
    test::TestWorld tw;
    auto mixer = AudioMixer::makeDefault();
    auto& s = makeSource(tw, sine(5.f));
    s.outputAudioMixer = mixer;
    s.volume = 0.8f;
    s.play();
    tw.step();
    EXPECT_NEAR(s.effectiveGain(), 0.8f, 1e-4f);
    mixer->setFloat("Volume", -6.f);
    tw.step();
    EXPECT_NEAR(s.effectiveGain(), 0.8f * 0.501f, 1e-3f);
    mixer->setFloat("Volume", 0.f);

    AudioListener::setVolume(0.f);
    tw.step();
    EXPECT_EQ(s.effectiveGain(), 0.f);
    AudioListener::setVolume(1.f);

    // Positional: 1 inside minDistance, minDistance / d beyond, held past maxDistance.
    auto& ears = tw.world().createObject("Camera");
    ears.addComponent<AudioListener>();
    s.spatialBlend = 1;
    s.minDistance = 2;
    s.maxDistance = 20;
    struct Case {
        float distance, gain;
    } cases[] = {{1, 0.8f}, {4, 0.4f}, {20, 0.08f}, {100, 0.08f}};
    // At 4 m the gain is 0.8 * 2 / 4 = 0.4. At 100 m the distance is held at maxDistance: 0.8 * 2
    // / 20 = 0.08.
    for (auto& c : cases) {
        s.transform().setPosition({0, 0, c.distance});
        tw.step();
        EXPECT_NEAR(s.effectiveGain(), c.gain, 1e-3f) << c.distance << " m";
    }
    s.spatialBlend = 0.5f;  // half way between flat and positional
    tw.step();
    // The source is still at 100 m, where the positional factor is 0.1. Half way from there to the
    // flat factor 1 is 0.55, which times 0.8 gives 0.44.
    EXPECT_NEAR(s.effectiveGain(), 0.8f * 0.55f, 1e-3f);
    s.mute = true;
    tw.step();
    EXPECT_EQ(s.effectiveGain(), 0.f);
}

TEST(AudioClip, LoadsOggAndWavAndRejectsJunk) {
    test::TestWorld tw;
    auto click = assets::load<AudioClip>("sounds/ui_click.ogg");
    ASSERT_TRUE(click);
    EXPECT_FALSE(click->streamed());
    EXPECT_GT(click->length(), 0.01f);
    EXPECT_LT(click->length(), 1.f);
    EXPECT_EQ(click->channels(), 1);
    auto music = assets::load<AudioClip>("sounds/music_low_loop.ogg");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());  // long beds stay compressed
    EXPECT_GT(music->length(), 10.f);

    std::string error;
    // The RIFF/WAVE header is right but no fmt or data chunk follows, so the signature alone must
    // not get it accepted.
    const unsigned char junk[] = "RIFF\x04\0\0\0WAVEjunk";
    EXPECT_FALSE(AudioClip::fromMemory(junk, sizeof junk, "junk.wav", error));
    EXPECT_NE(error.find("junk.wav"), std::string::npos);
    EXPECT_FALSE(AudioClip::fromMemory(reinterpret_cast<const unsigned char*>("OggS nope"), 9, "bad.ogg", error));
    EXPECT_NE(error.find("bad.ogg"), std::string::npos);
    EXPECT_FALSE(AudioClip::loadFile((tw.dataDir() / "missing.wav").string(), error));
}

TEST(AudioClip, EveryShippedSoundDecodesAndDamagedFilesAreErrorsNamingThem) {
    test::TestWorld tw;
    std::string error;
    int checked = 0;
    for (auto& e : std::filesystem::directory_iterator(assetsDir() / "sounds")) {
        auto c = AudioClip::loadFile(e.path().string(), error);
        ASSERT_TRUE(c) << error;
        EXPECT_GT(c->length(), 0.f) << e.path();
        ++checked;
    }
    EXPECT_GT(checked, 10);

    std::ifstream in(assetsDir() / "sounds" / "ui_click.ogg", std::ios::binary);
    std::vector<unsigned char> ogg((std::istreambuf_iterator<char>(in)), {});
    // Also keeps begin() + 166 below inside the vector.
    ASSERT_GT(ogg.size(), 400u);
    std::vector<unsigned char> cut(ogg.begin(), ogg.begin() + 166);  // the first page and a bit
    std::vector<unsigned char> scrambled = ogg;
    // The first 28 bytes stay as they are, so the data still starts with the Ogg signature; after
    // that one byte in seven is altered.
    for (std::size_t i = 28; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5a;
    // A fmt chunk that claims 16 bytes at the very end of the file.
    const unsigned char shortFmt[] = {'R', 'I', 'F', 'F', 20, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0};
    const std::pair<std::vector<unsigned char>, const char*> damaged[] = {
        {cut, "cut.ogg"},
        {scrambled, "scrambled.ogg"},
        {std::vector<unsigned char>(std::begin(shortFmt), std::end(shortFmt)), "short-fmt.wav"},
        {std::vector<unsigned char>(3, 0), "tiny.wav"},
    };
    for (auto& [bytes, name] : damaged) {
        // Cleared so that a message from the entry before cannot satisfy the check below.
        error.clear();
        auto c = AudioClip::fromMemory(bytes.data(), bytes.size(), name, error);
        // A damaged file either fails with its name or yields what could be decoded.
        if (!c) {
            // rfind with position 0 matches only at the start, so the message has to begin with
            // the file name.
            EXPECT_EQ(error.rfind(std::string(name) + ": not a readable sound file", 0), 0u) << error;
        }
    }
    auto dir = tw.dataDir() / "folder.ogg";
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(AudioClip::loadFile(dir.string(), error));
    EXPECT_NE(error.find("folder.ogg: is a folder, not a sound file"), std::string::npos) << error;
}

// --------------------------------------------------------------------------------------
// What OpenAL makes of it: a loopback device renders the mix on demand (no sound card, no
// real-time wait), written to a WAV file and read back.

namespace {

// Writes a 44-byte header, then 16-bit stereo samples, in the machine's own byte order, which
// matches WAV on little-endian hosts. For 0.3 s at 22050 Hz, 13230 samples make 26460 data bytes
// and a RIFF size of 26496.
void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& stereo, int rate) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = static_cast<std::uint32_t>(stereo.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 4));
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(stereo.data()), bytes);
}

// The bounds count interleaved values, left and right, not frames. The end is clamped to the data,
// and an empty range gives 0, which reads as silence.
float rms(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to) {
    double sum = 0;
    to = std::min(to, pcm.size());
    for (std::size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.f;
}

struct Rendered {
    std::vector<std::int16_t> pcm;  // interleaved stereo, read back from the WAV file
    // Stays false, with pcm empty, when no loopback device opens or the file does not read back as
    // stereo at the render rate.
    bool ok = false;
};

// Plays `clip` once on a source set up by `setUp`, renders `seconds` and reads it back.
template <class F>
Rendered render(const std::shared_ptr<AudioClip>& clip, float seconds, F&& setUp) {
    Rendered r;
    std::string error;
    constexpr int kRate = 22050;
    auto dev = AudioDevice::openLoopback(kRate, error);
    if (!dev) return r;
    // Ownership passes to the AudioSystem and with it to the world, so this pointer is good only
    // while tw lives.
    AudioDevice* raw = dev.get();
    test::TestWorld tw;
    tw.world().addSystem(std::make_unique<AudioSystem>(std::move(dev)));
    auto& s = makeSource(tw, clip);
    // Runs before play(), so pitch, mixer or listener volume already hold when the voice starts.
    setUp(s);
    s.play();
    tw.step(0.f);  // the frame's end hands the voice to OpenAL
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * kRate) * 2);
    raw->render(out.data(), static_cast<int>(out.size() / 2));
    auto file = tw.dataDir() / "heard.wav";
    writeWav(file, out, kRate);
    auto back = AudioClip::loadFile(file.string(), error);
    if (!back || back->channels() != 2 || back->frequency() != kRate) return r;
    r.pcm = back->pcm();
    r.ok = true;
    return r;
}

}  // namespace

TEST(AudioOutput, LevelFollowsGainAndPlaybackTimeFollowsPitch) {
    auto clip = sine(0.4f, 441.f, 22050, 0.5f);
    auto full = render(clip, 0.3f, [](AudioSource&) {});
    if (!full.ok) GTEST_SKIP() << "OpenAL cannot open a loopback device here; the level check needs one";
    auto mixer = AudioMixer::makeDefault();
    mixer->setFloat("Volume", -6.f);
    auto half = render(clip, 0.3f, [&](AudioSource& s) { s.outputAudioMixer = mixer; });
    // Values 2000 to 12000 are frames 1000 to 6000, about 0.05 to 0.27 s, away from both ends of
    // the sound. Comparing the ratio of the two levels cancels out the device's own level.
    float a = rms(full.pcm, 2000, 12000), b = rms(half.pcm, 2000, 12000);
    EXPECT_GT(a, 1000.f);
    EXPECT_NEAR(b / a, 0.501f, 0.03f);

    auto silent = render(clip, 0.2f, [](AudioSource&) { AudioListener::setVolume(0.f); });
    EXPECT_LT(rms(silent.pcm, 0, silent.pcm.size()), 1.f);

    // At pitch 2 the 0.4 s clip is over after 0.2 s of output.
    auto fast = render(clip, 0.4f, [](AudioSource& s) { s.pitch = 2; });
    // 2205 values with both channels counted, so k * f lies at k times 50 ms.
    const std::size_t f = 22050 * 2 / 20;  // samples in 50 ms
    EXPECT_GT(rms(fast.pcm, 2 * f, 3 * f), 1000.f);  // 0.10..0.15 s: playing
    EXPECT_LT(rms(fast.pcm, 5 * f, 8 * f), 10.f);    // 0.25..0.40 s: done
    // The full render holds 0.3 s, exactly 6 * f values, so this is its last 50 ms.
    EXPECT_GT(rms(full.pcm, 5 * f, 6 * f), 1000.f);  // at pitch 1 still going then
}

TEST(AudioOutput, StreamedClipIsHeard) {
    std::string error;
    auto dev = AudioDevice::openLoopback(22050, error);
    if (!dev) GTEST_SKIP() << error;
    AudioDevice* raw = dev.get();
    test::TestWorld tw;
    tw.world().addSystem(std::make_unique<AudioSystem>(std::move(dev)));
    auto music = assets::load<AudioClip>("sounds/music_low_loop.ogg");
    ASSERT_TRUE(music && music->streamed());
    auto& s = makeSource(tw, music);
    s.loop = true;
    s.play();
    tw.step(0.f);
    EXPECT_EQ(raw->voiceCount(), 1);
    std::vector<std::int16_t> out(22050 * 2 * 2);
    raw->render(out.data(), 22050 * 2);  // two seconds: many stream buffers
    // Index 44100 is where the second second begins. No world step ran during the render, so the
    // stream had to be kept supplied without one.
    EXPECT_GT(rms(out, 22050 * 2, out.size()), 50.f);
    // The device's voice is freed by stop() itself; no step is needed before the count drops.
    s.stop();
    EXPECT_EQ(raw->voiceCount(), 0);
}
