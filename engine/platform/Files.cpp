/*
 * Serves game data by path from a folder on disk or from a zip archive, behind one interface. Both
 * kinds of source pass a requested name through entryName() and look up only the cleaned form it
 * returns. The path-based read(), exists() and listFolder() first ask underRoot() whether the path
 * lies below the mounted root: if so the mounted source alone answers, otherwise the disk does.
 * The mounted source and its root sit in one slot shared by the whole program, which mount()
 * replaces.
 */
#include "engine/platform/Files.h"

#include <SDL.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>

namespace engine::files {

namespace {

// An entry larger than this is refused before anything is allocated for it: a damaged or
// hostile archive may claim any size.
constexpr std::uint64_t kMaxEntryBytes = 512ull << 20;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Finds the size by seeking to the end, then reads everything in one call. The folder test comes
// first because on Linux a folder can open as a stream and fail only later, with a less useful
// message.
bool readDiskFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed seek or tell gives -1, hence the signed test before the cast. The limit is
    // inclusive: exactly 536870912 bytes is still accepted.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxEntryBytes) {
        error = file.string() + ": cannot be read (size)";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with empty bytes. A file that shrank since it was
    // measured fails here, leaving bytes at full size but not to be used.
    if (size > 0 && !in.read(bytes.data(), size)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return true;
}

// Loose files under one folder. Nothing is cached, so each call sees the disk as it is now. dir_
// keeps the spelling given, for paths and messages; real_ has links resolved and serves only the
// containment test in locate().
class Folder final : public Source {
public:
    explicit Folder(std::filesystem::path dir) : dir_(std::move(dir)) {
        std::error_code ec;
        real_ = std::filesystem::weakly_canonical(dir_, ec);
        if (ec) real_ = dir_;
    }
    bool read(std::string_view path, std::string& bytes, std::string& error) const override {
        std::filesystem::path file;
        if (!locate(path, file, error)) return false;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            error = dir_.string() + ": no file " + inQuotes(path);
            return false;
        }
        return readDiskFile(file, bytes, error);
    }
    bool exists(std::string_view path) const override {
        std::filesystem::path file;
        std::string why;
        std::error_code ec;
        // Stricter than the test in read(): a folder's name gives false here. The reason for a
        // refusal is dropped.
        return locate(path, file, why) && std::filesystem::is_regular_file(file, ec);
    }
    std::vector<std::string> list() const override {
        std::vector<std::string> out;
        std::error_code ec;
        // The error_code overloads keep the walk from throwing. If it cannot start or advance, the
        // loop ends and the names found so far are returned. Links to folders are not entered.
        for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec); !ec && it != std::filesystem::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(dir_).generic_string());
        // Directory order is unspecified; sorting gives the same byte order that an archive's
        // list() has.
        std::sort(out.begin(), out.end());
        return out;
    }
    const std::filesystem::path& location() const override { return dir_; }

private:
    // The file for an entry, refusing names that climb out and links that lead out.
    bool locate(std::string_view path, std::filesystem::path& file, std::string& error) const {
        std::string entry, why;
        if (!entryName(path, entry, why)) {
            error = dir_.string() + ": " + inQuotes(path) + " " + why;
            return false;
        }
        // The cleaned entry is relative, which matters here: joining an absolute path would
        // replace dir_ altogether.
        file = dir_ / entry;
        std::error_code ec;
        auto real = std::filesystem::weakly_canonical(file, ec);
        if (!ec) {
            // Compares whole path parts rather than text. With real_ "/data/assets", a link
            // resolving to "/data/assets2/x" gives "../assets2/x" and is refused, though the two
            // strings share a prefix.
            auto rel = real.lexically_relative(real_);
            if (rel.empty() || *rel.begin() == "..") {
                error = dir_.string() + ": " + inQuotes(path) + " leads outside the folder";
                return false;
            }
        }
        return true;
    }
    std::filesystem::path dir_, real_;
};

// Owns the open zip handle and releases it without writing anything back. index() has to succeed
// before use, since lookups go through entries_, which maps each cleaned name to its position in
// the archive.
class Archive final : public Source {
public:
    Archive(std::filesystem::path file, zip_t* z) : file_(std::move(file)), zip_(z) {}
    ~Archive() override { zip_discard(zip_); }

