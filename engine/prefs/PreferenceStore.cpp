#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

// Kind names as stored in the "kind" column; the index matches Value's alternatives.
constexpr const char* kKindNames[] = {"int", "float", "string"};
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 250;
constexpr int kOpenAttempts = 4;  // with the busy timeout: about a second of waiting
// By SQLite storage class (1..5).
constexpr const char* kTypeNames[] = {"no", "an integer", "a real", "a text", "a blob", "a null"};

std::optional<std::size_t> kindIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKindNames); ++i)
        if (name == kKindNames[i]) return i;
    return std::nullopt;
}

std::string columnString(sqlite3_stmt* st, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Finalizes on scope exit so every early return releases its statement.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return st != nullptr; }
};

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    // symlink_status so a dangling link also counts as taken.
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

struct PreferenceStore::Impl {
    fs::path path;
    sqlite3* db = nullptr;
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last save: a value to write, or nullopt for a deleted key.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool cleared = false;  // deleteAll() since the last save
    bool readOnly = false;  // asked for: open read-only from the start
    std::string reason;     // why it was asked to be read-only
    std::string noSave;     // non-empty: this session's changes stay in memory, and why
    bool toldNoSave = false;

    explicit Impl(fs::path p) : path(std::move(p)) {}
    ~Impl() { closeDb(); }

