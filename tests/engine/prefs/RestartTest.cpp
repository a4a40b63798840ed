/*
 * Runs two forked children in turn, each opening the stores on the same directory, running its
 * body and closing them, then opens that directory in the parent to check what reached the disk.
 * The parent opens its own stores only after both children have been waited for, so no child
 * inherits an open store.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"

using namespace engine;

// A real second process: what one run saved, the next run reads; the SDK's consent flag
// outlives a wipe of the game's store.
TEST(PreferenceRestart, SavedValuesReachTheNextProcess) {
    auto dir = std::filesystem::temp_directory_path() / ("nightlab-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto runChild = [&](auto body) {
        pid_t pid = fork();
        if (pid == 0) {
            openPreferenceStores(dir);
            body();
            closePreferenceStores();
            // _exit skips the exit handlers and buffered output copied from the parent, so the
            // stores must be closed explicitly first.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    ASSERT_TRUE(runChild([] {
        prefs().setInt("Ending3Achieved", 1);
        prefs().setFloat("masterVolume", 0.25f);
        sdkSettings().setBool("Agree", true);
        prefs().save();
    }));
    ASSERT_TRUE(runChild([] { prefs().deleteAll(); prefs().setString("CurrentScene", "Level1"); }));
    openPreferenceStores(dir);
    EXPECT_FALSE(prefs().hasKey("Ending3Achieved"));
    EXPECT_EQ(prefs().getString("CurrentScene"), "Level1") << "closing the stores saved the second run";
    EXPECT_TRUE(sdkSettings().getBool("Agree", false));
    closePreferenceStores();
    std::filesystem::remove_all(dir);
}
