// Replays every input a fuzz run once crashed on (tests/fuzz/regressions/<target>/)
// through the same code the harness drives; each must load or fail cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

TEST(FuzzRegressions, EverySavedInputLoadsOrFailsCleanly) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(NIGHTLAB_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
    int replayed = 0;
    for (const auto& t : nightlab_fuzz::kTargets) {
        std::error_code ec;
        for (auto& e : fs::directory_iterator(root / t.name, ec)) {
            if (!e.is_regular_file() || e.path().filename().string().starts_with(".")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            SCOPED_TRACE(e.path().string());
            t.run(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    RecordProperty("replayed", replayed);
}