    void closeDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string dbError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql, std::string& why) {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
        why = msg ? msg : dbError();
        sqlite3_free(msg);
        return false;
    }

    bool queryInt(const char* sql, long long& out, std::string& why) {
        Statement q(db, sql);
        if (!q || sqlite3_step(q.st) != SQLITE_ROW) {
            why = dbError();
            return false;
        }
        out = sqlite3_column_int64(q.st, 0);
        return true;
    }

    // Why a file could not be used: only Damaged ever moves it aside.
    enum class Failure { None, Damaged, Busy, ReadOnly, Other };

    Failure classify(int code) const {
        switch (code & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED: return Failure::Busy;
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT: return Failure::Damaged;
            case SQLITE_READONLY: return Failure::ReadOnly;
            default: return Failure::Other;
        }
    }

    void open() {
        std::error_code ec;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
        std::string why;
        Failure f = Failure::None;
        if (!readOnly) {
            // A lock held past the busy timeout is usually a moment's work of another process:
            // retry a few times before giving up saving for this session.
            for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
                f = tryOpen(false, why);
                if (f != Failure::Busy) break;
                closeDb();
                values.clear();
            }
            if (f == Failure::None) return;
            closeDb();
            values.clear();
        }
        if (f == Failure::Busy) {
            log::error("Preferences: " + path.string() + " is busy (" + why +
                       "); running with defaults, settings will not be saved this session");
            noSave = "the store was busy when the game started";
            return;
        }
        if (readOnly || f == Failure::ReadOnly) {
            std::string why2;
            Failure g = tryOpen(true, why2);
            if (g == Failure::None) {
                log::error("Preferences: " + path.string() + (readOnly ? " opened read-only (" + reason + ")" : " is read-only") +
                           "; settings are read but will not be saved this session");
                noSave = readOnly ? reason : "the file is read-only";
                return;
            }
            closeDb();
            values.clear();
            if (g != Failure::Damaged || readOnly) {
                log::error("Preferences: cannot read " + path.string() + " (" + why2 +
                           "); running with defaults, settings will not be saved this session");
                noSave = "the store cannot be read";
                return;
            }
            f = g, why = why2;
        }
        if (f != Failure::Damaged || !pathExists(path)) {
            log::error("Preferences: cannot open " + path.string() + " (" + why +
                       "); settings will not be saved this session");
            noSave = "the store could not be opened";
            return;
        }
        std::string moveError;
        std::optional<fs::path> aside = moveAside(moveError);
        if (!aside) {
            log::error("Preferences: " + path.string() + " is damaged (" + why +
                       ") and could not be moved aside (" + moveError +
                       "); started with defaults, settings will not be saved this session");
            noSave = "the damaged store could not be moved aside";
            return;
        }
        std::string why2;
        if (tryOpen(false, why2) == Failure::None) {
            log::error("Preferences: " + path.string() + " is damaged (" + why + "); moved it to " +
                       aside->string() + " and started with defaults");
            return;
        }
        closeDb();
        values.clear();
        log::error("Preferences: " + path.string() + " is damaged (" + why + "); moved it to " +
                   aside->string() + " but cannot create a new store (" + why2 +
                   "); settings will not be saved this session");
        noSave = "a new store could not be created";
    }

    // Sets `why` from the connection's last error and classifies it.
    Failure dbFailure(std::string& why) {
        why = dbError();
        return db ? classify(sqlite3_extended_errcode(db)) : Failure::Other;
    }

    // Opens, checks and loads the file; on failure leaves `why` set and the caller closes.
    Failure tryOpen(bool readOnlyOpen, std::string& why) {
        std::error_code ec;
        auto st = fs::status(path, ec);
        if (fs::exists(st) && !fs::is_regular_file(st)) {
            why = "not a regular file";
            return Failure::Damaged;
        }
        if (readOnlyOpen && !fs::exists(st)) {
            why = "no store yet";
            return Failure::Other;
        }
        int flags = readOnlyOpen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            Failure f = dbFailure(why);
            // A file or folder this process may not write opens read-only, or not at all.
            return f == Failure::Other && !readOnlyOpen ? Failure::ReadOnly : f;
        }
        if (!readOnlyOpen && sqlite3_db_readonly(db, "main") == 1) {
            why = "the file is read-only";
            return Failure::ReadOnly;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Rollback journal rather than WAL: writes are rare and small, so WAL's concurrency buys
        // nothing, while a journal leaves one self-contained file at rest (no -wal/-shm pair to
        // keep together, no shared memory, which some phone and network file systems lack).
        // synchronous=FULL makes a commit durable once save() returns.
        if (!readOnlyOpen && !exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", why))
            return classify(sqlite3_extended_errcode(db));
        {
            Statement check(db, "PRAGMA quick_check");
            if (!check || sqlite3_step(check.st) != SQLITE_ROW) return dbFailure(why);
            std::string verdict = columnString(check.st, 0);
            if (verdict != "ok") {
                why = "integrity check failed: " + verdict;
                return Failure::Damaged;
            }
        }
        long long version = 0, tables = 0;
        if (!queryInt("PRAGMA user_version", version, why)) return classify(sqlite3_extended_errcode(db));
        if (!queryInt("SELECT count(*) FROM sqlite_master", tables, why)) return classify(sqlite3_extended_errcode(db));
        if (version == 0 && tables == 0) {
            if (readOnlyOpen) return Failure::None;  // an empty store: nothing to read
            return createSchema(why) ? Failure::None : classify(sqlite3_extended_errcode(db));
        }
        if (version == 0) {
            why = "not a preference store";
            return Failure::Damaged;
        }
        if (version != kSchemaVersion) {
            why = "unknown store version " + std::to_string(version);
            return Failure::Damaged;
        }
        if (!checkLayout(why)) return Failure::Damaged;
        return load(why) ? Failure::None : classify(sqlite3_extended_errcode(db));
    }

    bool createSchema(std::string& why) {
        // "value" has no declared type so SQLite keeps each value's storage class as written.
        if (exec("BEGIN IMMEDIATE;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
                 "PRAGMA user_version=1;"
                 "COMMIT;",
                 why))
            return true;
        std::string ignored;
        if (!sqlite3_get_autocommit(db)) exec("ROLLBACK", ignored);
        return false;
    }

    bool checkLayout(std::string& why) {
        Statement info(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
        std::string columns;
        while (info && sqlite3_step(info.st) == SQLITE_ROW) columns += columnString(info.st, 0) + ",";
        if (columns != "key,kind,value,") {
            why = columns.empty() ? "no prefs table" : "unexpected prefs table layout";
            return false;
        }
        return true;
    }

    bool load(std::string& why) {
        Statement q(db, "SELECT key, kind, value FROM prefs");
        if (!q) {
            why = dbError();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(q.st)) == SQLITE_ROW) {
            std::string key = columnString(q.st, 0);
            std::optional<std::size_t> kind = kindIndex(columnString(q.st, 1));
            int type = sqlite3_column_type(q.st, 2);
            if (type < 1 || type > 5) type = SQLITE_NULL;
            std::optional<Value> v;
            if (sqlite3_column_type(q.st, 0) == SQLITE_TEXT && kind) {
                if (*kind == 0 && type == SQLITE_INTEGER) {
                    sqlite3_int64 i = sqlite3_column_int64(q.st, 2);
                    if (i >= INT_MIN && i <= INT_MAX) v = static_cast<int>(i);
                } else if (*kind == 1 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                    v = static_cast<float>(sqlite3_column_double(q.st, 2));
                } else if (*kind == 1 && type == SQLITE_NULL) {
                    v = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
                } else if (*kind == 2 && type == SQLITE_TEXT) {
                    v = columnString(q.st, 2);
                }
            }
            if (!v) {
                // One unreadable row (a wrong value type, a kind from a newer build) costs that
                // key only; the next write of the key replaces it.
                log::warning("Preferences: " + path.string() + ": skipped the entry for key '" + key + "' (kind '" +
                             columnString(q.st, 1) + "', " + kTypeNames[type] + " value)");
                continue;
            }
            values.insert_or_assign(std::move(key), std::move(*v));
        }
        if (rc != SQLITE_DONE) {
            why = dbError();
            return false;
        }
        return true;
    }

    // Renames the file (and any journal beside it, which must never be replayed into the
    // fresh store) to "<file>.damaged-<time>", never replacing an earlier one.
    std::optional<fs::path> moveAside(std::string& error) {
        std::string base = path.string() + ".damaged-" + timestamp();
        fs::path aside = base;
        for (int n = 2; pathExists(aside) || pathExists(aside.string() + "-journal"); ++n) {
            if (n > 1000) {
                error = "no free name beside it";
                return std::nullopt;
            }
            aside = base + "-" + std::to_string(n);
        }
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            fs::path side = path.string() + suffix;
            if (!pathExists(side)) continue;
            fs::rename(side, aside.string() + suffix, ec);
            if (ec) fs::remove(side, ec);
        }
        return aside;
    }

    void set(std::string_view key, Value v) {
        // Writing what is already held changes nothing, so the next save has nothing to
        // commit: a menu that stores its sliders as it opens costs no disk write.
        if (auto it = values.find(key); it != values.end() && it->second == v) return;
        values.insert_or_assign(std::string(key), v);
        pending.insert_or_assign(std::string(key), std::move(v));
    }

    template <class T>
    const T* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    bool save() {
        if (pending.empty() && !cleared) return true;
        if (!noSave.empty() || !db) {
            // Said once per session: the open already logged why.
            if (!toldNoSave)
                log::error("Preferences: not saving " + path.string() + ": " + (noSave.empty() ? "the store could not be opened" : noSave));
            toldNoSave = true;
            return false;
        }
        std::string why;
        if (writePending(why)) {
            pending.clear();
            cleared = false;
            return true;
        }
        if (!sqlite3_get_autocommit(db)) {
            std::string ignored;
            exec("ROLLBACK", ignored);
        }
        log::error("Preferences: cannot save " + path.string() + ": " + why);
        return false;
    }

    bool writePending(std::string& why) {
        if (!exec("BEGIN IMMEDIATE", why)) return false;
        if (cleared && !exec("DELETE FROM prefs", why)) return false;
        Statement upsert(db,
                         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert || !remove) {
            why = dbError();
            return false;
        }
        for (const auto& [key, change] : pending) {
            sqlite3_stmt* st = change ? upsert.st : remove.st;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (change) {
                sqlite3_bind_text(st, 2, kKindNames[change->index()], -1, SQLITE_STATIC);
                if (auto* i = std::get_if<int>(&*change)) sqlite3_bind_int(st, 3, *i);
                // float -> double is exact, so the value reads back bit for bit (NaN becomes NULL).
                else if (auto* f = std::get_if<float>(&*change)) sqlite3_bind_double(st, 3, *f);
                else {
                    const auto& s = std::get<std::string>(*change);
                    sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                why = dbError();
                return false;
            }
        }
        return exec("COMMIT", why);
    }
};

