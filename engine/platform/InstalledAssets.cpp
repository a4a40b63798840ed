#include "engine/platform/InstalledAssets.h"

#include <system_error>

namespace engine::platform {

std::filesystem::path installedAssetsDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Install.cmake puts the binary in CMAKE_INSTALL_BINDIR ("bin") and the data in
    // CMAKE_INSTALL_DATADIR ("share"), both under the prefix.
    auto dir = exe.parent_path().parent_path() / "share" / "nightlab" / "assets";
    if (!std::filesystem::is_regular_file(dir / "project.json", ec)) return {};
    return dir;
}

}  // namespace engine::platform
