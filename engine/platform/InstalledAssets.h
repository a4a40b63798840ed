#pragma once
// Where an installed game keeps its data: beside the binary, as `cmake --install` lays it
// out (bin/nightlab and share/nightlab/assets under one prefix). No build or source path is
// involved, so an installed copy runs wherever its prefix is moved.
#include <filesystem>

namespace engine::platform {

// <prefix>/share/nightlab/assets for the running binary <prefix>/bin/nightlab, when that
// folder holds a project.json; empty otherwise (a binary run from its build tree).
std::filesystem::path installedAssetsDir();

}  // namespace engine::platform
