/*
 * Keeps the list of sounds a source is playing and picks the mixer group they go through; it also
 * ties listeners to the world's AudioSystem. Playing only adds a voice to the list: these methods
 * release device voices but don't start them. A source has a system_ from onEnable until onDisable
 * or onDestroy, and play calls outside that time do nothing but warn. At most one voice is the
 * main one, which play, time and seeking work on; one-shots sit beside it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Captions.h"

namespace engine {

NL_REGISTER(AudioSource) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .field("outputAudioMixer", &AudioSource::outputAudioMixer)
        .field("caption", &AudioSource::caption)
        .op("Play", &AudioSource::play)
        .op("PlayDelayed", &AudioSource::playDelayed)
        .op("PlayOneShot", &AudioSource::PlayOneShot)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause);
}

NL_REGISTER(AudioListener) {}

// ------------------------------------------------------------------ source

bool AudioSource::usable(const char* what) {
    if (system_) return true;
    if (!warnedDisabled_) {
        warnedDisabled_ = true;
        log::warning(std::string("AudioSource.") + what + " on " + sceneObject().path() +
                     ": the source is disabled or its object inactive, nothing plays");
    }
    return false;
}

void AudioSource::stopVoices(bool keepOneShots) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (keepOneShots && it->oneShot) {
            ++it;
            continue;
        }
        // A device voice of 0 means there is none, so there is nothing to hand back.
        if (system_ && it->deviceVoice) system_->releaseVoice(it->deviceVoice);
        it = voices_.erase(it);
    }
}

void AudioSource::start(float delay) {
    if (!usable("Play")) return;
    // The old main voice goes before the clip is checked, so playing with no clip still silences
    // it. One-shots carry on.
    stopVoices(true);
    paused_ = false;
    if (!clip) return;  // nothing to play; like a player with no disc
    Voice v;
    v.clip = clip;
    v.delay = std::max(0.f, delay);
    voices_.push_back(std::move(v));
    captions::soundStarted(*this, clip, caption, std::max(0.f, delay));
}

void AudioSource::play() { start(0); }

void AudioSource::playDelayed(float seconds) { start(seconds); }

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!usable("PlayOneShot")) return;
    if (!c) {
        log::warning("AudioSource.PlayOneShot on " + sceneObject().path() + " was given no clip");
        return;
    }
    // One-shots pile up: each call adds a voice without ending others and, unlike start(), leaves
    // a paused source paused.
    Voice v;
    v.clip = c;
    v.oneShot = true;
    v.volumeScale = std::max(0.f, volumeScale);
    voices_.push_back(std::move(v));
    // A one-shot of the source's own clip carries the source's caption; another clip its own.
    captions::soundStarted(*this, c, c == clip ? caption : std::string());
}

void AudioSource::stop() {
    stopVoices(false);
    paused_ = false;
}

void AudioSource::pause() {
    // A source with no voices doesn't become paused, so a one-shot added later doesn't start out
    // paused.
    if (!voices_.empty()) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

// Stays true while paused and while a delayed start is waiting, as the voice is already in the
// list. One-shots count too.
bool AudioSource::isPlaying() const { return !voices_.empty(); }

float AudioSource::time() const {
    for (auto& v : voices_)
        if (!v.oneShot) return v.position;
    return 0.f;
}

void AudioSource::setTime(float seconds) {
    for (auto& v : voices_) {
        if (v.oneShot) continue;
        float len = v.clip ? v.clip->length() : 0.f;
        // Clamped to the clip: 12 s in a 5 s clip lands on 5, and with no clip on 0.
        v.position = std::clamp(seconds, 0.f, len);
        // Restart the device voice at the new place.
        if (system_ && v.deviceVoice) system_->releaseVoice(v.deviceVoice);
        v.deviceVoice = 0;
    }
}

void AudioSource::resolveOutput() {
    const std::string& key = outputAudioMixerGroup;
    // Resolving may load an asset and warn, so it is redone only when the key or the mixer
    // changes. Both are stored before the lookup, so a failure is remembered as well and its
    // warning isn't repeated on each call.
    if (key == resolvedKey_ && outputAudioMixer.get() == resolvedFor_) return;
    resolvedKey_ = key;
    resolvedFor_ = outputAudioMixer.get();
    mixer_.reset();
    group_ = -1;
    std::string groupName = key;
    if (outputAudioMixer) {
        // An assigned mixer takes priority, and the whole key is then a group name in it.
        mixer_ = outputAudioMixer;
    } else if (!key.empty()) {
        // "audio/X.mixer.json:Group", "audio/X.mixer.json", or a group of the main mixer.
        auto colon = key.rfind(':');
        // The last colon splits "audio/Main.mixer.json:Music" into the file and "Music". If the
        // part before it doesn't end in .json, the whole key is taken as a group name.
        std::string path = colon == std::string::npos ? key : key.substr(0, colon);
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) {
            groupName = colon == std::string::npos ? std::string() : key.substr(colon + 1);
            std::string error;
            mixer_ = std::dynamic_pointer_cast<AudioMixer>(assets::load(AudioMixer::staticClass(), path, error));
            if (!mixer_) log::warning("AudioSource on " + sceneObject().path() + ": outputAudioMixerGroup: " + error);
        } else if (system_) {
            mixer_ = system_->mainMixer();
            if (!mixer_)
                log::warning("AudioSource on " + sceneObject().path() + ": outputAudioMixerGroup \"" + key +
                             "\" names a group, but there is no main mixer (audio/Main.mixer.json)");
        }
    }
    if (!mixer_) return;
    if (groupName.empty()) {
        group_ = 0;
        return;
    }
    group_ = mixer_->findGroup(groupName);
    if (group_ < 0) {
        log::warning("AudioSource on " + sceneObject().path() + ": mixer '" + mixer_->name + "' has no group \"" +
                     groupName + "\"; the sound goes through its master group");
        group_ = 0;
    }
}

void AudioSource::onEnable() {
    // Must be set before play() below, which refuses to start anything without it.
    system_ = &AudioSystem::of(world());
    system_->add(*this);
    warnedDisabled_ = false;
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // Stopping comes first because device voices can only be handed back while system_ is set.
    stop();
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

// If onDisable already ran, there are no voices and no system left, and this changes nothing.
void AudioSource::onDestroy() {
    stop();
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

// ------------------------------------------------------------------ listener

void AudioListener::setVolume(float v) {
    // Without a current world the setting is dropped, and volume() then reports 1.
    if (World* w = World::currentOrNull()) AudioSystem::of(*w).listenerVolume = std::max(0.f, v);
}
float AudioListener::volume() {
    World* w = World::currentOrNull();
    return w ? AudioSystem::of(*w).listenerVolume : 1.f;
}
void AudioListener::setPause(bool p) {
    if (World* w = World::currentOrNull()) AudioSystem::of(*w).listenerPaused = p;
}
bool AudioListener::pause() {
    World* w = World::currentOrNull();
    return w && AudioSystem::of(*w).listenerPaused;
}
void AudioListener::onEnable() { AudioSystem::of(world()).listeners_.push_back(this); }
void AudioListener::onDisable() {
    auto& l = AudioSystem::of(world()).listeners_;
    // Removes this listener wherever it stands in the list; if it isn't there, nothing changes.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace engine
