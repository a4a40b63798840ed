/*
 * Builds sound clips from raw samples, from encoded bytes or from a file. A file goes from
 * loadFile to fromMemory, where its length picks one of two forms: decoded samples in pcm_ or a
 * copy of the encoded bytes in encoded_, not both. Each clip takes an id when constructed and
 * reports it to the audio code when destroyed.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/platform/Files.h"

namespace engine {

NL_REGISTER(AudioClip) {}

namespace {
// Atomic, so clips constructed on different threads still get different ids.
std::atomic<std::uint64_t> g_nextClipId{1};
}  // namespace

AudioClip::AudioClip() : id_(g_nextClipId++) {}

AudioClip::~AudioClip() { audio::detail::forgetClip(id_); }

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<std::int16_t> pcm, int channels,
                                             int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels_ = std::max(1, std::min(2, channels));
    // At least 1, which keeps the division in length() meaningful.
    c->frequency_ = std::max(1, frequency);
    // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
    pcm.resize(pcm.size() - pcm.size() % static_cast<std::size_t>(c->channels_));
    c->samples_ = static_cast<int>(pcm.size()) / c->channels_;
    c->pcm_ = std::move(pcm);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromMemory(const unsigned char* d, std::size_t n, const std::string& label,
                                                 std::string& error, float streamAbove) {
    auto c = std::make_shared<AudioClip>();
    c->name = label;
    audio::SoundDecoder dec;
    std::string why;
    if (!dec.open(d, n, why)) {
        error = label + ": not a readable sound file (" + why + ")";
        return nullptr;
    }
    c->channels_ = dec.channels();
    c->frequency_ = dec.frequency();
    // The header's length decides streaming; a damaged header cannot make a huge allocation,
    // since decoding appends chunk by chunk and stops at the stream length limit.
    double seconds = static_cast<double>(dec.frames()) / c->frequency_;
    if (seconds > streamAbove) {
        c->samples_ = static_cast<int>(std::min<std::int64_t>(dec.frames(), std::numeric_limits<int>::max()));
        // A copy is needed because the caller's buffer may not outlive the call; loadFile's is a
        // local.
        c->encoded_.assign(d, d + n);
        return c;
    }
    // The extra frame leaves room for rounding down. At 44100 Hz and 10 s the limit is 441001, so
    // a clip of exactly 10 s is decoded whole.
    const std::int64_t limit = static_cast<std::int64_t>(std::max(streamAbove, 0.f) * c->frequency_) + 1;
    constexpr std::int64_t kChunk = 4096;
    std::int64_t got = 0;
    while (got < limit) {
        // Makes room for a full chunk; a short read leaves a surplus that the resize after the
        // loop trims.
        c->pcm_.resize(static_cast<std::size_t>((got + kChunk) * c->channels_));
        std::int64_t r = dec.read(c->pcm_.data() + got * c->channels_, std::min(kChunk, limit - got));
        if (r <= 0) break;
        got += r;
    }
    c->pcm_.resize(static_cast<std::size_t>(got * c->channels_));
    // Counts the frames really decoded, not those the header announced.
    c->samples_ = static_cast<int>(got);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& file, std::string& error, float streamAbove) {
    std::error_code ec;
    // With an error code, a failed check gives false instead of throwing, and the read below
    // reports the problem.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not a sound file";
        return nullptr;
    }
    // From the file layer: a streamed clip keeps its own copy of the encoded bytes, so it
    // seeks in memory whether the clip came from a folder or from inside an archive.
    std::string bytes;
    if (!files::read(file, bytes, error)) return nullptr;
    return fromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), file, error, streamAbove);
}

namespace {
[[maybe_unused]] const bool g_loader = [] {
    assets::registerLoader(AudioClip::staticClass(),
                           [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                               auto c = AudioClip::loadFile(file.string(), error);
                               if (c) c->name = file.stem().string();
                               return c;
                           });
    return true;
}();
}  // namespace

}  // namespace engine
