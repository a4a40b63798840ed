#pragma once
// Typed key/value settings kept in one SQLite file. Reads and writes go to memory at once;
// save() (and destruction) commits every change since the last save in one transaction,
// so a crash leaves either the previous store or the new one, never a mix.
// Not thread-safe: used from the frame loop only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    enum class Access { ReadWrite, ReadOnly };
    // Opens or creates the file (and its folder); this never throws. Only a really damaged
    // file (not a database, a failed integrity check, an unknown layout or version) is moved
    // aside and the store starts empty. A row it cannot read is skipped and logged. A store
    // that stays busy (another process holds its lock) is used without saving, and so is a
    // read-only one, after its values are read; both say so in the log.
    explicit PreferenceStore(std::filesystem::path file, Access access = Access::ReadWrite);
    ~PreferenceStore();  // saves
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key written with another type reads as the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    // Booleans are ints 0/1 on disk, so an int key reads as a bool (non-zero is true).
    bool getBool(std::string_view key, bool defaultValue = false) const;

    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    void setBool(std::string_view key, bool v);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits pending changes in one transaction. On failure logs one error line, keeps the
    // changes pending (a later save retries them) and returns false.
    bool save();
    const std::filesystem::path& file() const;
    // False when this session's changes cannot reach the file (read-only, busy, unusable).
    bool saving() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The two stores of a running game: "prefs.sqlite" (the game's own) and "sdk.sqlite"
// (the publisher SDK's settings, untouched by deleteAll() on the game store).
// openPreferenceStores() saves and closes any open stores first. It holds "nightlab.lock" in
// the data folder while the stores are open: a second running copy of the game on the same
// folder gets read-only stores (it runs without saving, and says so) and false.
bool openPreferenceStores(const std::filesystem::path& dataDir);
void closePreferenceStores();  // saves both
PreferenceStore& prefs();        // opens under defaultDataDir() on first use if not opened
PreferenceStore& sdkSettings();
// The platform's preferences folder for the app: on desktop $XDG_DATA_HOME/nightlab, else
// $HOME/.local/share/nightlab; created if missing.
std::filesystem::path defaultDataDir();

}  // namespace engine
