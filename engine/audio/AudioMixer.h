#pragma once
// A mixer: named groups in a tree, each with a volume in decibels, and parameters exposed
// by name that drive those volumes. Sources route into a group; what they play is scaled
// by every group's gain from theirs up to the root. Loaded from assets/audio/*.mixer.json:
//
//   {"groups": [{"name": "Master", "volume": 0},
//               {"name": "Music", "parent": "Master", "volume": -6}],
//    "exposed": [{"name": "Volume", "group": "Master"}, {"name": "MusicVolume", "group": "Music"}]}
//
// A loaded mixer is shared: setting a parameter affects every source routed through it,
// across scene loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

struct AudioMixerGroup {
    std::string name;
    int parent = -1;       // index into groups(); -1 for the root
    float volumeDb = 0;    // as authored; exposed parameters override it
};

class AudioMixer final : public Asset {
    NL_CLASS(AudioMixer, Asset)
public:
    // -80 dB and below, minus infinity and NaN (the logarithm of a negative volume) are
    // silence; otherwise 10^(dB/20).
    static float dbToGain(float dB);
    static float gainToDb(float gain);  // 0 gives -80

    // Exposed parameters, in decibels. setFloat/getFloat return false (and setFloat logs a
    // warning) when the mixer has no parameter of that name.
    bool setFloat(std::string_view name, float dB);
    bool getFloat(std::string_view name, float& dB) const;
    // Back to the authored value.
    bool clearFloat(std::string_view name);

    int findGroup(std::string_view name) const;  // -1 when missing
    const std::vector<AudioMixerGroup>& groups() const { return groups_; }
    // The linear gain of a group: its volume times its ancestors'. 1 for -1 (no group).
    float groupGain(int group) const;
    float groupVolumeDb(int group) const;

    // Reads a mixer from JSON text; null with `error` naming the file and the field.
    static std::shared_ptr<AudioMixer> parse(std::string_view json, const std::string& label, std::string& error);
    // A mixer with just a "Master" group, made in code.
    static std::shared_ptr<AudioMixer> makeDefault(std::string name = "Mixer");

    std::string name;

private:
    struct Exposed {
        std::string name;
        int group = 0;
        bool set = false;
        float value = 0;
    };
    std::vector<AudioMixerGroup> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace engine