PreferenceStore::PreferenceStore(fs::path file, Access access) : impl_(std::make_unique<Impl>(std::move(file))) {
    impl_->readOnly = access == Access::ReadOnly;
    impl_->reason = "another copy of the game is running";
    impl_->open();
}

bool PreferenceStore::saving() const { return impl_->noSave.empty() && impl_->db; }

PreferenceStore::~PreferenceStore() { impl_->save(); }

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const int* v = impl_->find<int>(key);
    return v ? *v : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const float* v = impl_->find<float>(key);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = impl_->find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::getBool(std::string_view key, bool defaultValue) const {
    const int* v = impl_->find<int>(key);
    return v ? *v != 0 : defaultValue;
}

void PreferenceStore::setInt(std::string_view key, int v) { impl_->set(key, v); }
void PreferenceStore::setFloat(std::string_view key, float v) { impl_->set(key, v); }
void PreferenceStore::setString(std::string_view key, std::string_view v) { impl_->set(key, std::string(v)); }
void PreferenceStore::setBool(std::string_view key, bool v) { impl_->set(key, v ? 1 : 0); }

bool PreferenceStore::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::deleteAll() {
    impl_->values.clear();
    impl_->pending.clear();
    impl_->cleared = true;
}

bool PreferenceStore::save() { return impl_->save(); }

