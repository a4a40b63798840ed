/*
 * Feeds a byte buffer to libsndfile through callbacks and hands back interleaved 16-bit frames.
 * open checks the file tag, resets the state, opens the library handle and then refuses
 * unsupported channel counts and sample rates; read and seek work on that handle and report 0 or
 * false while there is none. The bytes are not copied, so the buffer has to stay in place as long
 * as the handle is used.
 */
#include "engine/audio/SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace engine::audio {

// The cursor over the caller's bytes together with the library handle that reads through it;
// libsndfile gets its address as user data, so it must not move while the file is open.
struct SoundDecoder::Impl {
    const unsigned char* data = nullptr;
    sf_count_t size = 0, pos = 0;
    SNDFILE* file = nullptr;
    SF_INFO info{};

    static Impl& of(void* user) { return *static_cast<Impl*>(user); }
    static sf_count_t length(void* u) { return of(u).size; }
    static sf_count_t seekTo(sf_count_t offset, int whence, void* u) {
        Impl& m = of(u);
        sf_count_t base = whence == SEEK_CUR ? m.pos : whence == SEEK_END ? m.size : 0;
        sf_count_t to = base + offset;
        if (to < 0 || to > m.size) return -1;
        m.pos = to;
        return m.pos;
    }
    static sf_count_t readInto(void* dst, sf_count_t count, void* u) {
        Impl& m = of(u);
        // With 10 bytes left, a request for 64 copies 10, and at the end it returns 0.
        sf_count_t n = std::max<sf_count_t>(0, std::min(count, m.size - m.pos));
        if (n > 0) std::memcpy(dst, m.data + m.pos, static_cast<std::size_t>(n));
        m.pos += n;
        return n;
    }
    static sf_count_t writeFrom(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* u) { return of(u).pos; }
};

SoundDecoder::SoundDecoder() : impl_(std::make_unique<Impl>()) {}

SoundDecoder::~SoundDecoder() {
    if (impl_->file) sf_close(impl_->file);
}

bool SoundDecoder::open(const unsigned char* data, std::size_t size, std::string& error) {
    static SF_VIRTUAL_IO io = {&Impl::length, &Impl::seekTo, &Impl::readInto, &Impl::writeFrom, &Impl::tell};
    // Only the containers the game ships or accepts reach the library's readers (it also
    // reads many other formats by content, each a further way for a damaged file in).
    auto magic = [&](const char* tag) { return size >= 4 && std::memcmp(data, tag, 4) == 0; };
    if (!magic("RIFF") && !magic("OggS") && !magic("fLaC")) {
        error = "not a WAV, OGG or FLAC file";
        return false;
    }
    Impl& m = *impl_;
    // Closing comes first, since the reset below clears the handle and rewinds the cursor.
    if (m.file) sf_close(m.file);
    m = Impl{};
    m.data = data;
    m.size = static_cast<sf_count_t>(size);
    m.file = sf_open_virtual(&io, SFM_READ, &m.info, &m);
    if (!m.file) {
        // There is no handle to ask after a failed open, so null fetches the library's own last
        // error.
        error = sf_strerror(nullptr);
        return false;
    }
    if (m.info.channels < 1 || m.info.channels > 2) {
        error = std::to_string(m.info.channels) + " channels (only mono and stereo are supported)";
        return false;
    }
    if (m.info.samplerate < 1000 || m.info.samplerate > 384000) {
        error = "sample rate " + std::to_string(m.info.samplerate) + " Hz is out of range";
        return false;
    }
    // Float sources are scaled into the 16-bit range rather than clipped at +-1 of it.
    sf_command(m.file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    return true;
}

int SoundDecoder::channels() const { return impl_->info.channels; }
int SoundDecoder::frequency() const { return impl_->info.samplerate; }
std::int64_t SoundDecoder::frames() const { return std::max<sf_count_t>(0, impl_->info.frames); }

// The output needs room for frames times channels() samples: 1024 stereo frames fill 2048.
std::int64_t SoundDecoder::read(std::int16_t* out, std::int64_t frames) {
    if (!impl_->file || frames <= 0) return 0;
    sf_count_t n = sf_readf_short(impl_->file, out, frames);
    return std::max<sf_count_t>(0, n);
}

bool SoundDecoder::seek(std::int64_t frame) {
    return impl_->file && sf_seek(impl_->file, std::clamp<sf_count_t>(frame, 0, frames()), SEEK_SET) >= 0;
}

}  // namespace engine::audio
