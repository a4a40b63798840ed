// One-time work moved under the loading bar: behaviours' load-end work and the templates a
// scene names, captured before anything copies them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Project.h"
#include "engine/scene/Template.h"
#include "tests/support/ScratchAssets.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Queues its warm-up on enable and records what the scene looked like when it ran.
class WarmProbe : public Behaviour {
    NL_CLASS(WarmProbe, Behaviour)
public:
    Ref<SceneObject> other;           // must be awake by the time the warm-up runs
    // Left null in scenes that name no template, and then onFirstFrame copies nothing.
    std::shared_ptr<Template> spawn;  // copied on the first frame
    // Holds what atLoadEnd returned, so it is true only if the world took the work. It doubles as
    // a sign to other probes that this one's onEnable has run.
    bool queued = false;
    int warmed = 0;
    bool otherAwakeAtWarmUp = false;
    bool warmedBeforeFirstFrame = false;
    bool firstFrame = false;
    // Stays null until the first frame, and also after it if the template could not be copied.
    SceneObject* copy = nullptr;
    void onEnable() override {
        // The callback writes to this probe's own fields, and the probe is handed over as owner so
        // that the world can drop the work if the owner is disabled by the end of the load.
        queued = world().atLoadEnd(*this, [this] {
            ++warmed;
            // A live object is recognised by its probe's queued flag, which its onEnable sets. An
            // unset reference, or an object without a probe, gives false instead of a null access.
            otherAwakeAtWarmUp = other && other->getComponent<WarmProbe>() && other->getComponent<WarmProbe>()->queued;
            warmedBeforeFirstFrame = !firstFrame;
        });
    }
    void onFirstFrame() override {
        firstFrame = true;
        // The copy's own components get their first frame later, so a template nested in this one
        // is not copied in the same call.
        if (spawn) copy = instantiate(*spawn);
    }
};
// These names are the keys the scene and template JSON below must use.
NL_REGISTER(WarmProbe) { c.field("other", &WarmProbe::other).field("spawn", &WarmProbe::spawn); }

// A data record naming a template, as a weapon record names its model.
class WarmRecord : public Asset {
    NL_CLASS(WarmRecord, Asset)
public:
    std::shared_ptr<Template> model;
};
NL_REGISTER(WarmRecord) { c.field("model", &WarmRecord::model); }

// Reaches its template through a data record rather than naming it directly, so a capture at load
// has to follow the record's fields as well as the component's.
class RecordUser : public Behaviour {
    NL_CLASS(RecordUser, Behaviour)
public:
    std::shared_ptr<WarmRecord> record;
    SceneObject* copy = nullptr;
    void onFirstFrame() override {
        // Either link may be missing: the record itself, or the model inside it.
        if (record && record->model) copy = instantiate(*record->model);
    }
};
NL_REGISTER(RecordUser) { c.field("record", &RecordUser::record); }

// Switches its target off while the scene comes live, before any load-end work runs.
class SwitchOff : public Behaviour {
    NL_CLASS(SwitchOff, Behaviour)
public:
    Ref<WarmProbe> target;
    void onCreate() override {
        if (target) target->setEnabled(false);
    }
};
NL_REGISTER(SwitchOff) { c.field("target", &SwitchOff::target); }

// A scratch project whose build list holds the one scene, Warm, that each test writes before
// loading it.
struct Scratch : test::ScratchAssets {
    Scratch() : ScratchAssets("warmup", R"({"buildList": ["Warm"], "layers": {"0": "Default"}, "tags": ["Untagged"]})") {}
};

}  // namespace

