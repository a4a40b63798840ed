/*
 * Exercises PreferenceStore, and the process-wide stores behind prefs() and sdkSettings(), against
 * real SQLite files in a temporary folder made anew for each test. The usual path is to set
 * values, save them or let the destructor do it, then open the same file through another store and
 * compare. Trouble is created from outside the store: by a raw SQLite connection that locks or
 * edits the file, by overwriting or cutting it, or by changing permissions. Where the report
 * matters as well as the stored data, a log capture is opened around the step under test. Tests
 * that use the process-wide stores close them before opening them again, because closing is what
 * puts the pending values on disk.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// The folder starts empty and `file` is only a path, so the first store opened on it has to create
// the database.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and `dir`
        // can take the name only after the call.
        std::string tmpl = (fs::temp_directory_path() / "nightlab-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.sqlite";
    }
    void TearDown() override {
        // A test that stopped at a failed ASSERT may have left the process-wide stores open, so
        // they are closed before their folder is removed.
        engine::closePreferenceStores();
        std::error_code ec;
        // Deleting entries needs write and search permission on the folder, which the read-only
        // test takes away. The error code keeps cleanup from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an
        // empty string, not an error.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeFile(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Runs SQL on a file with a connection of its own, as another tool would.
    static void sql(const fs::path& p, const char* statements) {
        sqlite3* db = nullptr;
        // ASSERT_EQ returns from this helper only, so the calling test carries on after a failed
        // open.
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }
    // Directory order is unspecified, so callers may rely on the count or on the set of files, not
    // on which one comes first.
    std::vector<fs::path> setAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.sqlite.damaged-")) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PreferenceStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The explicit length 10 (3 + 1 + 6 characters) keeps the part after the NUL, which the plain
    // literal would lose.
    const std::string strings[] = {"", "plain", std::string("nul\0inside", 10), "口令 ✓",
                                   "'; DROP TABLE prefs; --", std::string(100000, 'x')};
    {
        PreferenceStore store(file);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setBool("yes", true);
        store.setBool("no", false);
        for (std::size_t i = 0; i < std::size(floats); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
        // NaN is kept out of the array because it is checked with isnan and not by its exact bits.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // Each string serves as key and as value, so empty, NUL-holding, quoted and very long keys
        // are covered too.
        for (std::size_t i = 0; i < std::size(strings); ++i) store.setString(strings[i], strings[i]);
        EXPECT_TRUE(store.save());
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    EXPECT_TRUE(store.getBool("yes"));
    // The default is the opposite of the stored value, so a lost key would fail here instead of
    // passing by accident.
    EXPECT_FALSE(store.getBool("no", true));
    EXPECT_EQ(store.getInt("yes"), 1);  // the SDK store reads booleans as ints
    // Bits are compared because -0.0f == 0.0f, so a lost sign would slip through a plain
    // comparison. The default 7.f is not among the values, so a missing key shows up as well.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("f" + std::to_string(i), 7.f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << i;
    EXPECT_TRUE(std::isnan(store.getFloat("nan", 7.f)));
    for (const auto& s : strings) {
        ASSERT_TRUE(store.hasKey(s));
        EXPECT_EQ(store.getString(s, "default"), s);
    }
}

TEST_F(PreferenceStoreTest, OnlySavedChangesAreOnDiskAndTheDestructorSaves) {
    fs::path crashCopy = dir / "crash-copy.sqlite";
    {
        PreferenceStore store(file);
        store.setInt("saved", 1);
        ASSERT_TRUE(store.save());
        // From here one new key and one changed key are pending. The copy taken below must still
        // show saved = 1 and no "unsaved", while the destructor at the end of the scope must write
        // 3 and 2 to the original.
        store.setInt("unsaved", 2);
        store.setInt("saved", 3);
        EXPECT_EQ(store.getInt("unsaved"), 2);  // visible in memory at once
        // What a crash right now would leave behind.
        fs::copy_file(file, crashCopy);
    }
    {
        PreferenceStore crashed(crashCopy);
        EXPECT_EQ(crashed.getInt("saved"), 1);
        EXPECT_FALSE(crashed.hasKey("unsaved"));
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.getInt("saved"), 3);
    EXPECT_EQ(reopened.getInt("unsaved"), 2);
}

TEST_F(PreferenceStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
    PreferenceStore store(file);
    store.setInt("i", 5);
    store.setFloat("f", 2.5f);
    store.setString("s", "7");
    // Types do not convert into each other: an int is not widened to float and the text "7" is not
    // parsed as a number. Each default differs from what a conversion would give.
    EXPECT_EQ(store.getFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.getString("i", "d"), "d");
    EXPECT_EQ(store.getInt("f", -1), -1);
    EXPECT_FALSE(store.getBool("f", false));
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_TRUE(store.getBool("s", true));
    EXPECT_EQ(store.getInt("missing", 9), 9);

    // Rewriting a key with another type replaces its type too, on disk as well.
    store.setString("i", "now text");
    ASSERT_TRUE(store.save());
    PreferenceStore reopened(file);  // a second connection to the same file
    EXPECT_EQ(reopened.getInt("i", -1), -1);
    EXPECT_EQ(reopened.getString("i"), "now text");
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        PreferenceStore store(file);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("c", 3);
        ASSERT_TRUE(store.save());
        store.deleteKey("a");
        // Deleting a key that was never stored must not make the following save fail.
        store.deleteKey("never-there");
        store.deleteKey("b");
        store.setInt("b", 20);  // re-added after its deletion in the same session
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_TRUE(store.hasKey("b"));
        ASSERT_TRUE(store.save());
    }
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(store.getInt("b"), 20);
        EXPECT_EQ(store.getInt("c"), 3);
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("c"));
        ASSERT_TRUE(store.save());
    }
    // Rows are counted through a separate connection, since hasKey answers for the store and not
    // for the table. Zero rows shows that deleteAll reached the disk.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, DeleteAllOnTheGameStoreKeepsTheSdkSettings) {
    engine::openPreferenceStores(dir);
    engine::prefs().setInt("Level", 4);
    engine::sdkSettings().setBool("Agree", true);
    engine::prefs().deleteAll();
    engine::prefs().setInt("AfterReset", 1);
    // Nothing has called save(), so closing has to write the deletion, the key added after it and
    // the SDK setting.
    engine::closePreferenceStores();

    engine::openPreferenceStores(dir);
    EXPECT_EQ(engine::prefs().file(), dir / "prefs.sqlite");
    EXPECT_EQ(engine::sdkSettings().file(), dir / "sdk.sqlite");
    EXPECT_FALSE(engine::prefs().hasKey("Level"));
    EXPECT_EQ(engine::prefs().getInt("AfterReset"), 1);
    EXPECT_TRUE(engine::sdkSettings().getBool("Agree"));
}

TEST_F(PreferenceStoreTest, DamagedFileIsSetAsideAndTheStoreStartsFresh) {
    std::mt19937 rng(1234);
    // The seed is fixed, so the noise is the same 4096 bytes in each run.
    std::string noise(4096, '\0');
    for (auto& c : noise) c = static_cast<char>(rng());

    struct Case {
        const char* name;
        // Called with a path at which nothing exists yet, because the loop recreates the folder
        // first.
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"random bytes", [&](const fs::path& p) { writeFile(p, noise); }},
        {"another program's database", [&](const fs::path& p) { sql(p, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);"); }},
        {"our table with a wrong layout",
         [&](const fs::path& p) { sql(p, "CREATE TABLE prefs(key TEXT, value); PRAGMA user_version=1;"); }},
        {"a newer store version", [&](const fs::path& p) { { PreferenceStore s(p); s.setInt("ok", 1); } sql(p, "PRAGMA user_version=7;"); }},
        {"cut short",
         [&](const fs::path& p) {
             {
                 // The store must be destroyed before the cut, so that its rows are in the file.
                 // 500 values of 200 characters make at least 100,000 bytes, so halving the file
                 // removes real content and not just spare space.
                 PreferenceStore s(p);
                 for (int i = 0; i < 500; ++i) s.setString("k" + std::to_string(i), std::string(200, 'v'));
             }
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"a folder", [&](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the set-aside count at one.
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.damage(file);
        // Capturing starts after the damage is done, so stores used to build a case cannot add
        // lines to the count below.
        engine::log::Capture capture;
        {
            PreferenceStore store(file);
            // "ok" and "k1" are written by the newer-version and cut-short cases. Finding either
            // would mean that old content was taken over.
            EXPECT_FALSE(store.hasKey("ok"));
            EXPECT_FALSE(store.hasKey("k1"));
            EXPECT_EQ(store.getInt("ok", 42), 42);
            store.setInt("fresh", 1);
            EXPECT_TRUE(store.save());
        }
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Error);
        // The set-aside name begins with the same path, followed by ".damaged-". The trailing
        // space therefore makes sure the message names the original file too.
        EXPECT_NE(capture.lines()[0].text.find(file.string() + " "), std::string::npos) << capture.lines()[0].text;
        EXPECT_NE(capture.lines()[0].text.find(aside[0].string()), std::string::npos) << capture.lines()[0].text;
        // This compares pointers, which works because `c` refers to the array element itself. Only
        // the first case has known bytes to compare with.
        if (c.name == cases[0].name) {
            EXPECT_EQ(readFile(aside[0]), noise);  // kept byte for byte
        }
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.getInt("fresh"), 1);
    }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileNeverReplacesTheFirst) {
    writeFile(file, "first garbage");
    { PreferenceStore store(file); }
    // Truncation replaces whatever the previous store left at the path, so the second opening
    // meets damage again and needs another free name.
    writeFile(file, "second garbage");
    { PreferenceStore store(file); }
    auto aside = setAside();
    ASSERT_EQ(aside.size(), 2u);
    // A set makes the comparison independent of directory order.
    std::set<std::string> contents{readFile(aside[0]), readFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first garbage", "second garbage"}));
}

// Runs `check` as a user that file permissions bind: as is for a normal user, in a child
// process switched to "nobody" for root (who may write any file). Returns the first problem.
std::string asUnprivileged(const fs::path& dir, const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    const uid_t nobody = 65534;
    std::error_code ec;
    // Owner permission bits bind the child only if it owns the files. The iterator does not visit
    // `dir` itself, hence the separate call after the loop.
    for (auto& e : fs::recursive_directory_iterator(dir, ec)) (void)chown(e.path().c_str(), nobody, nobody);
    (void)chown(dir.c_str(), nobody, nobody);
    // The child works on a copy of this process's memory, so its result has to come back through a
    // pipe.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group goes first: once the process has given up root, it may no longer change its
        // group.
        std::string problem = setgid(nobody) == 0 && setuid(nobody) == 0 ? check() : "cannot become nobody";
        (void)!write(fds[1], problem.data(), problem.size());
        // _exit skips the destructors and exit handlers copied from the parent, which would
        // otherwise run a second time in the child.
        _exit(0);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
    close(fds[1]);
    std::string problem;
    char buf[256];
    // Reading to the end comes before waitpid, since a child blocked on a full pipe would never
    // exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) problem.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? problem : "the unprivileged check crashed";
}

TEST_F(PreferenceStoreTest, UnreadableOrReadOnlyFilesAreNeverSetAside) {
    { PreferenceStore store(file); store.setInt("x", 1); }
    fs::permissions(file, fs::perms::owner_read);
    // Without write permission on the folder no journal can be created and no file renamed. The
    // execute bit stays because opening a file by name needs it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Problems are returned as text because a failed EXPECT inside a forked child would not be
    // counted by the parent.
    std::string problem = asUnprivileged(dir, [&]() -> std::string {
        {
            engine::log::Capture capture;
            PreferenceStore store(file);
            if (store.getInt("x") != 1) return "a read-only store was not read";
            if (store.saving()) return "a read-only store claims to save";
            if (!capture.contains("is read-only")) return "the read-only store was not reported";
            store.setInt("x", 2);
            if (store.save()) return "a read-only store saved";
        }
        // Changing the mode takes ownership, not write permission, so this works in the switched
        // child as well.
        fs::permissions(file, fs::perms::none);
        {
            PreferenceStore store(file);
            if (store.hasKey("x") || store.saving()) return "an unreadable store was used";
        }
        return "";
    });
    EXPECT_EQ(problem, "");
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(setAside().empty());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The value is still 1, so the 2 set on the read-only store never reached the file.
    EXPECT_EQ(PreferenceStore(file).getInt("x"), 1);
}

TEST_F(PreferenceStoreTest, OneUnreadableRowIsSkippedAndTheRestKept) {
    {
        PreferenceStore s(file);
        s.setInt("ok", 1);
        s.setString("name", "Ada");
    }
    // The first row has an unknown kind, the second a known kind with a value of the wrong type.
    // They are added after the store has closed, so the next opening is the first to meet them.
    sql(file, "INSERT INTO prefs VALUES('odd', 'colour', 3); INSERT INTO prefs VALUES('wrong', 'int', 'seven');");
    engine::log::Capture capture;
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.getInt("ok"), 1);
        EXPECT_EQ(store.getString("name"), "Ada");
        EXPECT_FALSE(store.hasKey("odd"));
        EXPECT_FALSE(store.hasKey("wrong"));
        EXPECT_TRUE(store.saving());
        // The bad row still occupies this key in the table, so the save by the destructor has to
        // replace it and not merely insert.
        store.setInt("wrong", 7);
    }
    EXPECT_EQ(capture.count("skipped the entry for key"), 2);
    EXPECT_TRUE(capture.contains("key 'odd' (kind 'colour', an integer value)"));
    EXPECT_TRUE(setAside().empty());
    EXPECT_EQ(PreferenceStore(file).getInt("wrong"), 7) << "a later write replaces the bad row";
}

TEST_F(PreferenceStoreTest, ABusyStoreIsKeptAndThisSessionDoesNotSave) {
    { PreferenceStore s(file); s.setInt("level", 3); }
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, without waiting for a first write, so the store meets it
    // while opening.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::log::Capture capture;
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.saving());
        EXPECT_TRUE(capture.contains("is busy"));
        EXPECT_TRUE(capture.contains("will not be saved this session"));
        store.setInt("level", 9);
        EXPECT_FALSE(store.save());
    }
    // The lock outlives the store, so its destructor cannot write the 9 either. It must be gone
    // before the last check opens the file.
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    EXPECT_TRUE(setAside().empty());
    EXPECT_EQ(PreferenceStore(file).getInt("level"), 3) << "the busy store was neither replaced nor overwritten";
}

TEST_F(PreferenceStoreTest, ASecondCopyOfTheGameRunsWithoutSaving) {
    engine::openPreferenceStores(dir);
    engine::prefs().setInt("progress", 5);
    engine::closePreferenceStores();
    // What a running copy holds: the kernel lock on the data folder's lock file.
    int fd = ::open((dir / "nightlab.lock").c_str(), O_RDWR);
    // The open above has no O_CREAT, so it succeeds only if the earlier session left its lock file
    // in place.
    ASSERT_GE(fd, 0);
    // flock locks belong to the open file description, so this one conflicts with a separate open
    // even within the same process. LOCK_NB makes a conflict fail instead of waiting.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        engine::log::Capture capture;
        EXPECT_FALSE(engine::openPreferenceStores(dir));
        EXPECT_TRUE(capture.contains("another copy of the game is running with the data folder " + dir.string()));
        EXPECT_EQ(engine::prefs().getInt("progress"), 5) << "the second copy still reads the player's store";
        EXPECT_FALSE(engine::prefs().saving());
        engine::prefs().setInt("progress", 1);
        engine::closePreferenceStores();
    }
    ::close(fd);
    // Closing the only descriptor released the lock, so this opening may save again. It must find
    // 5, not the 1 set by the second copy.
    EXPECT_TRUE(engine::openPreferenceStores(dir));
    EXPECT_EQ(engine::prefs().getInt("progress"), 5);
    EXPECT_TRUE(engine::prefs().saving());
    engine::closePreferenceStores();
}

TEST_F(PreferenceStoreTest, FailedSaveReportsOnceAndKeepsTheChangesForTheNextSave) {
    PreferenceStore store(file);
    store.setInt("kept", 1);
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::log::Capture capture;
        EXPECT_FALSE(store.save());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(capture.contains(file.string()));
    }
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    // "kept" is not set again, so this save can write it only if the failed one left the change
    // pending.
    EXPECT_TRUE(store.save());
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.getInt("kept"), 1);
}

TEST_F(PreferenceStoreTest, WritingTheValueAlreadyHeldCommitsNothing) {
    PreferenceStore store(file);
    store.setInt("sensitivity", 7);
    store.setFloat("fov", 80.f);
    ASSERT_TRUE(store.save());
    // With the file locked any commit fails: a save that succeeds wrote nothing.
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("sensitivity", 7);
    store.setFloat("fov", 80.f);
    EXPECT_TRUE(store.save()) << "the same values again need no write";
    store.setFloat("sensitivity", 7.f);  // another type is a change
    {
        engine::log::Capture capture;
        EXPECT_FALSE(store.save());
    }
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(file).getFloat("sensitivity"), 7.f);
}

TEST_F(PreferenceStoreTest, DefaultDataDirFollowsXdgThenHome) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. An empty
    // optional means unset, which differs from set but empty.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(engine::defaultDataDir(), dir / "xdg" / "nightlab");
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "nightlab"));

    // The XDG rules treat an empty variable as unset and ignore relative paths, so both fall back
    // to HOME.
    for (const char* ignored : {"", "relative/path"}) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(engine::defaultDataDir(), dir / "home" / ".local" / "share" / "nightlab") << ignored;
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::defaultDataDir(), dir / "home" / ".local" / "share" / "nightlab");
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "nightlab"));

    // The checks above are EXPECTs, which do not return on failure, so the environment is restored
    // for later tests even when one fails.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
