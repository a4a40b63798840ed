#pragma once
// The one way the game's data is read: from the assets folder, or from a packed archive of
// it (a zip of assets/, which is how the phone build carries its data inside the package).
//
// Loaders keep naming files as they always did, `assetsDir() / "scenes/Level0.scene.json"`;
// files::read() serves a file under the mounted root from the mounted source, and reads
// anything else from disk. With `--assets game.zip` the root is the archive's own path, so
// "game.zip/scenes/Level0.scene.json" is the entry "scenes/Level0.scene.json".
//
// Entries are named by relative paths with '/' between parts. A name that is absolute,
// holds "..", or (in a folder) reaches through a link to outside the folder is refused, and
// every failure is one message naming the folder or archive and the entry.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

class Source {
public:
    virtual ~Source() = default;
    // The whole entry. False with `error` set ("<archive>: entry \"x\": ...").
    virtual bool read(std::string_view entry, std::string& bytes, std::string& error) const = 0;
    virtual bool exists(std::string_view entry) const = 0;
    // Every file, sorted, '/'-separated.
    virtual std::vector<std::string> list() const = 0;
    // The folder or the archive file, for messages.
    virtual const std::filesystem::path& location() const = 0;
};

// Null with `error` set when the folder does not exist.
std::unique_ptr<Source> openFolder(const std::filesystem::path& folder, std::string& error);
// Null with `error` set when the file is missing, not a zip archive, damaged or truncated,
// or names an entry that would leave the archive.
std::unique_ptr<Source> openArchive(const std::filesystem::path& archive, std::string& error);
// A folder or, for a regular file, an archive.
std::unique_ptr<Source> open(const std::filesystem::path& where, std::string& error);
bool isArchive(const std::filesystem::path& where);

// The entry name for a data path: '/'-separated, no "." parts; false (with `why`) when the
// path is empty, absolute or climbs out with "..".
bool entryName(std::string_view path, std::string& entry, std::string& why);

// Makes `source` the one files under `root` are read from (null: plain files again).
void mount(std::unique_ptr<Source> source, const std::filesystem::path& root);
const Source* mounted();

// A file by its path: from the mounted source when the path lies under its root, otherwise
// from disk. False with `error` naming the file (and the archive, for an entry).
bool read(const std::filesystem::path& file, std::string& bytes, std::string& error);
bool exists(const std::filesystem::path& file);
// The files directly inside a folder (named as read() takes them), sorted; from the mounted
// source when the folder lies under its root. Empty when there is no such folder.
std::vector<std::filesystem::path> listFolder(const std::filesystem::path& folder);

// Where settings and progress are kept: the platform's own folder for the app (SDL's
// preferences path: $XDG_DATA_HOME/nightlab on desktop Linux, internal storage on a phone).
// Created if missing; empty when the platform has none.
std::filesystem::path preferencesDir();

}  // namespace engine::files
