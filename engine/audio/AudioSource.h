#pragma once
// A sound player on a scene object. "Play" restarts its clip from the beginning; one-shots
// play beside it without interrupting it. Playback is kept in game time by the
// AudioSystem (so it is the same with or without a sound card): a clip that does not loop
// stops once it has played length / pitch seconds, and while the time scale is 0 sounds
// hold where they are (unless ignoreListenerPause).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Behaviour {
    NL_CLASS(AudioSource, Behaviour)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;         // 0..1
    float pitch = 1;          // playback rate; 2 plays an octave up in half the time
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
    bool mute = false;
    float spatialBlend = 0;   // 0 flat 2D, 1 fully positional 3D
    float minDistance = 1;    // metres; full volume inside it
    float maxDistance = 500;  // metres; no further attenuation beyond it
    bool ignoreListenerPause = false;  // keeps playing while the game is paused (menus)
    // The mixer group the sound goes through: a group name of `outputAudioMixer`, or
    // "audio/X.mixer.json:Group", or a bare group name of the game's main mixer
    // (audio/Main.mixer.json). Empty: straight to the listener.
    std::string outputAudioMixerGroup;
    std::shared_ptr<AudioMixer> outputAudioMixer;
    // The caption shown while it plays (a string key, or words): empty takes the one
    // assets/strings/captions.json names for the clip, if any (engine/ui/Captions.h).
    std::string caption;

    void play();
    void playDelayed(float seconds);
    // Plays a clip once on top of whatever plays; stop() ends it too.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void PlayOneShot() { playOneShot(clip); }  // its own clip, for scene bindings
    void stop();
    void pause();
    void unPause();
    // The clip or a one-shot is playing (paused sounds count; finished ones do not).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip started by play().
    float time() const;
    void setTime(float seconds);

    // The gain last sent to the device: volume × mixer × distance × listener volume.
    float effectiveGain() const { return lastGain_; }
    // The resolved output, after the first update (null / -1 when it goes straight out).
    const AudioMixer* resolvedMixer() const { return mixer_.get(); }
    int resolvedGroup() const { return group_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float position = 0;     // seconds into the clip
        float delay = 0;        // seconds left before it starts
        float volumeScale = 1;
        bool oneShot = false;
        bool fresh = true;      // started this frame: heard from the end of this frame on
        unsigned deviceVoice = 0;
        bool devicePaused = false;
    };
    const std::vector<Voice>& voices() const { return voices_; }

private:
    friend class AudioSystem;
    bool usable(const char* what);
    void stopVoices(bool keepOneShots);
    void start(float delay);
    void resolveOutput();

    std::vector<Voice> voices_;
    bool paused_ = false;
    bool warnedDisabled_ = false;
    float lastGain_ = 0;
    AudioSystem* system_ = nullptr;
    std::string resolvedKey_ = "\x01";  // forces the first resolution
    const AudioMixer* resolvedFor_ = nullptr;
    std::shared_ptr<AudioMixer> mixer_;
    int group_ = -1;
};

}  // namespace engine
