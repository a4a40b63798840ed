/*
 * Advances each playing voice by the frame's real time and then makes the output device match, so
 * playback timing does not depend on a device being there. Sources and listeners sit in plain
 * pointer lists; once a frame, frameEnd takes the listener's pose, works out one gain and
 * direction per source, then steps, drops, starts or updates that source's voices. The device and
 * the main mixer are opened on first request, which sceneLoaded makes early, and the outcome is
 * kept, failure included.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Files.h"

namespace engine {

AudioSystem::AudioSystem() = default;
// owned_ is declared before device_, so it already holds the device when its pointer is read;
// deviceTried_ starts true so that device() never swaps in the shared one.
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : owned_(std::move(device)), device_(owned_.get()), deviceTried_(true) {}

AudioSystem::~AudioSystem() {
    // Sources normally left in their disable hooks; free what is still sounding.
    for (AudioSource* s : sources_) {
        for (auto& v : s->voices_)
            if (v.deviceVoice) releaseVoice(v.deviceVoice), v.deviceVoice = 0;
        s->system_ = nullptr;
    }
}

AudioSystem& AudioSystem::of(World& w) {
    if (auto* s = w.system<AudioSystem>()) return *s;
    return *w.addSystem(std::make_unique<AudioSystem>());
}

AudioDevice* AudioSystem::device() {
    // Tested before the attempt, so a system that is switched off from the start never opens a
    // device.
    if (!deviceEnabled_) return nullptr;
    if (!deviceTried_) {
        deviceTried_ = true;
        device_ = AudioDevice::shared();
    }
    return device_;
}

std::shared_ptr<AudioMixer> AudioSystem::mainMixer() {
    if (!mainMixerTried_) {
        mainMixerTried_ = true;
        const char* path = "audio/Main.mixer.json";
        if (files::exists(assets::resolve(path))) {
            std::string error;
            mainMixer_ = std::dynamic_pointer_cast<AudioMixer>(assets::load(AudioMixer::staticClass(), path, error));
            if (!mainMixer_) log::error(error);
        }
    }
    return mainMixer_;
}

const AudioListener* AudioSystem::listener() const {
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::add(AudioSource& s) {
    // A source listed twice would have its voices advanced twice a frame.
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end()); }

void AudioSystem::releaseVoice(unsigned v) {
    if (AudioDevice* d = device()) d->stopVoice(v);
}

// With a range of 1 to 500, distance 4 gives 0.25 and distance 1000 gives 1/500. The floor on minD
// keeps the division away from zero, and a maxD below minD is raised to it, which gives 1 at every
// distance.
float AudioSystem::rolloff(float d, float minD, float maxD) {
    minD = std::max(minD, 1e-3f);
    maxD = std::max(maxD, minD);
    d = std::min(d, maxD);
    return d <= minD ? 1.f : minD / d;
}

void AudioSystem::sceneLoaded(World&) {
    device();
    mainMixer();
}

void AudioSystem::frameEnd(World& w) {
    const Clock& c = w.clock();
    const bool gamePaused = c.timeScale <= 0.f || listenerPaused;
    // Unscaled, so slow motion leaves sounds at normal speed; only a scale of 0 or less holds
    // them.
    const float dt = c.unscaledDeltaTime;
    AudioDevice* dev = device();

    // The listener's frame: its world pose, or the origin looking down +z.
    Vector3 lpos{};
    Quaternion linv = Quaternion::identity();
    if (const AudioListener* l = listener()) {
        lpos = l->transform().position();
        linv = l->transform().rotation().inverse();
    }

    for (std::size_t si = 0; si < sources_.size(); ++si) {
        AudioSource& s = *sources_[si];
        if (s.voices_.empty()) continue;
        s.resolveOutput();
        const float pitch = std::isfinite(s.pitch) ? std::max(0.f, s.pitch) : 1.f;
        const bool held = s.paused_ || (gamePaused && !s.ignoreListenerPause);

        // Gain and placement shared by the source's voices.
        float gain = std::clamp(std::isfinite(s.volume) ? s.volume : 0.f, 0.f, 1.f);
        if (s.mixer_) gain *= s.mixer_->groupGain(s.group_);
        const float blend = std::clamp(std::isfinite(s.spatialBlend) ? s.spatialBlend : 0.f, 0.f, 1.f);
        Vector3 place{};
        if (blend > 0.f) {
            Vector3 local = linv * (s.transform().position() - lpos);
            float dist = local.magnitude();
            // Blend mixes between no attenuation and the full rolloff: a rolloff of 0.25 at blend
            // 0.5 gives 0.625.
            gain *= 1.f + (rolloff(dist, s.minDistance, s.maxDistance) - 1.f) * blend;
            Vector3 dir = dist > 1e-4f ? local / dist : Vector3::forward();
            place = Vector3::lerp(Vector3::forward(), dir, blend).normalized();
        }
        gain *= listenerVolume;
        if (s.mute) gain = 0.f;
        s.lastGain_ = gain;

        for (std::size_t vi = 0; vi < s.voices_.size();) {
            AudioSource::Voice& v = s.voices_[vi];
            const float len = v.clip ? v.clip->length() : 0.f;
            const bool loops = !v.oneShot && s.loop;
            bool finished = len <= 0.f;
            if (!held && !finished) {
                if (v.fresh) {
                    // The first frame that is not held only clears the flag; adding dt would skip
                    // time that passed before the sound began.
                    v.fresh = false;
                } else if (v.delay > 0.f) {
                    v.delay = std::max(0.f, v.delay - dt);
                } else {
                    v.position += dt * pitch;
                    if (v.position >= len) {
                        // Keeps the overshoot: in a 2 s clip, 2.1 wraps to 0.1.
                        if (loops) v.position = std::fmod(v.position, len);
                        else finished = true;
                    }
                }
            }
            if (finished) {
                if (v.deviceVoice && dev) dev->stopVoice(v.deviceVoice);
                s.voices_.erase(s.voices_.begin() + static_cast<std::ptrdiff_t>(vi));
                continue;
            }
            if (dev) {
                VoiceParams p{gain * v.volumeScale, pitch, place, loops};
                const bool silentHold = held || pitch <= 0.f;
                if (!v.deviceVoice && v.delay <= 0.f && !silentHold) {
                    // Starts at the voice's own position, so one that ran without a device joins
                    // in step.
                    v.deviceVoice = dev->startVoice(v.clip, v.position, p);
                    v.devicePaused = false;
                } else if (v.deviceVoice) {
                    dev->updateVoice(v.deviceVoice, p);
                    if (v.devicePaused != silentHold) {
                        dev->pauseVoice(v.deviceVoice, silentHold);
                        v.devicePaused = silentHold;
                    }
                }
            }
            ++vi;
        }
        // A pause ends with the last voice, so the flag does not carry over to sounds started
        // later.
        if (s.voices_.empty()) s.paused_ = false;
    }
    if (dev) dev->update();
}

}  // namespace engine
