#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}
}  // namespace

// A process killed at any moment of a commit leaves the store whole, holding the last value
// whose save() returned (or the one being committed when the kill came).
TEST(PreferenceCrash, KilledWritersNeverTearTheStore) {
    auto dir = fs::temp_directory_path() / ("nightlab-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite";
    std::mt19937 rng(20261224);
    int committed = 0;  // the last value a child reported as saved
    const int kills = 12;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            PreferenceStore store(file);
            for (int v = store.getInt("counter", 0) + 1;; ++v) {
                store.setInt("counter", v);
                store.setString("payload", std::string(static_cast<std::size_t>(v % 3000), 'x'));
                if (!store.save()) _exit(3);
                if (write(fds[1], &v, sizeof v) != sizeof v) _exit(4);
            }
        }
        close(fds[1]);
        // Let a few commits land, then kill at a random moment.
        int v = 0, reads = 0;
        int wanted = 1 + static_cast<int>(rng() % 4);
        while (reads < wanted && read(fds[0], &v, sizeof v) == sizeof v) committed = v, ++reads;
        usleep(static_cast<useconds_t>(rng() % 3000));
        kill(pid, SIGKILL);
        while (read(fds[0], &v, sizeof v) == sizeof v) committed = v;  // reported before the kill
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself, status " << status;

        SCOPED_TRACE("after kill " + std::to_string(round + 1));
        PreferenceStore reopened(file);  // replays or discards a hot journal
        EXPECT_TRUE(reopened.saving());
        int counter = reopened.getInt("counter", -1);
        EXPECT_TRUE(counter == committed || counter == committed + 1) << counter << " vs committed " << committed;
        EXPECT_EQ(reopened.getString("payload").size(), static_cast<std::size_t>(counter % 3000));
        EXPECT_EQ(integrity(file), "ok");
        committed = counter;
    }
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().find(".damaged-") != std::string::npos) << e.path();
    fs::remove_all(dir);
}
