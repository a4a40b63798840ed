// The runner played from the outside: headless runs of the real binary with --watch.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

// The game binary is built beside the test binaries.
fs::path game() { return fs::read_symlink("/proc/self/exe").parent_path() / "nightlab"; }

RunResult run(const std::string& args) {
    fs::path data = fs::temp_directory_path() / ("nightlab-watch-" + std::to_string(::getpid()));
    std::string cmd = game().string() + " --headless --seed 1 --data-dir " + data.string() + " " + args + " 2>&1";
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    fs::remove_all(data);
    return r;
}

std::vector<std::string> lines(const std::string& text, const std::string& with) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.find(with) != std::string::npos) v.push_back(l);
    return v;
}

class WatchRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(game())) << "build the nightlab target: " << game(); }
};

TEST_F(WatchRun, LogsEachFieldOncePerPeriodOfGameTime) {
    RunResult r = run("--scene PlayerTestRoom --seconds 3.01 --fixed-dt 0.02 --watch Player.position,Player/PlayerStats.health");
    ASSERT_EQ(r.status, 0) << r.out;
    auto pos = lines(r.out, " Player.position = ");
    auto health = lines(r.out, " Player/PlayerStats.health = ");
    ASSERT_EQ(pos.size(), 4u) << r.out;  // at the start, then 1, 2 and 3 s
    EXPECT_EQ(health.size(), 4u);
    EXPECT_TRUE(std::regex_match(pos[2], std::regex(R"(.*watch 2\.00 s Player\.position = \(-?\d+\.\d\d, -?\d+\.\d\d, -?\d+\.\d\d\))")))
        << pos[2];
    EXPECT_NE(health[3].find("watch 3.00 s Player/PlayerStats.health = 100.00"), std::string::npos) << health[3];

    r = run("--scene PlayerTestRoom --seconds 2.01 --fixed-dt 0.02 --watch Player.position --watch-every 0.5");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(lines(r.out, " Player.position = ").size(), 5u);
}

TEST_F(WatchRun, UnknownPathsAndBadPeriodsAreErrors) {
    for (const char* bad : {"Nobody.position", "Player.posit", "Player/PlayerStats.hp", "Player/NoSuchClass.x",
                            "position", "Player.position,"}) {
        RunResult r = run(std::string("--scene PlayerTestRoom --frames 2 --watch ") + bad);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.out;
        EXPECT_NE(r.out.find("--watch"), std::string::npos) << r.out;
    }
    for (const char* bad : {"0", "-1", "x"}) {
        RunResult r = run(std::string("--scene PlayerTestRoom --frames 2 --watch Player.position --watch-every ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
    }
}

// Double jumps against the lift's walls and along the corridor, strafing into them, from 30 to
// 240 frames per second: the player stays on Level0's floor plan and under its 3.2 m
// ceilings the whole run, and never falls out of the level (the respawn line never shows).
TEST_F(WatchRun, DoubleJumpsAndStrafesKeepThePlayerInLevel0) {
    fs::path script = fs::path(NIGHTLAB_SOURCE_DIR) / "tests/e2e/Level0WallJumps.script.json";
    for (const char* dt : {"0.0333", "0.0167", "0.0083", "0.00694", "0.00417"}) {
        SCOPED_TRACE(dt);
        RunResult r = run(std::string("--scene Level0 --seconds 24 --fixed-dt ") + dt + " --script " +
                          script.string() + " --watch Player.position --watch-every 0.25");
        ASSERT_EQ(r.status, 0) << r.out;
        auto pos = lines(r.out, " Player.position = ");
        ASSERT_GE(pos.size(), 80u);
        std::regex v(R"(\((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\))");
        for (const std::string& l : pos) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(l, m, v)) << l;
            float x = std::stof(m[1]), y = std::stof(m[2]), z = std::stof(m[3]);
            // The floors of Level0 span x -14..8 and z -10.2..26; the body's centre stands 1 m
            // above a floor and stays 1 m below a ceiling.
            EXPECT_TRUE(x > -14 && x < 8 && z > -10.2f && z < 26) << l;
            EXPECT_TRUE(y > 0.9f && y < 2.25f) << l;
        }
        EXPECT_EQ(r.out.find("fell out of the level"), std::string::npos);
    }
}

}  // namespace
