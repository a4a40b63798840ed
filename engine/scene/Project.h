#pragma once
// The build list, layer names, tags and default settings of assets/project.json.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Project {
    std::filesystem::path assetsDir;
    std::vector<std::string> buildList;   // scene names by build index
    std::array<std::string, 32> layers;   // empty name: unused layer
    std::vector<std::string> tags;
    float fixedDeltaTime = 0.02f;          // clamped into kMin/kMaxFixedDeltaTime on load
    static constexpr double kMinFixedDeltaTime = 0.001, kMaxFixedDeltaTime = 0.1;
    std::string json;                     // the whole file, for subsystems with sections of their own

    int layerFromName(std::string_view name) const;  // -1 when unknown
    int buildIndexOf(std::string_view scene) const;  // -1 when not in the build list

    // Reads a project file; on failure returns null and sets `error`.
    static std::shared_ptr<const Project> load(const std::filesystem::path& assetsDir, std::string& error);
    // The project of the game's assets folder, read once. A missing or bad file is fatal
    // for the runner, which checks it at start-up; here it yields a bare default project.
    static std::shared_ptr<const Project> shared();
    static void setShared(std::shared_ptr<const Project> p);
};

// The assets folder: NIGHTLAB_ASSETS, else the source tree's assets/.
std::filesystem::path assetsDir();
void setAssetsDir(const std::filesystem::path& dir);

}  // namespace engine
