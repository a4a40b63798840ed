// Wrongly typed and out-of-range values in every kind of data file are load errors that
// name the file, the place and what was expected: never an exception out of a loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputActions.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/ScratchAssets.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Feeds damaged JSON, folders and image bytes to the scene, asset, project and input loaders and
// compares the error text they hand back. Scene cases go through DamageProbe, whose registered
// fields give the scene loader a whole number, a float, a vector, a reference and an event to
// reject. Scene builds return their errors in a result that is discarded afterwards, while the
// other loaders fill an error string passed in. Tests that need files write them into a Scratch
// folder first, then load from it.
class DamageProbe : public Behaviour {
    NL_CLASS(DamageProbe, Behaviour)
public:
    int count = 0;
    float speed = 0;
    Vector3 offset;
    Ref<SceneObject> target;
    Event onHit;
    // Does nothing when called. It has to exist so that the damaged onHit calls can name a real
    // op, leaving the bad component or argument as the only thing wrong.
    void Hit(int) {}
};
// The strings given here are the keys the JSON cases use and the names expected back in errors, as
// in DamageProbe.count, so renaming one means changing the cases too.
NL_REGISTER(DamageProbe) {
    c.field("count", &DamageProbe::count)
        .field("speed", &DamageProbe::speed)
        .field("offset", &DamageProbe::offset)
        .field("target", &DamageProbe::target)
        .field("onHit", &DamageProbe::onHit)
        .op("Hit", &DamageProbe::Hit);
}

struct Scratch : test::ScratchAssets {
    Scratch() : ScratchAssets("damaged", R"({"buildList": ["One"], "layers": {"0": "Default"}, "tags": ["Untagged"]})") {}
};
}  // namespace

// Runs one broken object per case and checks only the first error reported.
TEST(DamagedData, SceneValuesOfTheWrongTypeOrRangeAreErrorsNamingTheField) {
    struct Case {
        const char* object;
        const char* expect;  // the start of the first error
    };
    // The sizes pick out different limits. 1e400 overflows even a double, so the JSON parser
    // itself refuses it and no field is named; 1e300 and -1e39 parse as doubles but lie beyond a
    // float's range of about 3.4e38. 4294967296 is 2 to the 32nd, which would wrap to 0 if it were
    // cut down to a 32-bit int, so it must be refused and not stored.
    const Case cases[] = {
        {R"({"name": "A", "position": [1e400, 0, 0]})", "test: [json.exception.out_of_range.406]"},
        {R"({"name": "A", "position": [1e300, 0, 0]})", "test: A: position: expected [x, y, z], got [1e+300,0,0]"},
        {R"({"name": "A", "scale": 1e300})", "test: A: scale: expected a number that fits a float"},
        {R"({"name": "A", "persistent": "yes"})", "test: A: persistent: expected true or false, got \"yes\""},
        {R"({"name": "A", "layer": 99999999999})", "test: A: layer: 99999999999 is not a layer of the project"},
        {R"({"name": "A", "components": [{"type": "DamageProbe", "count": 7.7e59}]})",
         "test: A: DamageProbe.count: expected a whole number that fits an int, got 7.7e+59"},
        {R"({"name": "A", "components": [{"type": "DamageProbe", "count": 4294967296}]})",
         "test: A: DamageProbe.count: expected a whole number that fits an int"},
        {R"({"name": "A", "components": [{"type": "DamageProbe", "speed": -1e39}]})",
         "test: A: DamageProbe.speed: expected a number that fits a float"},
        {R"({"name": "A", "components": [{"type": "DamageProbe", "offset": {"x": 1, "y": "2", "z": 3}}]})",
         "test: A: DamageProbe.offset: expected [x, y, z]"},
        {R"({"name": "A", "components": [{"type": "DamageProbe", "target": {"path": 5}}]})",
         "test: A: DamageProbe.target: \"path\" must be an object path string"},
        {R"({"name": "A", "id": "a", "components": [{"type": "DamageProbe", "target": {"ref": "a", "path": []}}]})",
         "test: A: DamageProbe.target: \"path\" must be a child path string"},
        {R"({"name": "A", "id": "a", "components": [{"type": "DamageProbe", "target": {"ref": "a", "component": 3}}]})",
         "test: A: DamageProbe.target: \"component\" must be a class name string"},
        {R"({"name": "A", "components": [{"type": "DamageProbe", "target": {"ext": "zero"}}]})",
         "test: A: DamageProbe.target: expected a reference"},
        {R"({"name": "A", "id": "a", "components": [{"type": "DamageProbe", "onHit": [{"target": {"ref": "a"}, "component": 1, "op": "Hit"}]}]})",
         "test: A: DamageProbe.onHit: call 0: \"component\" must be a class name string"},
        {R"({"name": "A", "id": "a", "components": [{"type": "DamageProbe", "onHit": [{"target": {"ref": "a"}, "component": "DamageProbe", "op": "Hit", "arg": 1e300}]}]})",
         "test: A: DamageProbe.onHit: call 0: an event argument number must fit a float"},
        {R"({"name": "A", "components": [{"type": 5}]})", "test: A: components: each needs a \"type\""},
        {R"({"name": "A", "set": [{"component": 5}]})", "test: A: set: each override needs a \"component\" class name"},
        {R"({"name": "A", "components": [{"type": "DamageProbe"}], "set": [{"component": "DamageProbe", "path": 1}]})",
         "test: A: set: \"path\" must be a child path string, got 1"},
    };
    // A fresh world for each case keeps objects and ids, such as the repeated "a", from meeting
    // those of another case.
    for (const Case& k : cases) {
        test::TestWorld tw;
        auto r = sceneio::buildSceneText(tw.world(), std::string("{\"objects\": [") + k.object + "]}", "test");
        ASSERT_FALSE(r.ok()) << k.object;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: the message may go on after the expected text.
        EXPECT_EQ(r.errors.front().rfind(k.expect, 0), 0u) << r.errors.front();
        sceneio::discard(tw.world(), r);
    }
}