const fs::path& PreferenceStore::file() const { return impl_->path; }

// ---- the game's two stores ----

namespace {
struct Stores {
    std::unique_ptr<PreferenceStore> game;
    std::unique_ptr<PreferenceStore> sdk;
    int lockFd = -1;
};
Stores& stores() {
    // Touch the log first so it is built before, and so torn down after, these stores:
    // a store saved at exit may still need to log.
    static bool logReady = (log::removeSink(-1), true);
    (void)logReady;
    static Stores s;
    return s;
}
}  // namespace

bool openPreferenceStores(const fs::path& dataDir) {
    closePreferenceStores();
    Stores& s = stores();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Two copies of the game saving into one folder would undo each other's progress. The
    // lock is the kernel's, so it goes with the process however that ends.
    fs::path lockFile = dataDir / "nightlab.lock";
    bool second = false;
    s.lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (s.lockFd >= 0 && ::flock(s.lockFd, LOCK_EX | LOCK_NB) != 0) {
        second = errno == EWOULDBLOCK;
        ::close(s.lockFd);
        s.lockFd = -1;
    }
    auto access = second ? PreferenceStore::Access::ReadOnly : PreferenceStore::Access::ReadWrite;
    if (second)
        log::error("Preferences: another copy of the game is running with the data folder " + dataDir.string() +
                   "; this copy runs without saving");
    s.game = std::make_unique<PreferenceStore>(dataDir / "prefs.sqlite", access);
    s.sdk = std::make_unique<PreferenceStore>(dataDir / "sdk.sqlite", access);
    return !second;
}

void closePreferenceStores() {
    Stores& s = stores();
    s.game.reset();
    s.sdk.reset();
    if (s.lockFd >= 0) ::close(s.lockFd);  // releases the lock
    s.lockFd = -1;
}

PreferenceStore& prefs() {
    Stores& s = stores();
    if (!s.game) s.game = std::make_unique<PreferenceStore>(defaultDataDir() / "prefs.sqlite");
    return *s.game;
}

PreferenceStore& sdkSettings() {
    Stores& s = stores();
    if (!s.sdk) s.sdk = std::make_unique<PreferenceStore>(defaultDataDir() / "sdk.sqlite");
    return *s.sdk;
}

fs::path defaultDataDir() {
    // The platform's own folder for the app. SDL takes XDG_DATA_HOME as given, even empty or
    // relative, which XDG asks be ignored: those cases (and no platform folder) keep the rule below.
    const char* xdgSet = std::getenv("XDG_DATA_HOME");
    const char* homeSet = std::getenv("HOME");
    bool xdgUsable = xdgSet ? *xdgSet && fs::path(xdgSet).is_absolute() : homeSet && *homeSet;
    if (xdgUsable)
        if (auto dir = files::preferencesDir(); !dir.empty()) return dir;
    fs::path base;
    // XDG asks that relative values be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string fromPasswd;
        if (!home || !*home) {
            struct passwd pw {};
            struct passwd* found = nullptr;
            char buf[4096];
            if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
                fromPasswd = found->pw_dir;
            home = fromPasswd.c_str();
        }
        std::error_code cwdError;
        base = *home ? fs::path(home) / ".local" / "share" : fs::current_path(cwdError);
    }
    fs::path dir = base / "nightlab";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log::error("Preferences: cannot create data folder " + dir.string() + ": " + ec.message());
    return dir;
}

}  // namespace engine
