#pragma once
// A throwaway assets folder the game reads from while it lives: project.json plus whatever
// files a case writes (their folders made as needed). The name keeps suites that run side
// by side apart; the asset cache is emptied on the way in and out.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Asset.h"
#include "engine/scene/Project.h"

namespace engine::test {

struct ScratchAssets {
    std::filesystem::path dir;
    ScratchAssets(const std::string& name, const std::string& project) {
        dir = std::filesystem::temp_directory_path() / ("nightlab-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        write("project.json", project);
        setAssetsDir(dir);
        assets::clearCache();
    }
    ~ScratchAssets() {
        setAssetsDir({});
        assets::clearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;
    void write(const std::string& rel, const std::string& text) const {
        std::filesystem::path p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void scene(const std::string& name, const std::string& text) const { write("scenes/" + name + ".scene.json", text); }
};

}  // namespace engine::test