    bool index(std::string& error) {
        zip_int64_t n = zip_get_num_entries(zip_, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            // The raw flag returns the stored bytes without character set conversion, so names are
            // matched byte for byte.
            const char* raw = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (!raw) {
                error = file_.string() + ": entry " + std::to_string(i) + " has no readable name (" +
                        zip_strerror(zip_) + ")";
                return false;
            }
            std::string name = raw;
            // Must come before entryName(), which drops the trailing slash and would record
            // "scenes/" as a file called "scenes".
            if (!name.empty() && name.back() == '/') continue;  // a folder
            std::string entry, why;
            if (!entryName(name, entry, why)) {
                error = file_.string() + ": entry " + inQuotes(name) + " " + why;
                return false;
            }
            // Names that clean up to the same entry, such as "a//b" and "a/./b", share one slot,
            // and the later one wins.
            entries_[entry] = static_cast<zip_uint64_t>(i);
        }
        return true;
    }

    bool read(std::string_view path, std::string& bytes, std::string& error) const override {
        std::string entry, why;
        if (!entryName(path, entry, why)) {
            error = file_.string() + ": " + inQuotes(path) + " " + why;
            return false;
        }
        auto it = entries_.find(entry);
        if (it == entries_.end()) {
            error = file_.string() + ": no entry " + inQuotes(entry);
            return false;
        }
        auto fail = [&](const std::string& what) {
            error = file_.string() + ": entry " + inQuotes(entry) + ": " + what;
            return false;
        };
        zip_stat_t st;
        // The library marks which fields it filled in, so size is used only when its bit in valid
        // is set.
        zip_stat_init(&st);
        if (zip_stat_index(zip_, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return fail(std::string("cannot be read (") + zip_strerror(zip_) + ")");
        if (st.size > kMaxEntryBytes) return fail("claims " + std::to_string(st.size) + " bytes, more than any asset");
        zip_file_t* f = zip_fopen_index(zip_, it->second, 0);
        if (!f) return fail(std::string("cannot be opened (") + zip_strerror(zip_) + ")");
        bytes.assign(static_cast<std::size_t>(st.size), '\0');
        std::uint64_t got = 0;
        // One call may deliver less than was asked for, so keep reading until the recorded size is
        // reached. A zero means the data ended early, which is reported as truncated below.
        while (got < st.size) {
            zip_int64_t r = zip_fread(f, bytes.data() + got, st.size - got);
            if (r < 0) {
                // The message belongs to the open entry, so it is copied before zip_fclose() frees
                // it.
                std::string why = zip_file_strerror(f);
                zip_fclose(f);
                return fail("damaged (" + why + ")");
            }
            if (r == 0) break;
            got += static_cast<std::uint64_t>(r);
        }
        // Reading to the end is what makes the library check the entry's checksum.
        char extra;
        // Asks for one byte past the end: 0 is the good case, negative is an error such as a
        // checksum mismatch, and 1 means more data than recorded. An empty entry gets this probe
        // too.
        zip_int64_t tail = got == st.size ? zip_fread(f, &extra, 1) : 0;
        std::string tailWhy = tail < 0 ? zip_file_strerror(f) : "";
        zip_fclose(f);
        if (got != st.size) return fail("truncated (" + std::to_string(got) + " of " + std::to_string(st.size) + " bytes)");
        if (tail < 0) return fail("damaged (" + tailWhy + ")");
        if (tail > 0) return fail("longer than its recorded size");
        return true;
    }
    bool exists(std::string_view path) const override {
        std::string entry, why;
        // Looks at the index alone, so an entry whose data is damaged still exists.
        return entryName(path, entry, why) && entries_.count(entry);
    }
    std::vector<std::string> list() const override {
        std::vector<std::string> out;
        for (auto& [name, i] : entries_) out.push_back(name);
        return out;  // a std::map: sorted already
    }
    const std::filesystem::path& location() const override { return file_; }

private:
    std::filesystem::path file_;
    zip_t* zip_;
    std::map<std::string, zip_uint64_t> entries_;
};

// A null source means nothing is mounted, and root is then ignored.
struct Mount {
    std::unique_ptr<Source> source;
    std::filesystem::path root;
};
Mount& mountPoint() {
    static Mount m;
    return m;
}

// The entry a file names inside the mounted root, if it is named under it. The rest of the
// path is left as it is, so the source refuses a "root/../x" rather than the disk serving it.
bool underRoot(const std::filesystem::path& file, std::string& entry) {
    Mount& m = mountPoint();
    if (!m.source) return false;
    std::string root = m.root.generic_string(), f = file.generic_string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // With root "game.zip", "game.zip/a" yields "a", while "game.zip2/a" fails because the
    // character after the root is not '/'. The match is textual, so callers must spell the root as
    // it was mounted.
    if (f.size() <= root.size() + 1 || f.compare(0, root.size(), root) != 0 || f[root.size()] != '/') return false;
    entry = f.substr(root.size() + 1);
    return true;
}

}  // namespace

// Splits at either slash and rejoins the parts with '/': "scenes\.//a.json" becomes
// "scenes/a.json". After a false return, entry may hold the parts gathered so far and is not
// usable.
bool entryName(std::string_view path, std::string& entry, std::string& why) {
    entry.clear();
    if (path.empty()) {
        why = "is an empty name";
        return false;
    }
    if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':')) {
        why = "is an absolute path";
        return false;
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing separator yields one last empty part; start then
    // moves past the size and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Refused even where it would stay inside, as in "a/../b"; nothing is resolved.
        if (part == "..") {
            why = "leaves the folder it names (\"..\")";
            return false;
        }
        if (!part.empty() && part != ".") {
            if (!entry.empty()) entry += '/';
            entry += part;
        }
        start = end + 1;
    }
    // Reached by names such as "." or "./", whose parts are all dropped.
    if (entry.empty()) {
        why = "names no file";
        return false;
    }
    return true;
}

