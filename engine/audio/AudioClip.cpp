#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/AudioDevice.h"

namespace engine {

NL_REGISTER(AudioClip) {}

namespace {

std::atomic<std::uint64_t> g_nextClipId{1};

std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// RIFF/WAVE with a "fmt " and a "data" chunk; everything converted to 16-bit.
bool readWav(const unsigned char* d, std::size_t n, std::vector<std::int16_t>& out, int& channels, int& freq,
             std::string& error) {
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= n) {
        std::uint32_t size = u32(d + pos + 4);
        const unsigned char* body = d + pos + 8;
        std::size_t avail = n - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                error = "truncated fmt chunk";
                return false;
            }
            format = u16(body);
            channels = u16(body + 2);
            freq = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // WAVE_FORMAT_EXTENSIBLE: sub-format
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            dataSize = std::min<std::size_t>(size, avail);  // a truncated file keeps what it has
        }
        pos += 8 + size + (size & 1);
    }
    if (!format) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (only mono and stereo are supported)";
        return false;
    }
    if (freq < 1000 || freq > 384000) {
        error = "sample rate " + std::to_string(freq) + " Hz is out of range";
        return false;
    }
    int bytes = bits / 8;
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        error = "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
    }
    std::size_t count = dataSize / static_cast<std::size_t>(bytes);
    count -= count % static_cast<std::size_t>(channels);
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * static_cast<std::size_t>(bytes);
        int v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, s, 4);
            f = std::max(-1.f, std::min(1.f, f));
            v = static_cast<int>(f * 32767.f);
        } else if (bits == 8) {
            v = (static_cast<int>(s[0]) - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(u16(s));
        } else if (bits == 24) {
            v = static_cast<std::int16_t>(s[1] | (s[2] << 8));
        } else {
            v = static_cast<std::int16_t>(u16(s + 2));
        }
        out[i] = static_cast<std::int16_t>(v);
    }
    return true;
}

}  // namespace

AudioClip::AudioClip() : id_(g_nextClipId++) {}

AudioClip::~AudioClip() { audio::detail::forgetClip(id_); }

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<std::int16_t> pcm, int channels,
                                             int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels_ = std::max(1, std::min(2, channels));
    c->frequency_ = std::max(1, frequency);
    pcm.resize(pcm.size() - pcm.size() % static_cast<std::size_t>(c->channels_));
    c->samples_ = static_cast<int>(pcm.size()) / c->channels_;
    c->pcm_ = std::move(pcm);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromMemory(const unsigned char* d, std::size_t n, const std::string& label,
                                                 std::string& error, float streamAbove) {
    auto c = std::make_shared<AudioClip>();
    c->name = label;
    if (n >= 4 && std::memcmp(d, "OggS", 4) == 0) {
        int err = 0;
        stb_vorbis* v = stb_vorbis_open_memory(d, static_cast<int>(n), &err, nullptr);
        if (!v) {
            error = label + ": not a readable OGG Vorbis file (decoder error " + std::to_string(err) + ")";
            return nullptr;
        }
        stb_vorbis_info info = stb_vorbis_get_info(v);
        unsigned frames = stb_vorbis_stream_length_in_samples(v);
        c->channels_ = info.channels;
        c->frequency_ = static_cast<int>(info.sample_rate);
        c->samples_ = static_cast<int>(frames);
        if (c->channels_ < 1 || c->channels_ > 2) {
            stb_vorbis_close(v);
            error = label + ": " + std::to_string(c->channels_) + " channels (only mono and stereo are supported)";
            return nullptr;
        }
        if (c->length() > streamAbove) {
            c->encoded_.assign(d, d + n);
        } else {
            c->pcm_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(c->channels_));
            int got = stb_vorbis_get_samples_short_interleaved(v, c->channels_, c->pcm_.data(),
                                                               static_cast<int>(c->pcm_.size()));
            c->pcm_.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(c->channels_));
            c->samples_ = got;
        }
        stb_vorbis_close(v);
        return c;
    }
    int channels = 0, freq = 0;
    std::string why;
    if (!readWav(d, n, c->pcm_, channels, freq, why)) {
        error = label + ": " + why + " (expected a WAV or OGG Vorbis file)";
        return nullptr;
    }
    c->channels_ = channels;
    c->frequency_ = freq;
    c->samples_ = static_cast<int>(c->pcm_.size()) / channels;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& file, std::string& error, float streamAbove) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromMemory(bytes.data(), bytes.size(), file, error, streamAbove);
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
