#pragma once
// Decodes sound files held in memory (WAV, OGG/Vorbis, FLAC) to 16-bit samples through
// libsndfile's seekable virtual reads: short clips are decoded whole, long ones chunk by
// chunk as they play. A damaged file is an open error, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class SoundDecoder {
public:
    SoundDecoder();
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // The bytes must outlive the decoder. False with `error` saying why; only WAV (RIFF),
    // OGG and FLAC files are opened.
    bool open(const unsigned char* data, std::size_t size, std::string& error);
    int channels() const;
    int frequency() const;
    std::int64_t frames() const;  // sample frames per channel
    // Up to `frames` interleaved frames into `out`; returns the frames read (0 at the end).
    std::int64_t read(std::int16_t* out, std::int64_t frames);
    bool seek(std::int64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::audio