// Nests 20000 objects, a hundred times the 200 levels the message allows, and expects an ordinary
// error.
TEST(DamagedData, DeepNestingIsAnErrorNotAStackOverflow) {
    std::string text = "{\"objects\": [";
    const int depth = 20000;
    // Each turn opens an object and its children list, and the next loop closes both. A depth of 2
    // would give two nested objects with an empty innermost list, so the text is balanced and
    // depth is its only fault.
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    test::TestWorld tw;
    auto r = sceneio::buildSceneText(tw.world(), text, "deep");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors.front().find("children: objects nest deeper than 200 levels"), std::string::npos) << r.errors.front();
    sceneio::discard(tw.world(), r);
    // The failed build must leave nothing behind in the world once its result is discarded.
    EXPECT_TRUE(tw.world().objects().empty());
}

TEST(DamagedData, TemplatesMaterialsAndFoldersAreLoadErrors) {
    Scratch s;
    s.write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "DamageProbe", "count": "three"}]})");
    s.write("templates/Huge.json", R"({"name": "Huge", "position": [0, 1e400, 0]})");
    // A directory with an image's name: the path exists, so a plain existence check would not
    // catch it.
    fs::create_directories(s.dir / "textures" / "folder.png");
    // Must come before the builds below, which find the templates by bare name under this folder.
    setAssetsDir(s.dir);
    test::TestWorld tw;
    for (auto [name, expect] : {std::pair{"Bad", "templates/Bad.json: Bad: DamageProbe.count: expected a whole number"},
                                std::pair{"Huge", "templates/Huge.json: [json.exception.out_of_range.406]"}}) {
        auto r = sceneio::buildSceneText(tw.world(), std::string(R"({"objects": [{"template": ")") + name + "\"}]}", "t");
        ASSERT_FALSE(r.ok()) << name;
        // Looks anywhere in the message, unlike the prefix tests, so text may stand before the
        // template's file name.
        EXPECT_NE(r.errors.front().find(expect), std::string::npos) << r.errors.front();
        sceneio::discard(tw.world(), r);
    }
    std::string error;
    EXPECT_FALSE(assets::load(Texture::staticClass(), "textures/folder.png", error));
    EXPECT_NE(error.find("folder.png: is a folder, not a Texture file"), std::string::npos) << error;
    // The same folder again, this time straight through the PNG reader and not the asset lookup,
    // as both paths have to refuse it.
    EXPECT_FALSE(Texture::loadPng((s.dir / "textures" / "folder.png").string(), error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    // Starts with P5, the signature of a binary PGM image, so the bytes resemble another picture
    // format and must be turned away for not being PNG.
    const std::uint8_t pnm[] = {'P', '5', '5', '5', '5', '\r', '\r', '\r', '\r', '\r', '5', '5', '\r'};
    EXPECT_FALSE(Texture::fromEncoded(pnm, sizeof pnm, error));
    EXPECT_EQ(error, "not a PNG file");
    {
        // A 64x32 image whose chunk claims two gigabytes: refused before the decoder sizes a buffer by it.
        std::ifstream in(fs::path(NIGHTLAB_SOURCE_DIR) / "tests/fuzz/regressions/png/chunk-length-past-end.png", std::ios::binary);
        // The empty braces stand for the end-of-stream iterator, so this reads the whole file.
        std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
        // A file that could not be opened also gives an empty vector. Stopping here keeps that
        // from being mistaken for a refused image.
        ASSERT_FALSE(png.empty());
        EXPECT_FALSE(Texture::fromEncoded(png.data(), png.size(), error));
        EXPECT_EQ(error, "damaged PNG: a chunk runs past the end of the file");
    }
    // A loader that reads a field without checking its type still fails as a load error.
    s.write("clip.json", R"({"name": 5, "length": 1})");
    // Only the file name is checked in the message, since the rest comes from whatever the
    // unchecked read reported.
    EXPECT_FALSE(assets::load(AnimationClip::staticClass(), "clip.json", error));
    EXPECT_NE(error.find("clip.json: "), std::string::npos) << error;

    const std::pair<const char*, const char*> materials[] = {
        {R"({"emission": 1e300})", "m: Material.emission: expected a number"},
        {R"({"floats": {"_Glow": -1e39}})", "m: Material.floats._Glow: expected a number"},
        {R"({"tiling": [1, "2"]})", "m: Material.tiling: expected [x, y]"},
        {R"({"color": [1e400, 0, 0]})", "m: [json.exception.out_of_range.406]"},
        {R"({"blend": 3})", "m: Material.blend: expected one of Opaque, Alpha, Additive"},
    };
    // The error string is reused from case to case, so the prefix test also shows that a failed
    // parse replaces the old text and does not append to it.
    for (auto [text, expect] : materials) {
        EXPECT_FALSE(Material::parse(text, "m", error)) << text;
        EXPECT_EQ(error.rfind(expect, 0), 0u) << error;
    }
}

// Covers both outcomes for project.json: wrong types stop the load, while a step that is a number
// but out of range is corrected with a warning.
TEST(DamagedData, ProjectFileFieldsAreCheckedAndTheStepIsClamped) {
    Scratch s;
    const std::pair<const char*, const char*> bad[] = {
        {R"({"buildList": [1], "layers": {}, "tags": []})", "project.json: buildList: expected a list of scene names"},
        {R"({"buildList": [], "layers": {"0": 7}, "tags": []})", "project.json: layers.0: expected a layer name"},
        {R"({"buildList": [], "layers": {"x": "A"}, "tags": []})", "project.json: layers: index x is outside 0..31"},
        {R"({"buildList": [], "layers": {}, "tags": "Player"})", "project.json: tags: expected a list of tag names"},
        {R"({"buildList": [], "layers": {}, "tags": [], "time": 5})", "project.json: time: expected an object"},
        {R"({"buildList": [], "layers": {}, "tags": [], "time": {"fixedDeltaTime": "fast"}})",
         "project.json: time.fixedDeltaTime: expected a number of seconds"},
        {R"({"buildList": [], "layers": {}, "tags": [1e400]})", "project.json: [json.exception.out_of_range.406]"},
    };
    std::string error;
    for (auto [text, expect] : bad) {
        // Overwrites the same file each time, so every load sees just the current case.
        s.write("project.json", text);
        EXPECT_FALSE(Project::load(s.dir, error)) << text;
        EXPECT_NE(error.find(expect), std::string::npos) << error;
    }
    struct Step {
        // Kept as text because it is spliced into the JSON as written, which lets 1e-9 reach the
        // parser in that form.
        const char* value;
        float expect;
        bool warned;
    };
    // The step is held between 0.001 and 0.1 seconds: 1e-9 and 0 rise to 0.001, 5 drops to 0.1,
    // and 0.0166 passes unchanged.
    for (Step k : {Step{"1e-9", 0.001f, true}, Step{"0", 0.001f, true}, Step{"5", 0.1f, true}, Step{"0.0166", 0.0166f, false}}) {
        s.write("project.json", std::string(R"({"buildList": [], "layers": {}, "tags": [], "time": {"fixedDeltaTime": )") +
                                    k.value + "}}");
        // Made before the load so that it catches the warning, and inside the loop so that one
        // case's warning cannot satisfy the next.
        log::Capture cap;
        auto p = Project::load(s.dir, error);
        ASSERT_TRUE(p) << error;
        EXPECT_FLOAT_EQ(p->fixedDeltaTime, k.expect) << k.value;
        // Checks both directions: a clamped value must warn and an accepted one must stay quiet.
        EXPECT_EQ(cap.contains("project.json: time.fixedDeltaTime: "), k.warned) << k.value;
    }
}

TEST(DamagedData, InputActionFieldsOfTheWrongTypeAreNamed) {
    // Wraps one binding in an otherwise sound map M with a Jump action, so that the binding is the
    // only possible cause of the error.
    auto doc = [](const std::string& binding) {
        return R"({"maps": [{"name": "M", "actions": [{"name": "Jump", "type": "Button"}], "bindings": [)" + binding + "]}]}";
    };
    // The text is held as std::string because doc returns a temporary; a const char* into it would
    // dangle. Where the map's own name is the damaged value, the error falls back on its index,
    // giving map "0".
    const std::pair<std::string, const char*> cases[] = {
        {doc(R"({"action": "Jump", "path": 5})"), "a: map \"M\": bindings[0]: \"path\": expected a string, got 5"},
        {doc(R"({"action": "Jump", "path": "<Keyboard>/space", "isComposite": "no"})"),
         "a: map \"M\": bindings[0]: \"isComposite\": expected true or false"},
        {R"({"maps": [{"name": "M", "actions": 3}]})", "a: map \"M\": \"actions\" must be a list"},
        {R"({"maps": [{"name": "M", "bindings": {"a": 1}}]})", "a: map \"M\": \"bindings\" must be a list"},
        {R"({"maps": [{"name": ["M"]}]})", "a: map \"0\": \"name\": expected a string"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "J", "type": 1}]}]})", "a: map \"M\": actions[0]: \"type\": expected a string"},
        {R"({"maps": [], "controlSchemes": [{"name": "K", "devices": 1}]})", "a: controlSchemes[0]: \"devices\" must be a list"},
        {R"({"maps": [1e400]})", "a: not valid JSON"},
    };
    for (auto& [text, expect] : cases) {
        std::string error;
        EXPECT_FALSE(InputActionAsset::fromJson(text, "a", error)) << text;
        EXPECT_EQ(error.rfind(expect, 0), 0u) << error;
    }
}

TEST(DamagedData, ScenesAreLoadedByNameNeverByPath) {
    // Refused are parent steps, an absolute path, the empty name, a leading dot and a backslash.
    // Letters, digits, underscore and hyphen pass in the list after it.
    for (const char* name : {"../..", "../scenes/Level0", "/etc/passwd", "", ".hidden", "a\\b"})
        EXPECT_FALSE(sceneio::isSceneName(name)) << name;
    for (const char* name : {"Level0", "MainMenu", "PlayerTestRoom", "Credits_2", "Night-1"})
        EXPECT_TRUE(sceneio::isSceneName(name)) << name;
    test::TestWorld tw;
    // This call's refusal is read from the log, while loadSceneNow below reports its own by
    // returning false.
    tw.world().loadScene("../../assets/scenes/Level0");
    EXPECT_TRUE(tw.log().contains("a scene name is a name, not a path"));
    EXPECT_FALSE(tw.world().loadSceneNow("../scenes/Consent"));
}