TEST(LoadWarmUp, WorkQueuedWhileLoadingRunsOnceEverythingIsLiveAndOnlyForEnabledOwners) {
    Scratch s;
    // A points at B, which is listed after it, so work run inside A's own onEnable would find B
    // not yet enabled. The id "c" belongs to the component rather than the object, because
    // SwitchOff's target is a probe.
    s.write("scenes/Warm.scene.json", R"({"objects": [
        {"name": "A", "components": [{"type": "WarmProbe", "id": "a", "other": {"ref": "b"}}]},
        {"name": "B", "id": "b", "components": [{"type": "WarmProbe"}]},
        {"name": "C", "components": [{"type": "WarmProbe", "id": "c"}]},
        {"name": "D", "components": [{"type": "SwitchOff", "target": {"ref": "c"}}]}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Warm"));
    auto* a = tw.get<WarmProbe>("A");
    EXPECT_TRUE(a->queued);
    EXPECT_EQ(a->warmed, 1);
    EXPECT_TRUE(a->otherAwakeAtWarmUp) << "runs after every object of the scene went live, not in its owner's enable";
    EXPECT_TRUE(a->warmedBeforeFirstFrame);
    // D's onCreate disabled this probe during the load. Zero therefore means that the owner's
    // state counts when the work runs, not just when it was queued.
    EXPECT_EQ(tw.get<WarmProbe>("C")->warmed, 0) << "an owner switched off during the load does not warm up";
    EXPECT_FALSE(tw.world().sceneLoading());

    // Outside a load nothing is queued: the caller does the work when it always did.
    SceneObject& late = tw.world().createObject("Late");
    // Added to a running world, so its onEnable calls atLoadEnd with no load under way. The call
    // returns false and the callback is dropped rather than kept for later, which the two frames
    // below confirm.
    auto* probe = late.addComponent<WarmProbe>();
    EXPECT_FALSE(probe->queued);
    tw.frames(2);
    EXPECT_EQ(probe->warmed, 0);
    EXPECT_EQ(a->warmed, 1) << "load-end work runs once";
}

TEST(LoadWarmUp, TemplatesTheSceneNamesAreCapturedAtLoadNestedAndRecordOnesToo) {
    Scratch s;
    // Two chains start from the scene: A to WarmOuter to WarmInner, with materials warm_a and
    // warm_b, and R to the record to WarmModel, with material warm_c. The order of writing is
    // free, since nothing is read before loadScene.
    s.write("materials/warm_a.json", R"({"color": [1, 0, 0, 1]})");
    s.write("materials/warm_b.json", R"({"color": [0, 1, 0, 1]})");
    s.write("templates/WarmInner.json", R"({"name": "Inner", "components": [
        {"type": "MeshRenderer", "primitive": "Cube", "material": "materials/warm_b.json"}]})");
    s.write("templates/WarmOuter.json", R"({"name": "Outer", "components": [
        {"type": "MeshRenderer", "primitive": "Cube", "material": "materials/warm_a.json"},
        {"type": "WarmProbe", "spawn": "WarmInner"}]})");
    s.write("templates/WarmModel.json", R"({"name": "Model", "components": [
        {"type": "MeshRenderer", "primitive": "Cube", "material": "materials/warm_c.json"}]})");
    s.write("materials/warm_c.json", R"({"color": [0, 0, 1, 1]})");
    s.write("warm.record.json", R"({"model": "WarmModel"})");
    s.write("scenes/Warm.scene.json", R"({"objects": [{"name": "A", "components": [{"type": "WarmProbe", "spawn": "WarmOuter"}]},
        {"name": "R", "components": [{"type": "RecordUser", "record": "warm.record.json"}]}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Warm"));
    // What the captures read at load is no longer needed: the first copies read no data.
    fs::remove(s.dir / "materials/warm_c.json");
    // With the files gone, a copy that still had to read one would end up without its material or
    // nested template, and the checks below would see it.
    fs::remove(s.dir / "materials/warm_a.json");
    fs::remove(s.dir / "materials/warm_b.json");
    fs::remove(s.dir / "templates/WarmInner.json");
    // Runs the first frame of A and R, which makes the copies of WarmOuter and WarmModel.
    tw.step();
    SceneObject* model = tw.get<RecordUser>("R")->copy;
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->getComponent<MeshRenderer>()->sharedMaterial) << "a template named by a data record the scene names";
    SceneObject* outer = tw.get<WarmProbe>("A")->copy;
    ASSERT_TRUE(outer);
    ASSERT_TRUE(outer->getComponent<MeshRenderer>()->sharedMaterial);
    EXPECT_EQ(outer->getComponent<MeshRenderer>()->sharedMaterial->color, Color(1, 0, 0, 1));
    // The outer copy's probe was born during the previous step, so it takes another one for its
    // onFirstFrame to copy WarmInner.
    tw.step();
    SceneObject* inner = outer->getComponent<WarmProbe>()->copy;
    ASSERT_TRUE(inner) << "a template named by a template is captured too";
    ASSERT_TRUE(inner->getComponent<MeshRenderer>()->sharedMaterial);
    EXPECT_EQ(inner->getComponent<MeshRenderer>()->sharedMaterial->color, Color(0, 1, 0, 1));
    // Each material file name starts with warm_, so a logged complaint naming one of the deleted
    // files would be counted here.
    EXPECT_EQ(tw.log().count("warm_"), 0);
}

TEST(LoadWarmUp, ABrokenTemplateTheSceneNamesIsReportedWhenCopiedNotAtLoad) {
    Scratch s;
    // No class is registered as NoSuchClass, so this template cannot be built.
    s.write("templates/WarmBroken.json", R"({"name": "Broken", "components": [{"type": "NoSuchClass"}]})");
    s.write("scenes/Warm.scene.json", R"({"objects": [{"name": "A", "components": [{"type": "WarmProbe", "spawn": "WarmBroken"}]}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Warm"));
    // Marks where the load's messages end. Counting from this index means that the one expected
    // report has to come from the step that tries the copy.
    std::size_t atLoad = tw.log().lines().size();
    tw.step();
    EXPECT_FALSE(tw.get<WarmProbe>("A")->copy);
    int errors = 0;
    for (std::size_t i = atLoad; i < tw.log().lines().size(); ++i)
        errors += tw.log().lines()[i].text.find("NoSuchClass") != std::string::npos;
    EXPECT_EQ(errors, 1) << "reported once, by the copy that fails";
}
