/*
 * Turns a tree of groups into linear gains and lets named parameters override the groups' volumes
 * while the game runs. parse() builds the groups, resolves parents to indices and rejects loops;
 * the loader at the end calls it for mixer assets. Parameters keep their override apart from the
 * authored volume, and groupGain() works from both on each call, so a change shows at the next
 * query.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

NL_REGISTER(AudioMixer) {}

using json = nlohmann::json;

float AudioMixer::dbToGain(float dB) {
    // -6 dB gives about 0.5 and 20 dB gives 10. The cap at 40 dB keeps the gain from passing 100.
    if (!(dB > -80.f)) return 0.f;  // also NaN
    return std::pow(10.f, std::min(dB, 40.f) / 20.f);
}

float AudioMixer::gainToDb(float gain) {
    // 0.5 gives about -6 dB. 1e-4 is exactly -80 dB, the silence floor of dbToGain; zero, negative
    // and NaN gains end up there too.
    if (!(gain > 1e-4f)) return -80.f;
    return 20.f * std::log10(gain);
}

bool AudioMixer::setFloat(std::string_view n, float dB) {
    for (auto& e : exposed_)
        if (e.name == n) {
            // The value is stored as given; limits are applied only when it is turned into a gain.
            e.set = true;
            e.value = dB;
            return true;
        }
    log::warning("audio mixer '" + name + "' has no exposed parameter \"" + std::string(n) + "\"");
    return false;
}

bool AudioMixer::getFloat(std::string_view n, float& dB) const {
    for (auto& e : exposed_)
        if (e.name == n) {
            // Reports this parameter's own value or the authored volume, even when another
            // parameter currently drives the group.
            dB = e.set ? e.value : groups_[static_cast<std::size_t>(e.group)].volumeDb;
            return true;
        }
    return false;
}

bool AudioMixer::clearFloat(std::string_view n) {
    for (auto& e : exposed_)
        if (e.name == n) {
            e.set = false;
            return true;
        }
    return false;
}

int AudioMixer::findGroup(std::string_view n) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == n) return static_cast<int>(i);
    return -1;
}

float AudioMixer::groupVolumeDb(int g) const {
    if (g < 0 || g >= static_cast<int>(groups_.size())) return 0.f;
    // The last exposed parameter on a group wins, as there is one value per group.
    float v = groups_[static_cast<std::size_t>(g)].volumeDb;
    // Last means the order of the list, not the order in which they were set.
    for (auto& e : exposed_)
        if (e.group == g && e.set) v = e.value;
    return v;
}

float AudioMixer::groupGain(int g) const {
    float gain = 1.f;
    // Two nested groups at -6 dB each give about 0.5 × 0.5 = 0.25. The guard ends the walk after
    // 64 groups, even if the parents formed a loop.
    for (int guard = 0; g >= 0 && g < static_cast<int>(groups_.size()) && guard < 64; ++guard) {
        gain *= dbToGain(groupVolumeDb(g));
        g = groups_[static_cast<std::size_t>(g)].parent;
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::makeDefault(std::string n) {
    auto m = std::make_shared<AudioMixer>();
    m->name = std::move(n);
    m->groups_.push_back({"Master", -1, 0.f});
    m->exposed_.push_back({"Volume", 0});
    return m;
}

std::shared_ptr<AudioMixer> AudioMixer::parse(std::string_view text, const std::string& label, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = label + ": not valid JSON (expected {\"groups\": [...], \"exposed\": [...]})";
        return nullptr;
    }
    auto m = std::make_shared<AudioMixer>();
    m->name = label;
    auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<AudioMixer> {
        error = label + ": " + where + ": " + what;
        return nullptr;
    };
    // Without a group list the mixer gets a lone "Master" group.
    const json& groups = doc.contains("groups") ? doc["groups"] : json::array({{{"name", "Master"}}});
    if (!groups.is_array() || groups.empty()) return fail("groups", "expected a non-empty list of groups");
    std::vector<std::string> parents;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const json& g = groups[i];
        std::string where = "groups[" + std::to_string(i) + "]";
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
            return fail(where, "expected {\"name\": text, \"parent\": group, \"volume\": dB}");
        AudioMixerGroup grp;
        grp.name = g["name"].get<std::string>();
        // Names are the keys for parents and parameters, and findGroup returns the first match, so
        // a duplicate could not be reached by name.
        if (m->findGroup(grp.name) >= 0) return fail(where + ".name", "a second group named \"" + grp.name + "\"");
        if (g.contains("volume")) {
            if (!g["volume"].is_number()) return fail(where + ".volume", "expected a number of decibels");
            grp.volumeDb = g["volume"].get<float>();
        }
        std::string parent;
        if (g.contains("parent")) {
            if (!g["parent"].is_string()) return fail(where + ".parent", "expected a group name");
            parent = g["parent"].get<std::string>();
        } else if (i > 0) {
            parent = groups[0]["name"].get<std::string>();  // groups hang off the first one by default
        }
        parents.push_back(parent);
        m->groups_.push_back(std::move(grp));
    }
    // Parents are resolved in a second pass so that a group may name one that comes later in the
    // list. An empty name leaves the group as a root.
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (parents[i].empty()) continue;
        int p = m->findGroup(parents[i]);
        if (p < 0) return fail("groups[" + std::to_string(i) + "].parent", "no group named \"" + parents[i] + "\"");
        m->groups_[i].parent = p;
    }
    // A parent chain that loops back would never end.
    for (std::size_t i = 0; i < m->groups_.size(); ++i) {
        int g = static_cast<int>(i);
        for (std::size_t steps = 0; g >= 0; ++steps) {
            // A valid chain visits at most as many groups as there are. With two groups that point
            // at each other, the fourth visit has steps = 3 > 2 and fails.
            if (steps > m->groups_.size())
                return fail("groups[" + std::to_string(i) + "].parent", "the parent chain loops");
            g = m->groups_[static_cast<std::size_t>(g)].parent;
        }
    }
    if (doc.contains("exposed")) {
        const json& ex = doc["exposed"];
        if (!ex.is_array()) return fail("exposed", "expected a list of {\"name\", \"group\"}");
        for (std::size_t i = 0; i < ex.size(); ++i) {
            const json& e = ex[i];
            std::string where = "exposed[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                return fail(where, "expected {\"name\": text, \"group\": group}");
            // A parameter that names no group drives the first one.
            std::string gname = e.value("group", m->groups_[0].name);
            int g = m->findGroup(gname);
            if (g < 0) return fail(where + ".group", "no group named \"" + gname + "\"");
            if (e.contains("property") && e["property"] != "volume")
                return fail(where + ".property", "only \"volume\" can be exposed");
            m->exposed_.push_back({e["name"].get<std::string>(), g});
        }
    }
    return m;
}

namespace {
// The flag exists so that its initializer registers the loader during static initialization.
[[maybe_unused]] const bool g_loader = [] {
    assets::registerLoader(AudioMixer::staticClass(),
                           [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                               std::string text;
                               if (!assets::readText(file, text, error)) return nullptr;
                               auto m = AudioMixer::parse(text, file.string(), error);
                               // The double extension needs two stems: Main.mixer.json becomes
                               // Main.mixer, then Main. The full path served as the label for
                               // error messages until here.
                               if (m) m->name = file.stem().stem().string();
                               return m;
                           });
    return true;
}();
}  // namespace

}  // namespace engine