std::unique_ptr<Source> openFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + ": no such folder";
        return nullptr;
    }
    return std::make_unique<Folder>(folder);
}

std::unique_ptr<Source> openArchive(const std::filesystem::path& archive, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(archive, ec)) {
        error = archive.string() + ": no such archive";
        return nullptr;
    }
    int code = 0;
    zip_t* z = zip_open(archive.string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        zip_error_t e;
        // Without a handle there is only a code, so a temporary error object turns it into text,
        // copied into error before the object is released.
        zip_error_init_with_code(&e, code);
        error = archive.string() + ": not a readable zip archive (" + zip_error_strerror(&e) + ")";
        zip_error_fini(&e);
        return nullptr;
    }
    auto a = std::make_unique<Archive>(archive, z);
    // The Archive already owns the handle, so returning here closes it.
    if (!a->index(error)) return nullptr;
    return a;
}

bool isArchive(const std::filesystem::path& where) {
    std::error_code ec;
    return std::filesystem::is_regular_file(where, ec);
}

// A path that does not exist goes to openFolder(), so its message speaks of a folder.
std::unique_ptr<Source> open(const std::filesystem::path& where, std::string& error) {
    return isArchive(where) ? openArchive(where, error) : openFolder(where, error);
}

void mount(std::unique_ptr<Source> source, const std::filesystem::path& root) {
    mountPoint().source = std::move(source);
    mountPoint().root = root;
}

// Borrowed: the pointer is dead after the next mount().
const Source* mounted() { return mountPoint().source.get(); }

bool read(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    std::string entry;
    // An entry missing from the source is a failure, even if the disk has a file at that path.
    if (underRoot(file, entry)) return mountPoint().source->read(entry, bytes, error);
    return readDiskFile(file, bytes, error);
}

bool exists(const std::filesystem::path& file) {
    std::string entry;
    if (underRoot(file, entry)) return mountPoint().source->exists(entry);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

std::vector<std::filesystem::path> listFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::string entry;
    if (underRoot(folder, entry)) {
        std::string dir, why;
        if (!entryName(entry, dir, why)) return out;
        // The slash ends the prefix at a part boundary, so "scenes/" does not match "scenes2/a".
        dir += '/';
        // For "scenes/", "scenes/a.json" is kept and "scenes/old/b.json" is dropped for its
        // further slash. Results are rebuilt on folder as given, so read() accepts them.
        for (auto& name : mountPoint().source->list())
            if (name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 && name.find('/', dir.size()) == std::string::npos)
                out.push_back(folder / name.substr(dir.size()));
        return out;
    }
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

std::filesystem::path preferencesDir() {
    // No organisation part: the folder is the app's name alone, as it always was on desktop.
    char* p = SDL_GetPrefPath("", "nightlab");
    if (!p) return {};
    // Copied because SDL allocated the string and it must go back through SDL_free().
    std::string dir(p);
    SDL_free(p);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace engine::files
