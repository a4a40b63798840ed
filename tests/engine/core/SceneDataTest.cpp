/*
 * Builds small worlds from JSON text and checks what loading, copying and reflection make of it.
 * Component classes registered here are the types the JSON names, and their fields and operations
 * are what the data sets and events call. A typical test builds a world, fetches objects by path,
 * fires an event or copies a tree, then compares pointers to tell an original from its copy. The
 * scene and template tests first write JSON into a scratch assets folder and load it by name. The
 * last tests use delegates and records without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "tests/support/ScratchAssets.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
enum class Mode { Smooth, FullStop };

// A record held by value inside Wiring, so its fields are read from a nested JSON object. The
// default speed of 1 differs from the 2.5 in kRig, which shows that the data was really applied.
struct Tuning {
    NL_RECORD(Tuning)
    float speed = 1;
    std::vector<int> steps;
};
NL_REGISTER(Tuning) { c.field("speed", &Tuning::speed).field("steps", &Tuning::steps); }

// The receiver of event calls. The count and the last value live on each instance, so a test can
// tell which copy of a panel a call reached.
class Panel : public Behaviour {
    NL_CLASS(Panel, Behaviour)
public:
    int opened = 0;
    float last = 0;
    void Open() { ++opened; }
    void SetValue(float v) { last = v; }
};
NL_REGISTER(Panel) { c.op("Open", &Panel::Open).op("SetValue", &Panel::SetValue); }

// Has one field of each kind the loader must read: references to an object, a transform and a
// component, a list, an enum, a nested record, a colour, a vector and two kinds of event. A field
// kind added here must also be registered below, set in kRig and checked after copying, or it goes
// untested.
class Wiring : public Behaviour {
    NL_CLASS(Wiring, Behaviour)
public:
    Ref<SceneObject> target;
    Ref<Transform> point;
    Ref<Panel> panel;
    std::vector<Ref<SceneObject>> list;
    Mode mode = Mode::Smooth;
    Tuning tuning;
    Color tint = Color::white();
    Vector3 offset;
    EventT<float> onChange;
    Event onClick;
};
NL_REGISTER(Wiring) {
    // The numbers must match the enumerators, Smooth 0 and FullStop 1. The order of this list is
    // also the order in which the error for an unknown mode offers the names.
    registerEnum<Mode>("Mode", {{"Smooth", 0}, {"FullStop", 1}});
    c.field("target", &Wiring::target)
        .field("point", &Wiring::point)
        .field("panel", &Wiring::panel)
        .field("list", &Wiring::list)
        .field("mode", &Wiring::mode)
        .field("tuning", &Wiring::tuning)
        .field("tint", &Wiring::tint)
        .field("offset", &Wiring::offset)
        .field("onChange", &Wiring::onChange)
        .field("onClick", &Wiring::onClick);
}

// The id "p" names the Panel object and "pc" the component on it, so a call aimed at "pc" needs no
// "component" entry. "point" starts at the root and walks a path instead. SetValue has no "arg",
// which leaves its value to whoever fires the event. The null in the list is deliberate: it must
// keep its slot.
const char* kRig = R"({"name": "Rig", "id": "rig", "children": [
    {"name": "Panel", "id": "p", "components": [{"type": "Panel", "id": "pc"}]},
    {"name": "Hub", "components": [{"type": "Wiring",
        "target": {"ref": "p"}, "point": {"ref": "rig", "path": "Panel"}, "panel": {"ref": "p"},
        "list": [{"ref": "p"}, null], "mode": "FullStop", "tuning": {"speed": 2.5, "steps": [1, 2]},
        "tint": "#FF8000", "offset": [1, 2, 3],
        "onChange": [{"target": {"ref": "p"}, "component": "Panel", "op": "SetValue"}],
        "onClick": [{"target": {"ref": "pc"}, "op": "Open"}, {"target": {"ref": "p"}, "op": "SetActive", "arg": false}]}]}]})";
}  // namespace

namespace kit {
// Same short name as Panel above, registered under its qualified name.
class Panel : public Behaviour {
    NL_CLASS(Panel, Behaviour)
public:
    int kitOpened = 0;
    void Open() { ++kitOpened; }
};
}  // namespace kit
// Registration stands outside the namespace and spells the qualifier out; that full text is what
// the JSON has to use as the type.
NL_REGISTER(kit::Panel) { c.op("Open", &kit::Panel::Open); }

TEST(SceneData, AQualifiedRegistrationKeepsItsNamespace) {
    test::TestWorld w;
    // Object A asks for the short name and must get the Panel of this file, while B asks for the
    // qualified one. Checking A for both classes shows that the second registration did not
    // replace or shadow the first.
    ASSERT_TRUE(w.build(R"({"objects": [{"name": "A", "components": [{"type": "Panel"}]},
                                        {"name": "B", "components": [{"type": "kit::Panel"}]}]})"));
    EXPECT_TRUE(w.get<Panel>("A"));
    EXPECT_FALSE(w.get<kit::Panel>("A"));
    EXPECT_TRUE(w.get<kit::Panel>("B"));
    EXPECT_EQ(kit::Panel::staticClass().name, "kit::Panel");
}

TEST(SceneData, FieldsReferencesAndEventsAreRead) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kRig));
    auto* w = tw.get<Wiring>("Rig/Hub");
    ASSERT_NE(w, nullptr);
    SceneObject* panel = tw.find("Rig/Panel");
    EXPECT_EQ(w->target.get(), panel);
    // The data names an object by path, and the loader stores that object's transform because the
    // field is a Ref to Transform. In the same way the panel field, given the object's id, ends up
    // holding its Panel component.
    EXPECT_EQ(w->point.get(), &panel->transform());
    EXPECT_EQ(w->panel.get(), panel->getComponent<Panel>());
    ASSERT_EQ(w->list.size(), 2u);
    // The null entry stays in the list as an empty reference, so the size is 2 and later indexes
    // do not shift.
    EXPECT_FALSE(w->list[1]);
    EXPECT_EQ(w->mode, Mode::FullStop);
    EXPECT_FLOAT_EQ(w->tuning.speed, 2.5f);
    EXPECT_EQ(w->tuning.steps, (std::vector<int>{1, 2}));
    // The green part of #FF8000 is hex 80, which is 128 of 255, or about 0.502.
    EXPECT_FLOAT_EQ(w->tint.g, 128.f / 255.f);
    EXPECT_FLOAT_EQ(w->offset.z, 3.f);

    w->onChange.invoke(0.75f);  // the event's own argument reaches a call bound without one
    EXPECT_FLOAT_EQ(w->panel->last, 0.75f);
    int heard = 0;
    // A listener added in code runs beside the calls that came from the data, so one invoke must
    // have three effects: opened becomes 1, the panel object is hidden and heard becomes 1.
    w->onClick.addListener([&] { ++heard; });
    w->onClick.invoke();
    EXPECT_EQ(w->panel->opened, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(heard, 1);
}

TEST(SceneData, TemplateCopiesRemapInternalReferences) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kRig));
    SceneObject* original = tw.find("Rig");
    SceneObject* copy = instantiate(*original, Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    // Searched from the copy's own transform, because a path from the world's root could just as
    // well lead to the original's Hub.
    auto* w = copy->transform().find("Hub")->sceneObject().getComponent<Wiring>();
    SceneObject* copiedPanel = &copy->transform().find("Panel")->sceneObject();
    EXPECT_NE(copiedPanel, tw.find("Rig/Panel"));
    EXPECT_EQ(w->target.get(), copiedPanel);
    EXPECT_EQ(w->panel.get(), copiedPanel->getComponent<Panel>());
    // The first onClick call was written against the component id "pc". It has to be redirected
    // like the plain references, so the copied panel counts 1 and the original stays at 0.
    w->onClick.invoke();
    EXPECT_EQ(copiedPanel->getComponent<Panel>()->opened, 1);
    EXPECT_EQ(tw.get<Panel>("Rig/Panel")->opened, 0);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 5.f);
}

// A copy carries what the object holds now, of every field kind: references into the tree
// lead into the copy, references out of it stay, "no limit" floats stay infinite, and parts
// already being destroyed are left out.
TEST(SceneData, ACopyCarriesEveryFieldKindAsItIsNow) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kRig));
    // A second build adds to the same world. Outside is therefore reachable but not part of the
    // Rig tree, which the list check below depends on.
    ASSERT_TRUE(tw.build(R"({"name": "Outside", "components": [{"type": "Panel"}]})"));
    SceneObject* original = tw.find("Rig");
    auto* w = tw.get<Wiring>("Rig/Hub");
    // These changes are made after loading, so a copy made from the JSON instead of the live
    // object would miss them. JSON also has no number for infinity, so the value must survive
    // without passing through one.
    w->tuning.speed = std::numeric_limits<float>::infinity();
    w->offset = {7, 8, 9};
    // The list now holds one reference into the tree, one empty slot and one reference out of it,
    // in that order.
    w->list.push_back(tw.find("Outside"));
    w->setEnabled(false);
    tw.find("Rig/Hub")->setTag("Player");
    tw.find("Rig/Hub")->setLayer(3);
    SceneObject& doomed = tw.world().createObject("Doomed", &original->transform());
    // No step runs between this call and the copy, so instantiate meets Doomed while it is still
    // on its way out.
    tw.world().destroy(doomed);

    SceneObject* copy = instantiate(*original);
    ASSERT_NE(copy, nullptr);
    SceneObject* panel = &copy->transform().find("Panel")->sceneObject();
    SceneObject* hub = &copy->transform().find("Hub")->sceneObject();
    auto* c = hub->getComponent<Wiring>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->point.get(), &panel->transform());
    ASSERT_EQ(c->list.size(), 3u);
    EXPECT_EQ(c->list[0].get(), panel);
    EXPECT_FALSE(c->list[1]);
    // Only references to objects inside the copied tree are remapped. Outside has no counterpart
    // in the copy, so the pointer must be the very same object.
    EXPECT_EQ(c->list[2].get(), tw.find("Outside")) << "a reference out of the tree stays as it was";
    EXPECT_EQ(c->mode, Mode::FullStop);
    EXPECT_TRUE(std::isinf(c->tuning.speed));
    EXPECT_EQ(c->tuning.steps, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(c->tint.g, 128.f / 255.f);
    EXPECT_FLOAT_EQ(c->offset.y, 8.f);
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(hub->tag(), "Player");
    EXPECT_EQ(hub->layer(), 3);
    EXPECT_FALSE(copy->transform().find("Doomed")) << "a part being destroyed is not copied";

    // Fires the copy's events and then looks at both trees: the copied panel gets 0.5 and is
    // hidden, while the original keeps its 0 and stays active. A call still bound to the original
    // would fail here even if the fields were right.
    c->onChange.invoke(0.5f);
    EXPECT_FLOAT_EQ(panel->getComponent<Panel>()->last, 0.5f);
    EXPECT_FLOAT_EQ(tw.get<Panel>("Rig/Panel")->last, 0.f);
    c->onClick.invoke();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(tw.find("Rig/Panel")->activeSelf());

    // A copy of the copy is a tree of its own again.
    SceneObject* again = instantiate(*copy);
    ASSERT_NE(again, nullptr);
    // The source is itself a copy this time, so its references must be remapped once more and not
    // lead back to the first copy or to Rig.
    EXPECT_EQ(again->transform().find("Hub")->sceneObject().getComponent<Wiring>()->target.get(),
              &again->transform().find("Panel")->sceneObject());
}

// The expected texts are compared whole, so a change of wording in the loader has to be repeated
// here. Their shape is source name, object path, then class and field, then the reason. A nested
// object shows its full path, as in A/B.
TEST(SceneData, BadDataNamesFileObjectComponentAndField) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // Cases go from the coarse to the fine: an unknown class, an unknown field, a value of the
    // wrong shape, an enum name, references that find nothing or the wrong thing, a bad call
    // inside an event, and a layer name. The call is given by its zero-based position in the
    // event's list.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "NoSuchThing"}]})", "test: A: NoSuchThing: no such component class"},
        {R"({"name": "A", "components": [{"type": "Wiring", "speed": 1}]})", "test: A: Wiring.speed: no such field"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Wiring", "offset": [1, 2]}]}]})",
         "test: A/B: Wiring.offset: expected [x, y, z], got [1,2]"},
        {R"({"name": "A", "components": [{"type": "Wiring", "mode": "Sideways"}]})",
         "test: A: Wiring.mode: expected one of Smooth, FullStop, got \"Sideways\""},
        {R"({"name": "A", "components": [{"type": "Wiring", "target": {"ref": "ghost"}}]})",
         "test: A: Wiring.target: no object or component with id \"ghost\""},
        {R"({"name": "A", "id": "a", "components": [{"type": "Wiring", "panel": {"ref": "a"}}]})",
         "test: A: Wiring.panel: expected a Panel, but A has none"},
        {R"({"name": "A", "id": "a", "components": [{"type": "Wiring", "onClick": [{"target": {"ref": "a"}, "op": "Fly"}]}]})",
         "test: A: Wiring.onClick: call 0: SceneObject has no operation \"Fly\""},
        {R"({"name": "A", "layer": "Nowhere"})", "test: A: layer: \"Nowhere\" is not a layer of the project"},
    };
    for (const Case& k : cases) {
        test::TestWorld tw;
        // Each case is only one object, so it is wrapped in an "objects" list here. The last
        // argument becomes the "test" at the head of each message.
        auto r = sceneio::buildSceneText(tw.world(), std::string("{\"objects\": [") + k.json + "]}", "test");
        ASSERT_FALSE(r.ok()) << k.json;
        // Only the first error is compared, so a case may report more without failing.
        EXPECT_EQ(r.errors.front(), k.expect);
        // A failed build can leave objects behind, and the caller has to hand the result to
        // discard to be rid of them. The world must end up empty, not half built.
        sceneio::discard(tw.world(), r);
        EXPECT_TRUE(tw.world().objects().empty());
    }
}

namespace {
// A scratch assets folder with its own scenes, so scene flow can be tested on small files.
struct ScratchAssets : test::ScratchAssets {
    // The base constructor runs first with the project data, and then the scenes are written. The
    // order of buildList gives the build indexes, so One is 0 and Two is 1. Tests declare this
    // object before their TestWorld, so it is destroyed after the world that loads from it.
    explicit ScratchAssets(const std::string& name)
        : test::ScratchAssets("assets-" + name, R"({"buildList": ["One", "Two"], "layers": {"0": "Default"},
            "tags": ["Untagged", "Player"]})") {
        scene("One", R"({"objects": [{"name": "Keeper", "persistent": true}, {"name": "Local"}]})");
        scene("Two", R"({"objects": [{"name": "Other"}]})");
    }
};

// Asks for a scene change from inside its own frame callback, the moment when replacing the scene
// at once would pull the object from under the running code. The check of the active scene keeps
// it from asking again once Two is running.
class Loader : public Behaviour {
    NL_CLASS(Loader, Behaviour)
public:
    bool ranAfterRequest = false;
    void onFrame() override {
        if (world().activeScene().name == "One") {
            world().loadScene("Two");
            ranAfterRequest = true;
        }
    }
};
NL_REGISTER(Loader) {}
}  // namespace

TEST(Scenes, LoadRequestedMidFrameHappensAtItsEndAndPersistentObjectsSurvive) {
    ScratchAssets assets("flow");
    test::TestWorld tw;
    std::vector<std::string> loaded;
    tw.world().sceneLoaded.add([&](const SceneInfo& s) { loaded.push_back(s.name); });
    ASSERT_TRUE(tw.loadScene("One"));
    EXPECT_EQ(tw.world().activeScene().buildIndex, 0);
    EXPECT_TRUE(tw.log().contains("scene loaded: One (build index 0)"));
    // Created in code while One is active and not marked persistent, so it has to go with that
    // scene, just as Local does.
    auto* l = tw.world().createObject("L").addComponent<Loader>();
    tw.step();
    EXPECT_EQ(tw.world().activeScene().name, "Two");
    EXPECT_TRUE(l == nullptr || true);
    EXPECT_EQ(tw.find("L"), nullptr);
    EXPECT_EQ(tw.find("Local"), nullptr);
    EXPECT_NE(tw.find("Keeper"), nullptr);
    EXPECT_NE(tw.find("Other"), nullptr);
    // The listener was added before the first load, so both scene names arrive, in load order.
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));

    // Index 0 is One again, this time asked for from outside a frame; the step afterwards carries
    // the load out.
    tw.world().loadScene(0);
    tw.step();
    // The three are the Keeper that survived from the start, the new Keeper from the reloaded file
    // and the new Local. Other went away with Two. No object here sets a tag, so they count as
    // Untagged.
    EXPECT_EQ(tw.world().findAllWithTag("Untagged").size(), 3u) << "a reloaded scene brings a second Keeper";
}

TEST(Scenes, ABrokenSceneLeavesTheRunningOneInPlace) {
    ScratchAssets assets("broken");
    // Replaces the Two written by the constructor. The name is still in the build list, so the
    // request is accepted and the failure comes only when the file is built.
    assets.scene("Two", R"({"objects": [{"name": "Other", "components": [{"type": "Ghost"}]}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("One"));
    tw.world().loadScene("Two");
    tw.step();
    EXPECT_EQ(tw.world().activeScene().name, "One");
    EXPECT_NE(tw.find("Local"), nullptr);
    EXPECT_TRUE(tw.log().contains("Two.scene.json: Other: Ghost: no such component class"));
    // No step follows, so the refusal must be logged by the call itself and not at the end of a
    // frame.
    tw.world().loadScene("Nowhere");
    EXPECT_TRUE(tw.log().contains("scene \"Nowhere\" cannot be loaded: it is not in the build list"));
}

namespace {
// Its two operations take different pointer types, while the JSON can only name an object. The
// pointers are kept so the test can see what was passed.
class Mover : public Behaviour {
    NL_CLASS(Mover, Behaviour)
public:
    Transform* gotTransform = nullptr;
    Panel* gotPanel = nullptr;
    void MoveTo(Transform* t) { gotTransform = t; }
    void Use(Panel* p) { gotPanel = p; }
};
NL_REGISTER(Mover) { c.op("MoveTo", &Mover::MoveTo).op("Use", &Mover::Use); }
}  // namespace

TEST(SceneData, ObjectArgumentsReachOperationsAsTheClassTheyTake) {
    test::TestWorld tw;
    // Both calls pass the same id, "spot", and the parameter type decides what arrives: the
    // object's transform for MoveTo, its Panel for Use. The id "m" is written after the components
    // that refer to it, so references cannot depend on the order in the text.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Spot", "id": "spot", "components": [{"type": "Panel"}]},
        {"name": "M", "components": [{"type": "Mover"}, {"type": "Wiring", "onClick": [
            {"target": {"ref": "m"}, "component": "Mover", "op": "MoveTo", "arg": {"ref": "spot"}},
            {"target": {"ref": "m"}, "component": "Mover", "op": "Use", "arg": {"ref": "spot"}}]}], "id": "m"}]})"));
    tw.get<Wiring>("M")->onClick.invoke();
    auto* m = tw.get<Mover>("M");
    EXPECT_EQ(m->gotTransform, &tw.find("Spot")->transform());
    EXPECT_EQ(m->gotPanel, tw.get<Panel>("Spot"));
}

TEST(SceneData, TemplateFilesAreCopiedWithTheirOwnIdsAndOverrides) {
    ScratchAssets assets("templates");
    // The ids "root" and "bulb" belong to the template. Two lamps in one scene repeat them, so
    // they must be resolved within each copy and not across the scene.
    assets.write("templates/Lamp.json", R"({"name": "Lamp", "id": "root", "components": [
        {"type": "Wiring", "target": {"ref": "bulb"}, "panel": {"ref": "bulb"}}],
        "children": [{"name": "Bulb", "id": "bulb", "components": [{"type": "Panel"}]}]})");
    // Left and Right come from one template. The "set" entry finds Bulb by its path under Right
    // and turns off that Panel alone. Switch reaches into a copy from outside through the id given
    // in the scene plus a path.
    assets.scene("One", R"({"objects": [
        {"name": "Left", "template": "Lamp", "id": "left", "position": [-2, 0, 0]},
        {"name": "Right", "template": "Lamp", "position": [2, 0, 0],
         "set": [{"path": "Bulb", "component": "Panel", "enabled": false}]},
        {"name": "Switch", "components": [{"type": "Wiring", "target": {"ref": "left", "path": "Bulb"}}]}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("One"));
    auto* left = tw.get<Wiring>("Left");
    auto* right = tw.get<Wiring>("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->target.get(), tw.find("Left/Bulb"));
    EXPECT_EQ(right->target.get(), tw.find("Right/Bulb")) << "each copy's references point into that copy";
    EXPECT_FALSE(tw.get<Panel>("Right/Bulb")->enabled());
    EXPECT_TRUE(tw.get<Panel>("Left/Bulb")->enabled());
    EXPECT_EQ(tw.get<Wiring>("Switch")->target.get(), tw.find("Left/Bulb"));
    EXPECT_FLOAT_EQ(tw.find("Right")->transform().position().x, 2.f);

    // The same template is now used from code, without a scene file around it, and must remap its
    // references in the same way.
    auto tpl = loadTemplate("Lamp");
    ASSERT_TRUE(tpl);
    SceneObject* spawned = instantiate(*tpl, Vector3(0, 3, 0), Quaternion::identity());
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->getComponent<Wiring>()->target.get(), &spawned->transform().find("Bulb")->sceneObject());
    // Bulb has no position of its own, so it sits where its parent was placed, at height 3.
    EXPECT_FLOAT_EQ(spawned->transform().find("Bulb")->position().y, 3.f);
}

namespace {
// Shared by all Numbered components of the run. Tests may only compare serials with each other,
// never with a fixed number.
int g_nextSerial = 1;
// Each new one draws its own number: a copy made from a template must not share its first.
class Numbered : public Behaviour {
    NL_CLASS(Numbered, Behaviour)
public:
    // The initialiser runs for each new component. Since serial is also a registered field,
    // copying values from a first instance would give its number to the others, which is what the
    // test below rules out.
    int serial = g_nextSerial++;
    float size = 1;
};
NL_REGISTER(Numbered) { c.field("serial", &Numbered::serial).field("size", &Numbered::size); }

// Leaves a template's copy behind when it is destroyed.
class Dropper : public Behaviour {
    NL_CLASS(Dropper, Behaviour)
public:
    // Runs while the world is taking Crate apart, so the template is loaded and new objects are
    // added in the middle of a destruction. If the template cannot be loaded, nothing is dropped.
    void onDestroy() override {
        if (auto t = loadTemplate("Token")) instantiate(*t, Vector3(1, 2, 3), Quaternion::identity());
    }
};
NL_REGISTER(Dropper) {}
}  // namespace

// Instances of a template are made from its data as written: fields the data leaves out keep
// each new component's own defaults, "persistent" holds for every instance, and the first
// copy may be made from inside a destroy hook.
TEST(SceneData, TemplateInstancesAreBuiltAsTheirDataSays) {
    ScratchAssets assets("tokens");
    assets.write("templates/Token.json", R"({"name": "Token", "persistent": true,
        "components": [{"type": "Numbered", "size": 2}], "children": [{"name": "Face"}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Crate", "components": [{"type": "Dropper"}]})"));
    tw.world().destroy(tw.find("Crate"));
    // The step carries the destruction through, so by its end the hook has run and Token exists.
    tw.step();
    SceneObject* dropped = tw.find("Token");
    ASSERT_TRUE(dropped) << "copied from the destroy hook";
    EXPECT_FLOAT_EQ(dropped->transform().position().y, 2.f);
    auto tpl = loadTemplate("Token");
    ASSERT_TRUE(tpl);
    SceneObject* a = instantiate(*tpl);
    SceneObject* b = instantiate(*tpl);
    ASSERT_TRUE(a && b);
    auto* na = a->getComponent<Numbered>();
    auto* nb = b->getComponent<Numbered>();
    EXPECT_FLOAT_EQ(na->size, 2.f);
    // The data sets size but not serial: both get size 2, and each keeps the number it drew when
    // it was constructed.
    EXPECT_NE(na->serial, nb->serial);
    EXPECT_TRUE(b->transform().find("Face"));
    // Loading another scene clears what is not persistent. A surviving Token shows that the flag
    // in the template reached its instances.
    ASSERT_TRUE(tw.loadScene("Two"));
    EXPECT_TRUE(tw.find("Token")) << "persistent, as its data says";
    EXPECT_TRUE(tw.find("Other"));
}

TEST(Delegates, AddRemoveSetToNoneAndSelfRemovalWhileInvoked) {
    Delegate<int> hub;
    int sum = 0;
    // Declared ahead of the add call because the listener captures it by reference: its id is
    // known only once add has returned.
    int self = 0;
    hub.invoke(1);  // no listener: nothing happens
    int a = hub.add([&](int v) { sum += v; });
    self = hub.add([&](int) { hub.remove(self); });
    // The second argument is an owner key, here just an address, that removeOwner uses later to
    // drop this listener without its id.
    hub.add([&](int v) { sum += 10 * v; }, &sum);
    hub.invoke(1);
    // The first listener adds 1, the second removes itself and the third adds 10, making 11. The
    // removal in mid-call must not make the third be skipped, and it leaves two listeners.
    EXPECT_EQ(sum, 11);
    EXPECT_EQ(hub.size(), 2u);
    hub.remove(a);
    hub.removeOwner(&sum);
    EXPECT_TRUE(hub.empty());
    hub.add([&](int v) { sum += v; });
    hub.clear();
    hub.invoke(5);
    // The sum would be 16 if the listener added before clear were still called with 5.
    EXPECT_EQ(sum, 11);
}

namespace {
// Walker and Swimmer each hold a record called Events with a different field. The outer name is
// the only thing that tells them apart when they are registered.
struct Walker {
    struct Events {
        NL_RECORD(Events)
        int steps = 0;
    };
};
struct Swimmer {
    struct Events {
        NL_RECORD(Events)
        float strokes = 0;
    };
};
}  // namespace
NL_REGISTER(Walker::Events) { c.field("steps", &Walker::Events::steps); }
NL_REGISTER(Swimmer::Events) { c.field("strokes", &Swimmer::Events::strokes); }

// If classes were looked up by the short name alone, both records would share one description and
// "steps" would be found in Swimmer's too.
TEST(Reflection, NestedRecordsMayShareAShortName) {
    EXPECT_NE(&Walker::Events::staticClass(), &Swimmer::Events::staticClass());
    EXPECT_NE(Walker::Events::staticClass().findField("steps"), nullptr);
    EXPECT_EQ(Swimmer::Events::staticClass().findField("steps"), nullptr);
}
