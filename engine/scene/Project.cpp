#include "engine/scene/Project.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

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
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto p = std::make_shared<Project>();
    p->assetsDir = dir;
    p->json = ss.str();
    try {
        auto j = nlohmann::json::parse(p->json);
        for (auto& s : j.at("buildList")) p->buildList.push_back(s.get<std::string>());
        auto& layers = j.at("layers");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            int index = std::stoi(it.key());
            if (index < 0 || index >= 32) {
                error = file.string() + ": layers: index " + it.key() + " is outside 0..31";
                return nullptr;
            }
            p->layers[static_cast<std::size_t>(index)] = it.value().get<std::string>();
        }
        for (auto& t : j.at("tags")) p->tags.push_back(t.get<std::string>());
        if (j.contains("time")) p->fixedDeltaTime = j["time"].value("fixedDeltaTime", 0.02f);
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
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
