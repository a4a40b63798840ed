#pragma once
// A sound: decoded 16-bit samples for short clips, the file's bytes for long ones (music,
// ambience beds), which the device decodes as they play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
    NL_CLASS(AudioClip, Asset)
public:
    AudioClip();
    ~AudioClip() override;

    // Seconds of audio at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.f; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return samples_; }  // sample frames (per channel)
    bool streamed() const { return !encoded_.empty(); }
    std::uint64_t id() const { return id_; }

    // Interleaved samples of a decoded clip; empty for a streamed one.
    const std::vector<std::int16_t>& pcm() const { return pcm_; }
    // The sound file of a streamed clip.
    const std::vector<unsigned char>& encoded() const { return encoded_; }

    // A clip made at run time (generated tones, tests). Interleaved samples.
    static std::shared_ptr<AudioClip> create(std::string name, std::vector<std::int16_t> pcm, int channels,
                                             int frequency);
    // Reads a WAV, OGG/Vorbis or FLAC file (mono or stereo), by content. Clips longer than
    // `streamAbove` seconds stay encoded and are streamed. A damaged file is an error naming it.
    static std::shared_ptr<AudioClip> loadFile(const std::string& file, std::string& error, float streamAbove = 10.f);
    static std::shared_ptr<AudioClip> fromMemory(const unsigned char* data, std::size_t size, const std::string& label,
                                                 std::string& error, float streamAbove = 10.f);

    std::string name;

private:
    std::vector<std::int16_t> pcm_;
    std::vector<unsigned char> encoded_;
    int frequency_ = 0, channels_ = 0, samples_ = 0;
    std::uint64_t id_ = 0;
};

}  // namespace engine
