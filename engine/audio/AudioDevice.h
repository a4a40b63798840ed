#pragma once
// The OpenAL side of sound: a device with a context, one OpenAL source per playing voice,
// clip buffers made on first use, and streamed clips decoded as they play. Everything
// the game observes (is playing, time) is kept by the AudioSystem in game time; the
// device only makes it heard. OpenAL's headers stay in the .cpp.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

class AudioClip;

namespace audio::detail {
// A clip is gone: every open device frees the buffer it made for it.
void forgetClip(std::uint64_t clipId);
}  // namespace audio::detail

// Where and how loud one voice sounds, already mixed down: the gain includes volume,
// mixer, distance and listener volume. Position is in the listener's frame (engine axes:
// +x right, +y up, +z forward); the origin means "inside the head" (flat 2D).
struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    Vector3 position{};
    bool loop = false;
};

class AudioDevice {
public:
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The output device, opened on first use and kept for the process (headless runs set
    // ALSOFT_DRIVERS=null: OpenAL mixes into nothing). Null when none can be opened; the
    // reason is logged once and the game keeps running silently.
    static AudioDevice* shared();
    // An OpenAL device that mixes only when asked (render), for checking what would be
    // heard: stereo, 16-bit, at `frequency`. Null with `error` if OpenAL lacks loopback.
    static std::unique_ptr<AudioDevice> openLoopback(int frequency, std::string& error);

    const std::string& name() const;
    bool isLoopback() const;
    int frequency() const;

    // 0 when no OpenAL source is free (the sound is then only simulated).
    unsigned startVoice(const std::shared_ptr<const AudioClip>& clip, float offsetSeconds, const VoiceParams& p);
    void updateVoice(unsigned voice, const VoiceParams& p);
    void pauseVoice(unsigned voice, bool paused);
    void stopVoice(unsigned voice);  // frees it
    // Seconds into the clip as OpenAL plays it (decoded clips only; streams report -1).
    float voiceOffset(unsigned voice) const;
    int voiceCount() const;

    // Keeps streams fed and restarts a stream that ran dry. Once per frame.
    void update();
    // Loopback devices: mixes `frames` stereo frames into `out` (2 × frames samples).
    bool render(std::int16_t* out, int frames);

    struct Impl;

private:
    explicit AudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
