#pragma once
// Keeps every sound source's voices in game time and mirrors them onto the OpenAL device
// at the end of each frame: gains (volume, mixer groups, distance, listener volume),
// pitch, position relative to the listener, pause while the time scale is 0.
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AudioDevice;
class AudioListener;
class AudioMixer;
class AudioSource;
class Transform;

class AudioSystem final : public System {
public:
    AudioSystem();
    // Plays through this device instead of the shared output (tests render a loopback one).
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    static AudioSystem& of(World& w);

    void frameEnd(World& w) override;
    // Opens the device and reads the main mixer under the loading bar, not in the first frame.
    void sceneLoaded(World& w) override;

    // The global listener volume, 0..1 (values above 1 amplify).
    float listenerVolume = 1;
    bool listenerPaused = false;

    // The device sounds go to; null when none could be opened (sounds are then only kept in time).
    AudioDevice* device();
    // Silences output without touching the simulation (tests that never need OpenAL).
    void setDeviceEnabled(bool on) { deviceEnabled_ = on; }

    // The main mixer that bare group names refer to (audio/Main.mixer.json), or null.
    std::shared_ptr<AudioMixer> mainMixer();

    // Distance attenuation of a positional sound: 1 within minDistance, then minDistance / d,
    // held from maxDistance on.
    static float rolloff(float distance, float minDistance, float maxDistance);

    const std::vector<AudioSource*>& sources() const { return sources_; }
    const AudioListener* listener() const;

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource& s);
    void remove(AudioSource& s);
    void releaseVoice(unsigned deviceVoice);

    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::unique_ptr<AudioDevice> owned_;
    AudioDevice* device_ = nullptr;
    bool deviceTried_ = false;
    bool deviceEnabled_ = true;
    std::shared_ptr<AudioMixer> mainMixer_;
    bool mainMixerTried_ = false;
};

}  // namespace engine
