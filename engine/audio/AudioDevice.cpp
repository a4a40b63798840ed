/*
 * Plays voices through OpenAL: startVoice makes a source for a clip and hands back a number, which
 * the other voice calls look up. A decoded clip is uploaded once per device and shared by its
 * voices, while a streamed clip is decoded piece by piece into a few buffers owned by its voice.
 * update() must run regularly to refill those buffers; render() calls it itself. OpenAL acts on
 * whichever context is current, so the methods that touch voices or buffers switch to their own
 * device first.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Every open device, for freeing clip buffers. Never destroyed: clips in the asset cache
// may be freed during exit after other statics.
std::vector<AudioDevice::Impl*>& devices() {
    static auto* v = new std::vector<AudioDevice::Impl*>();
    return *v;
}

// The context last bound by makeCurrent, so using the same device again costs no switch. It stays
// right only while contexts are changed through makeCurrent and close.
ALCcontext* g_currentContext = nullptr;

constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 8192;  // per buffer: ~0.19 s at 44.1 kHz

ALenum formatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    bool loopback = false;
    int frequency = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unordered_map<std::uint64_t, ALuint> buffers;  // by clip id

    // Nothing frees the OpenAL objects when a voice is destroyed: release() must run first, or its
    // source and stream buffers leak. The shared pointer keeps the clip alive for as long as the
    // voice exists.
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
        // Streams only.
        std::unique_ptr<audio::SoundDecoder> stream;
        ALuint streamBuffers[kStreamBuffers] = {};
        bool loop = false;
        bool ended = false;   // the decoder reached the end (no loop)
        bool paused = false;
    };
    std::unordered_map<unsigned, Voice> voices;
    unsigned nextVoice = 1;
    std::vector<std::int16_t> scratch;

    void makeCurrent() {
        if (g_currentContext != context) {
            alcMakeContextCurrent(context);
            g_currentContext = context;
        }
    }

    ALuint bufferFor(const AudioClip& c) {
        if (auto it = buffers.find(c.id()); it != buffers.end()) return it->second;
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(b, formatOf(c.channels()), c.pcm().data(),
                     static_cast<ALsizei>(c.pcm().size() * sizeof(std::int16_t)), c.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers[c.id()] = b;
        return b;
    }

    // Decodes the next chunk of a stream into `b`; false at the end of a non-looping one.
    bool fill(Voice& v, ALuint b) {
        const int ch = v.clip->channels();
        // One scratch block serves all streams of the device, since alBufferData copies the
        // samples before the next fill overwrites them.
        scratch.resize(static_cast<std::size_t>(kStreamFrames * ch));
        int got = 0;
        bool rewound = false;  // an empty stream must not loop forever
        while (got < kStreamFrames) {
            int n = static_cast<int>(v.stream->read(scratch.data() + got * ch, kStreamFrames - got));
            if (n > 0) {
                got += n;
                rewound = false;
                continue;
            }
            // With looping on, an empty read means the end, so decoding goes on from the start
            // within the same buffer and the loop has no gap. A second empty read straight after a
            // rewind gives up.
            if (!v.loop || rewound) break;
            if (!v.stream->seek(0)) break;
            rewound = true;
        }
        // A partly filled buffer still counts as a success and is queued at its real length; only
        // a fill that got no frames at all marks the voice as ended.
        if (got == 0) {
            v.ended = true;
            return false;
        }
        alBufferData(b, formatOf(ch), scratch.data(), static_cast<ALsizei>(got * ch * sizeof(std::int16_t)),
                     v.clip->frequency());
        return true;
    }

    static void apply(ALuint s, const VoiceParams& p) {
        // OpenAL is right-handed with -z ahead; the engine is left-handed with +z ahead.
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcef(s, AL_GAIN, std::max(0.f, p.gain));
        alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 16.f));
    }

    // The order matters: OpenAL won't delete a buffer still attached to a source, so the source is
    // stopped, emptied and deleted before the stream buffers go. A decoded clip's buffer is left
    // alone because other voices may share it.
    void release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        if (v.stream) {
            alDeleteBuffers(kStreamBuffers, v.streamBuffers);
            v.stream.reset();
        }
        alGetError();
    }

    // Tears down from the inside out: sources, buffers, context, then device, as a device won't
    // close while it still has contexts or buffers. A second call finds no device and returns.
    void close() {
        if (!device) return;
        makeCurrent();
        for (auto& [id, v] : voices) release(v);
        voices.clear();
        for (auto& [id, b] : buffers) alDeleteBuffers(1, &b);
        buffers.clear();
        alcMakeContextCurrent(nullptr);
        g_currentContext = nullptr;
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        device = nullptr;
        context = nullptr;
    }
};

// Only devices that uploaded the clip have an entry; streamed clips have none, since their buffers
// belong to voices. The owning device is made current first, because a buffer number means nothing
// on another device.
void audio::detail::forgetClip(std::uint64_t clipId) {
    for (AudioDevice::Impl* d : devices()) {
        auto it = d->buffers.find(clipId);
        if (it == d->buffers.end()) continue;
        d->makeCurrent();
        alDeleteBuffers(1, &it->second);
        alGetError();
        d->buffers.erase(it);
    }
}

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    devices().push_back(impl_.get());
    impl_->makeCurrent();
    alDistanceModel(AL_NONE);  // distance is mixed in by the AudioSystem (spatial blend, rolloff)
    alDopplerFactor(0.f);
    alListener3f(AL_POSITION, 0, 0, 0);
    // Facing -z with +y up. The listener stays put: voice positions already arrive in its frame,
    // and sources are marked relative to it.
    const ALfloat orient[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orient);
    alGetError();
}

AudioDevice::~AudioDevice() {
    auto& d = devices();
    // Leaves the list before closing: dropping the voices can release the last reference to a
    // clip, and a forgetClip call made then must not find a device that is half torn down.
    d.erase(std::remove(d.begin(), d.end(), impl_.get()), d.end());
    impl_->close();
}

AudioDevice* AudioDevice::shared() {
    static AudioDevice* dev = [] () -> AudioDevice* {
        ALCdevice* d = alcOpenDevice(nullptr);
        if (!d) {
            log::warning("audio: no sound device could be opened; sounds are kept in time but not heard");
            return nullptr;
        }
        ALCcontext* c = alcCreateContext(d, nullptr);
        if (!c) {
            alcCloseDevice(d);
            log::warning("audio: the sound device refused a context; sounds are kept in time but not heard");
            return nullptr;
        }
        auto impl = std::make_unique<Impl>();
        impl->device = d;
        impl->context = c;
        const ALCchar* n = alcGetString(d, ALC_DEVICE_SPECIFIER);
        impl->name = n ? n : "default";
        ALCint f = 0;
        alcGetIntegerv(d, ALC_FREQUENCY, 1, &f);
        impl->frequency = f;
        // Kept for the whole run, closed at exit.
        static AudioDevice* kept = new AudioDevice(std::move(impl));
        std::atexit([] { delete kept; });
        return kept;
    }();
    return dev;
}

std::unique_ptr<AudioDevice> AudioDevice::openLoopback(int frequency, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderFn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openFn || !renderFn) {
        error = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    ALCdevice* d = openFn(nullptr);
    if (!d) {
        error = "OpenAL could not open a loopback device";
        return nullptr;
    }
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c) {
        alcCloseDevice(d);
        error = "OpenAL refused a loopback context at " + std::to_string(frequency) + " Hz";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = d;
    impl->context = c;
    impl->loopback = true;
    impl->frequency = frequency;
    impl->renderSamples = renderFn;
    impl->name = "loopback";
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

const std::string& AudioDevice::name() const { return impl_->name; }
bool AudioDevice::isLoopback() const { return impl_->loopback; }
int AudioDevice::frequency() const { return impl_->frequency; }
// Counts paused voices and ones that have played out too, since a voice leaves the map only when
// it is stopped or the device closes.
int AudioDevice::voiceCount() const { return static_cast<int>(impl_->voices.size()); }

unsigned AudioDevice::startVoice(const std::shared_ptr<const AudioClip>& clip, float offset, const VoiceParams& p) {
    Impl& m = *impl_;
    if (!clip || clip->samples() <= 0) return 0;
    m.makeCurrent();
    alGetError();
    Impl::Voice v;
    v.clip = clip;
    v.loop = p.loop;
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    // OpenAL's default ceiling is 1, which would cut off gains above full volume; this allows up
    // to 4.
    alSourcef(v.source, AL_MAX_GAIN, 4.f);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.f);
    Impl::apply(v.source, p);
    offset = std::max(0.f, offset);
    if (clip->streamed()) {
        v.stream = std::make_unique<audio::SoundDecoder>();
        std::string why;
        if (!v.stream->open(clip->encoded().data(), clip->encoded().size(), why)) {
            alDeleteSources(1, &v.source);
            return 0;
        }
        if (offset > 0) v.stream->seek(static_cast<std::int64_t>(offset * static_cast<float>(clip->frequency())));
        alGenBuffers(kStreamBuffers, v.streamBuffers);
        // A short stream may not need all the buffers: 10000 frames without looping give one of
        // 8192 and one of 1808, so two are queued. The others stay allocated until release().
        int queued = 0;
        for (ALuint b : v.streamBuffers) {
            if (!m.fill(v, b)) break;
            ++queued;
        }
        alSourceQueueBuffers(v.source, queued, v.streamBuffers);
    } else {
        ALuint b = m.bufferFor(*clip);
        if (!b) {
            alDeleteSources(1, &v.source);
            return 0;
        }
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b));
        alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (offset > 0) alSourcef(v.source, AL_SEC_OFFSET, std::min(offset, clip->length()));
    }
    alSourcePlay(v.source);
    // OpenAL keeps the first error until it is read, so a failed setup call above ends up here as
    // well as a failed play.
    if (alGetError() != AL_NO_ERROR) {
        m.release(v);
        return 0;
    }
    unsigned id = m.nextVoice++;
    // 0 means no voice, so the counter skips it when it wraps.
    if (m.nextVoice == 0) m.nextVoice = 1;
    m.voices.emplace(id, std::move(v));
    return id;
}

void AudioDevice::updateVoice(unsigned id, const VoiceParams& p) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    impl_->makeCurrent();
    Impl::apply(it->second.source, p);
    // Only decoded clips use OpenAL's own looping. A stream's source must not loop, or its buffers
    // would never count as processed; fill() reads the loop flag instead.
    if (!it->second.stream && it->second.loop != p.loop)
        alSourcei(it->second.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    it->second.loop = p.loop;
}

void AudioDevice::pauseVoice(unsigned id, bool paused) {
    auto it = impl_->voices.find(id);
    // The same-state check matters: alSourcePlay on a source that is already playing would restart
    // it from the beginning, while on a paused one it resumes.
    if (it == impl_->voices.end() || it->second.paused == paused) return;
    impl_->makeCurrent();
    it->second.paused = paused;
    if (paused) alSourcePause(it->second.source);
    else alSourcePlay(it->second.source);
}

void AudioDevice::stopVoice(unsigned id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    impl_->makeCurrent();
    impl_->release(it->second);
    impl_->voices.erase(it);
}

float AudioDevice::voiceOffset(unsigned id) const {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end() || it->second.stream) return -1.f;
    impl_->makeCurrent();
    ALfloat s = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &s);
    return s;
}

void AudioDevice::update() {
    Impl& m = *impl_;
    if (m.voices.empty()) return;
    m.makeCurrent();
    for (auto& [id, v] : m.voices) {
        if (!v.stream || v.paused) continue;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(v.source, 1, &b);
            // Once the stream has ended, buffers are taken off and not put back, so the queue
            // empties and the source stops by itself.
            if (!v.ended && m.fill(v, b)) alSourceQueueBuffers(v.source, 1, &b);
        }
        ALint state = 0, queued = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        if (state == AL_STOPPED && queued > 0) alSourcePlay(v.source);  // ran dry during a long frame
    }
    alGetError();
}

bool AudioDevice::render(std::int16_t* out, int frames) {
    if (!impl_->loopback || !impl_->renderSamples || frames <= 0) return false;
    impl_->makeCurrent();
    // In slices, so streams are refilled as they would be between frames.
    while (frames > 0) {
        // 5000 frames are mixed as 2048, 2048 and 904. At normal pitch and equal rates, a slice
        // uses up a quarter of one stream buffer, well within the queue.
        int n = std::min(frames, 2048);
        update();
        impl_->makeCurrent();
        impl_->renderSamples(impl_->device, out, n);
        out += n * 2;
        frames -= n;
    }
    return true;
}

}  // namespace engine
