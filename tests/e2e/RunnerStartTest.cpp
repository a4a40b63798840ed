// The runner's start-up refusals, through the real binary: a player is never left in a game
// without controls, and a scene name never reaches files outside the scenes folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
struct RunResult {
    // Stays -1 unless the shell exits normally, so it can't pass for an expected 0, 2 or 3.
    int status = -1;
    std::string err;
};

// Runs the binary through the shell and reads its stderr back from a file. `dir` must already
// exist, because the shell creates stderr.txt in it, and `args` goes in as it is, so callers quote
// their own paths.
RunResult runner(const std::string& args, const fs::path& dir) {
    fs::path out = dir / "stderr.txt";
    std::string cmd = "bin/nightlab --headless --frames 2 --fixed-dt 0.02 --data-dir '" + (dir / "data").string() +
                      "' " + args + " >/dev/null 2>'" + out.string() + "'";
    RunResult r;
    int raw = std::system(cmd.c_str());
    // system() gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}
}  // namespace

TEST(RunnerStart, RefusesGarbageInputActionsAndScenePaths) {
    ASSERT_TRUE(fs::exists("bin/nightlab")) << "run from the build folder, as ctest does";
    fs::path dir = fs::temp_directory_path() / ("nightlab-runner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path assets = dir / "assets";
    // A copy, because the last case overwrites one of the assets.
    fs::copy(fs::path(NIGHTLAB_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);

    // The control run: with untouched assets and a plain name the same command exits with 0, so
    // the refusals below come from what each case changes.
    RunResult clean = runner("--assets '" + assets.string() + "' --scene Sandbox", dir);
    EXPECT_EQ(clean.status, 0) << clean.err;

    for (const char* path : {"../..", "../scenes/Sandbox", "/tmp/x"}) {
        RunResult r = runner("--assets '" + assets.string() + "' --scene '" + path + "'", dir);
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_NE(r.err.find("a scene name is a name from the build list, not a path"), std::string::npos) << r.err;
    }

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // runner starts. It is valid JSON, but the map's name is a number.
    std::ofstream(assets / "input" / "PlayerActions.inputactions.json") << R"({"maps": [{"name": 5}]})";
    RunResult broken = runner("--assets '" + assets.string() + "' --scene Sandbox", dir);
    EXPECT_EQ(broken.status, 3) << broken.err;
    EXPECT_NE(broken.err.find("PlayerActions.inputactions.json"), std::string::npos) << broken.err;
    EXPECT_NE(broken.err.find("not starting without controls"), std::string::npos) << broken.err;
    fs::remove_all(dir);
}
