// The file layer: the assets folder and a packed archive of it give the same bytes for every
// shipped file, and bad archives and paths that try to get out fail with one clear message.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Project.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Gives each test a world and its data folder to write in. The folder path is initialised from the
// world, so the world has to be declared first.
struct Files : ::testing::Test {
    test::TestWorld tw;
    std::filesystem::path dir = tw.dataDir();

    // The mount is global, so a leftover one would redirect file reads in later tests.
    void TearDown() override { files::mount(nullptr, {}); }

    // Packs a folder the way the phone build does: sounds stored, everything else deflated.
    static bool pack(const std::filesystem::path& folder, const std::filesystem::path& out,
                     const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        int code = 0;
        zip_t* z = zip_open(out.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!z) return false;
        // An empty folder path means that the archive holds just the extra entries.
        if (!folder.empty())
            for (auto& e : std::filesystem::recursive_directory_iterator(folder)) {
                if (!e.is_regular_file()) continue;
                // Entry names are relative to the folder and use forward slashes, such as
                // scenes/Level0.scene.json.
                std::string name = e.path().lexically_relative(folder).generic_string();
                // A length of -1 takes the file from the start offset to its end.
                zip_source_t* src = zip_source_file(z, e.path().string().c_str(), 0, -1);
                zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
                // Discarding drops the unfinished archive without writing it, and the comma
                // expression then returns false.
                if (i < 0) return zip_discard(z), false;
                auto ext = e.path().extension();
                zip_set_file_compression(z, static_cast<zip_uint64_t>(i),
                                         ext == ".ogg" || ext == ".wav" ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
            }
        // Extra entries are stored as given, so a test can find their bytes in the file.
        std::vector<std::string> keep;
        for (auto& [name, text] : extra) {
            keep.push_back(text);
            zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
            zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
            if (i < 0) return zip_discard(z), false;
            zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        }
        // The archive is written during the close, so an unreadable source or a full disk is
        // reported here and not by the calls above.
        return zip_close(z) == 0;
    }
    // Reads in binary, so no byte is translated. A file that cannot be opened gives an empty
    // string.
    static std::string bytesOf(const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Creates missing parent folders first. The temporary stream closes at the end of its
    // statement, so the bytes can be read back right after the call.
    static void write(const std::filesystem::path& f, const std::string& bytes) {
        std::filesystem::create_directories(f.parent_path());
        std::ofstream(f, std::ios::binary) << bytes;
    }
};

}  // namespace

TEST_F(Files, TheArchiveGivesTheFolderBytesForEveryShippedFile) {
    auto zipFile = dir / "game.zip";
    ASSERT_TRUE(pack(assetsDir(), zipFile));
    std::string error;
    auto folder = files::openFolder(assetsDir(), error);
    ASSERT_TRUE(folder) << error;
    auto archive = files::openArchive(zipFile, error);
    ASSERT_TRUE(archive) << error;
    auto names = folder->list();
    // Guards against an empty or wrong assets folder, with which the loop below would pass without
    // comparing anything.
    ASSERT_GT(names.size(), 100u);
    // Equal lists mean that neither side has a name the other lacks, so walking one of them is
    // enough.
    EXPECT_EQ(archive->list(), names);
    std::size_t total = 0;
    for (auto& name : names) {
        std::string a, b;
        ASSERT_TRUE(folder->read(name, a, error)) << error;
        ASSERT_TRUE(archive->read(name, b, error)) << error;
        ASSERT_EQ(a.size(), b.size()) << name;
        // Compared inside EXPECT_TRUE, so a mismatch prints the entry's name and not the contents
        // of both files.
        EXPECT_TRUE(a == b) << name;
        total += a.size();
    }
    EXPECT_GT(total, 1000000u);

    // Mounted at the archive's path, the loaders' usual file names reach its entries.
    files::mount(std::move(archive), zipFile);
    std::string viaMount;
    ASSERT_TRUE(files::read(zipFile / "project.json", viaMount, error)) << error;
    EXPECT_EQ(viaMount, bytesOf(assetsDir() / "project.json"));
    EXPECT_TRUE(files::exists(zipFile / "scenes" / "Level0.scene.json"));
    EXPECT_FALSE(files::exists(zipFile / "scenes" / "Level9.scene.json"));
}

TEST_F(Files, BadArchivesFailWithOneMessageNamingArchiveAndEntry) {
    auto good = dir / "good.zip";
    // Entries given as extras are stored uncompressed, so this text appears unchanged in the
    // archive's bytes and can be searched for.
    const std::string body = "ENTRY-BODY-" + std::string(200, 'x') + "-END";
    ASSERT_TRUE(pack({}, good, {{"scenes/A.scene.json", body}, {"sounds/b.ogg", "OggS...."}}));
    const std::string zipBytes = bytesOf(good);

    std::string damaged = zipBytes;
    auto at = damaged.find("ENTRY-BODY-");
    ASSERT_NE(at, std::string::npos);
    // The marker is 11 characters long, so offset 20 falls among the x's. Changing one byte in
    // place keeps every length and offset valid, and just the entry's checksum fails.
    damaged[at + 20] = 'y';  // the checksum no longer matches
    write(dir / "damaged.zip", damaged);
    // A zip keeps its directory at the end, so the first half of the file has none.
    write(dir / "truncated.zip", zipBytes.substr(0, zipBytes.size() / 2));
    write(dir / "text.zip", "{\"not\": \"a zip\"}");
    write(dir / "empty.zip", "");
    // Packing accepts such names; it is opening the archive that must refuse them, before an entry
    // is read.
    ASSERT_TRUE(pack({}, dir / "escape.zip", {{"../../outside.txt", "boo"}}));
    ASSERT_TRUE(pack({}, dir / "absolute.zip", {{"/etc/passwd", "boo"}}));

    struct OpenCase {
        const char* file;
        const char* says;
    } opens[] = {
        {"truncated.zip", "not a readable zip archive"},
        {"text.zip", "not a readable zip archive"},
        {"empty.zip", "not a readable zip archive"},
        {"missing.zip", "no such archive"},
        {"escape.zip", "entry \"../../outside.txt\" leaves the folder it names"},
        {"absolute.zip", "entry \"/etc/passwd\" is an absolute path"},
    };
    for (auto& c : opens) {
        std::string error;
        EXPECT_FALSE(files::openArchive(dir / c.file, error)) << c.file;
        // Each message has to carry the full path of the archive as well as the reason.
        EXPECT_NE(error.find((dir / c.file).string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    std::string error, bytes;
    auto bad = files::openArchive(dir / "damaged.zip", error);
    ASSERT_TRUE(bad) << error;  // its directory is whole; the entry itself is not
    // Opening reads the directory; the checksum is compared when the entry's contents are read, so
    // the damage shows up here.
    EXPECT_FALSE(bad->read("scenes/A.scene.json", bytes, error));
    EXPECT_NE(error.find((dir / "damaged.zip").string() + ": entry \"scenes/A.scene.json\": damaged"), std::string::npos)
        << error;
    // Damage to one entry leaves the others readable.
    EXPECT_TRUE(bad->read("sounds/b.ogg", bytes, error)) << error;

    auto ok = files::openArchive(good, error);
    ASSERT_TRUE(ok) << error;
    // The same name rules hold for reading: a name that climbs out is refused as such and is not
    // reported as merely missing.
    struct ReadCase {
        const char* entry;
        const char* says;
    } reads[] = {
        {"scenes/B.scene.json", "no entry \"scenes/B.scene.json\""},
        {"../good.zip", "\"../good.zip\" leaves the folder it names"},
        {"scenes/../../x", "leaves the folder it names"},
        {"/scenes/A.scene.json", "is an absolute path"},
        {"", "is an empty name"},
    };
    for (auto& c : reads) {
        EXPECT_FALSE(ok->read(c.entry, bytes, error)) << c.entry;
        EXPECT_NE(error.find(good.string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A leading "./" and a doubled slash are tidied away, so this names the entry
    // scenes/A.scene.json.
    ASSERT_TRUE(ok->read("./scenes//A.scene.json", bytes, error)) << error;
    EXPECT_EQ(bytes, body);
}

TEST_F(Files, TheFolderKeepsReadsInsideIt) {
    auto root = dir / "assets";
    write(root / "scenes" / "A.scene.json", "{}");
    // The secret lies beside the root, one level up, so "../secret.txt" would reach it if the path
    // were simply joined.
    write(dir / "secret.txt", "not game data");
    // The link's own name is inside the root and has no ".." in it, so it can be refused only by
    // looking at where it leads.
    std::filesystem::create_symlink(dir / "secret.txt", root / "scenes" / "link.json");
    std::string error, bytes;
    auto folder = files::openFolder(root, error);
    ASSERT_TRUE(folder) << error;
    EXPECT_TRUE(folder->read("scenes/A.scene.json", bytes, error)) << error;
    const std::string secretPath = (dir / "secret.txt").string();  // outlives the loop below
    for (const char* path : {"../secret.txt", "scenes/../../secret.txt", "scenes/link.json", secretPath.c_str()}) {
        EXPECT_FALSE(folder->read(path, bytes, error)) << path;
        EXPECT_NE(error.find(root.string() + ": "), std::string::npos) << error;
    }
    EXPECT_FALSE(folder->read("scenes/none.json", bytes, error));
    // A file that is missing inside the root gets a message of its own, different from that of a
    // path that leaves it.
    EXPECT_NE(error.find("no file \"scenes/none.json\""), std::string::npos) << error;
    EXPECT_FALSE(folder->read("scenes", bytes, error)) << "a folder is no file";

    // Mounted, a path that names the root and climbs out is refused, not read from the disk.
    files::mount(std::move(folder), root);
    // This path and the one read two checks further down lead to the same file. The first is
    // refused because it is spelled through the mounted root.
    EXPECT_FALSE(files::read(root / ".." / "secret.txt", bytes, error));
    EXPECT_NE(error.find("leaves the folder it names"), std::string::npos) << error;
    EXPECT_TRUE(files::read(dir / "secret.txt", bytes, error)) << "outside the root: a plain file";
}

TEST_F(Files, SettingsLiveInThePlatformsFolderForTheApp) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. The pointer's null test
    // still tells an unset variable from an empty one when restoring.
    std::string keep = before ? before : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    auto where = files::preferencesDir();
    if (before) setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(where, dir / "xdg" / "nightlab");
    // The xdg folder did not exist before, so preferencesDir must have created the whole path.
    EXPECT_TRUE(std::filesystem::is_directory(where));
}

namespace {
// A mono 16-bit WAV of `frames` samples at 8 kHz.
std::string wav(int frames) {
    // WAV numbers are little-endian, low byte first: 8000 is 0x1F40 and is written as 40 1F 00 00.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data;
    // The samples climb from 0 to 15000 in steps of 1000 and start over every 16 samples.
    for (int i = 0; i < frames; ++i) data += u16(static_cast<std::uint16_t>((i % 16) * 1000));
    // The first size counts everything after itself: 36 bytes of remaining header plus the data.
    // For 800 frames the data is 1600 bytes, so it is 1636. The byte rate is 8000 samples of 2
    // bytes, or 16000.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
           u32(16000) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}
}  // namespace

// What the loaders get from a mounted archive: scenes with their templates, project data and
// sound clips (decoded and streamed) read from inside it; a damaged, missing or escaping entry
// is a load error naming the archive and the entry, and the check reports it.
TEST_F(Files, ScenesTemplatesAndClipsLoadFromTheMountedArchive) {
    // Has to be read while assetsDir() still names the real folder; further down it is pointed at
    // the archive.
    const std::string project = bytesOf(assetsDir() / "project.json");
    const std::string marker = "DAMAGED-SCENE-" + std::string(64, 'z');
    auto zipFile = dir / "small.zip";
    ASSERT_TRUE(pack({}, zipFile,
                     {{"project.json", project},
                      {"templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})"},
                      {"scenes/Room.scene.json", R"({"objects": [{"name": "Box", "template": "Crate"}]})"},
                      {"scenes/Lost.scene.json", R"({"objects": [{"template": "NoSuchCrate"}]})"},
                      {"scenes/Bad.scene.json", "{\"objects\": [], \"x\": \"" + marker + "\"}"},
                      {"sounds/beep.wav", wav(800)}}));
    std::string bytes = bytesOf(zipFile);
    auto at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    // Offset 20 is past the 14 characters of the prefix and among the z's, so the JSON stays well
    // formed and just the checksum gives the damage away.
    bytes[at + 20] = 'q';
    write(zipFile, bytes);

    std::string error;
    auto archive = files::openArchive(zipFile, error);
    ASSERT_TRUE(archive) << error;
    // The assets folder and the mount must name the same path, so that the file names the loaders
    // build from it land inside the archive.
    setAssetsDir(zipFile);
    files::mount(std::move(archive), zipFile);
    // Puts the assets folder back and drops assets cached from the archive, also when an ASSERT
    // leaves the test early. The mount itself is taken down by TearDown.
    struct Restore {
        ~Restore() {
            setAssetsDir({});
            assets::clearCache();
        }
    } restore;
    const std::string zip = zipFile.string();
    {
        // Created after the mount, so its loads go to the archive. The inner block destroys it
        // before the assets folder is restored.
        test::TestWorld w;
        EXPECT_EQ(w.world().project().buildIndexOf("Level0"), Project::shared()->buildIndexOf("Level0"));
        ASSERT_TRUE(w.loadScene("Room"));
        // The Lid child is written only in the Crate template, so finding it proves that the
        // template was read too.
        EXPECT_TRUE(w.find("Box/Lid"));

        EXPECT_FALSE(w.loadScene("Bad"));
        EXPECT_TRUE(w.log().contains(zip + ": entry \"scenes/Bad.scene.json\": damaged")) << "damaged scene";
        EXPECT_FALSE(w.loadScene("Lost"));
        EXPECT_TRUE(w.log().contains("template: no template \"NoSuchCrate\""));
        // Asks the world directly: a scene outside the build list is refused at once, and no load
        // is left pending.
        w.world().loadScene("Nowhere");
        EXPECT_TRUE(w.log().contains("scene \"Nowhere\" cannot be loaded: it is not in the build list"));
        EXPECT_FALSE(w.world().sceneLoadPending());
        EXPECT_TRUE(w.find("Box")) << "the failed loads left the room in place";

        auto clip = assets::load<AudioClip>("sounds/beep.wav");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), 800);
        // With 0 as the last argument even this clip of 800 / 8000 = 0.1 s is streamed, and it
        // must report the same length as the decoded one.
        auto streamed = AudioClip::loadFile((zipFile / "sounds/beep.wav").string(), error, 0.f);
        ASSERT_TRUE(streamed) << error;
        EXPECT_TRUE(streamed->streamed());
        EXPECT_EQ(streamed->samples(), 800);
        for (const char* path : {"sounds/none.wav", "sounds/../../outside.wav"}) {
            EXPECT_FALSE(assets::load(AudioClip::staticClass(), path, error)) << path;
            // Index 7 is the first character after "sounds/": an n for the missing file, a dot for
            // the escaping path. Searching backwards from position 0 and comparing with 0 demands
            // that the message starts with the text.
            EXPECT_EQ(error.rfind(path[7] == 'n' ? zip + ": no entry \"sounds/none.wav\"" : "asset path", 0), 0u) << error;
        }

        // The check gathers its findings in a list, so one broken scene does not hide the next.
        auto problems = sceneio::checkProject();
        auto named = [&](const std::string& what) {
            return std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p.find(what) != std::string::npos; });
        };
        EXPECT_TRUE(named(zip + ": entry \"scenes/Bad.scene.json\": damaged"));
        EXPECT_TRUE(named(zip + "/scenes/Lost.scene.json: NoSuchCrate: template: no template"));
        EXPECT_FALSE(named("Room")) << "the sound scene is clean";
    }
}
