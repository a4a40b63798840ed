#include "engine/scene/Project.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {
std::filesystem::path& assetsOverride() {
    static std::filesystem::path p;
    return p;
}
std::shared_ptr<const Project>& sharedProject() {
    static std::shared_ptr<const Project> p;
    return p;
}
}  // namespace

std::filesystem::path assetsDir() {
    if (!assetsOverride().empty()) return assetsOverride();
    if (const char* env = std::getenv("NIGHTLAB_ASSETS"); env && *env) return env;
#ifdef NIGHTLAB_SOURCE_DIR
    return std::filesystem::path(NIGHTLAB_SOURCE_DIR) / "assets";
#else
    return "assets";
#endif
}

void setAssetsDir(const std::filesystem::path& dir) {
    assetsOverride() = dir;
    sharedProject().reset();
}

int Project::layerFromName(std::string_view name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

int Project::buildIndexOf(std::string_view scene) const {
    for (std::size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == scene) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const Project> Project::load(const std::filesystem::path& dir, std::string& error) {
    auto file = dir / "project.json";
    auto p = std::make_shared<Project>();
    p->assetsDir = dir;
    if (!files::read(file, p->json, error)) return nullptr;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(p->json);
    } catch (const nlohmann::json::exception& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
    auto bad = [&](const std::string& field, const std::string& expected) {
        error = file.string() + ": " + field + ": expected " + expected;
        return nullptr;
    };
    if (!j.is_object()) return bad("(top)", "an object {\"buildList\", \"layers\", \"tags\"}");
    auto names = [&](const char* key, std::vector<std::string>& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_array()) return false;
        for (auto& s : *it) {
            if (!s.is_string()) return false;
            out.push_back(s.get<std::string>());
        }
        return true;
    };
    if (!names("buildList", p->buildList)) return bad("buildList", "a list of scene names");
    if (!names("tags", p->tags)) return bad("tags", "a list of tag names");
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_object()) return bad("layers", "an object {\"index\": \"name\"}");
    for (auto it = layers->begin(); it != layers->end(); ++it) {
        const std::string& key = it.key();
        bool digits = !key.empty() && key.size() <= 2 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        int index = digits ? std::stoi(key) : -1;
        if (index < 0 || index >= 32) {
            error = file.string() + ": layers: index " + key + " is outside 0..31";
            return nullptr;
        }
        if (!it.value().is_string()) return bad("layers." + key, "a layer name");
        p->layers[static_cast<std::size_t>(index)] = it.value().get<std::string>();
    }
    if (auto time = j.find("time"); time != j.end()) {
        if (!time->is_object()) return bad("time", "an object {\"fixedDeltaTime\": seconds}");
        if (auto dt = time->find("fixedDeltaTime"); dt != time->end()) {
            double v = 0;
            if (!jsonv::toDouble(*dt, v)) return bad("time.fixedDeltaTime", "a number of seconds");
            // A tiny step stalls the frame loop on physics, and 0 turns physics off without a word.
            double clamped = std::clamp(v, kMinFixedDeltaTime, kMaxFixedDeltaTime);
            if (clamped != v)
                log::warning(file.string() + ": time.fixedDeltaTime: " + dt->dump() + " is outside " +
                             std::to_string(kMinFixedDeltaTime) + ".." + std::to_string(kMaxFixedDeltaTime) +
                             " s; using " + std::to_string(clamped));
            p->fixedDeltaTime = static_cast<float>(clamped);
        }
    }
    return p;
}

std::shared_ptr<const Project> Project::shared() {
    auto& p = sharedProject();
    if (!p) {
        std::string error;
        p = load(engine::assetsDir(), error);
        if (!p) {
            log::error(error);
            auto fallback = std::make_shared<Project>();
            fallback->assetsDir = engine::assetsDir();
            fallback->layers[0] = "Default";
            p = fallback;
        }
    }
    return p;
}

void Project::setShared(std::shared_ptr<const Project> p) { sharedProject() = std::move(p); }

}  // namespace engine
