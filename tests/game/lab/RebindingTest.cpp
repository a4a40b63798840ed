// The lab devices answer the keys a player chose for Use, Reload and walking, and no longer
// the shipped ones.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/input/InputActions.h"
#include "engine/render/Camera.h"
#include "game/lab/InventoryList.h"
#include "game/lab/MicroscopeCamera.h"
#include "game/lab/OnHold.h"
#include "tests/game/lab/LabTestSupport.h"

using namespace engine;
using labtest::LabWorld;
using labtest::plain;

namespace {

// The run's actions with one binding moved: what the Controls panel does.
std::shared_ptr<InputActionAsset> rebound(const char* action, const char* part, const char* to) {
    std::string error;
    auto asset = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
    EXPECT_TRUE(asset) << error;
    // EXPECT records a failure and goes on, so these early returns keep the calls below off a
    // missing asset or action.
    if (!asset) return asset;
    asset->enable();  // as the player's input manager does; only running actions are followed
    InputAction* a = asset->findAction(action);
    EXPECT_TRUE(a) << action;
    if (!a) return asset;
    auto& map = a->actionMap();
    // part is empty for an action such as Interacting, and names the direction, such as "left",
    // for Movement, where each walking key is a binding of its own.
    int b = map.findBinding(*a, "Keyboard", InputDeviceKind::KeyboardMouse, part);
    auto r = rebindWithSwap(map, b, to);
    EXPECT_NE(r.outcome, InputRebindResult::Outcome::Invalid) << action << " " << part;
    return asset;
}

// A is straight ahead of the camera, so a pointer at the middle of the screen, 640, 360, is on it
// and the Use key has something to click.
const std::string kHover = R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Hover", "components": [{"type": "HoverManager"}]},
    {"name": "A", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}, {"type": "HoverObject",
      "hoverObject": {"ref": "A lit"}, "NormalObject": {"ref": "A plain"}, "ClickedObject": {"ref": "A pressed"},
      "TextObject": {"ref": "A text"}}]}, )" +
                            plain({{"A lit", false}, {"A plain", true}, {"A pressed", false}, {"A text", false}}) +
                            "]}";

const std::string kItems = R"({"objects": [{"name": "Items", "components": [{"type": "InventoryList",
    "inventoryItems": [{"ref": "Knife"}, {"ref": "Blaster"}, {"ref": "Helmet"}]}]}, )" +
                           plain({{"Knife", true}, {"Blaster", false}, {"Helmet", false}}) + "]}";

const char* kScope = R"({"objects": [
    {"name": "Manager", "id": "Manager", "components": [{"type": "MicroscopeManager"}]},
    {"name": "Rig", "components": [{"type": "DeactivateMicroscope", "microscopeManager": {"path": "/Manager"}}]},
    {"name": "Eyepiece", "components": [{"type": "Camera"}, {"type": "MicroscopeCamera"}]}]})";

}  // namespace

TEST(LabRebinding, EachDeviceFollowsTheRebindingAndDropsTheShippedKey) {
    struct Case {
        const char* name;
        std::string scene;
        const char* action;
        const char* part;
        const char* to;
        // chosen has to be the same key as the control path in `to`, as Key::K is for
        // "<Keyboard>/k": the test binds the one and presses the other.
        Key chosen, shipped;
        std::function<float(LabWorld&)> probe;  // read while the key is held
    };
    // The returned probe keeps its own copy of n, a pointer to a string literal, so it stays valid
    // inside the cases.
    auto yaw = [](const char* n) { return [n](LabWorld& tw) { return tw.any(n)->transform().eulerAngles().y; }; };
    // A probe only has to change when its device reacts, so a state, an angle, an index or a count
    // of log lines serves equally well.
    const Case cases[] = {
        {"press-and-hold: Use", R"({"name": "Lever", "components": [{"type": "OnHold"}]})", "Interacting", "",
         "<Keyboard>/k", Key::K, Key::E, [](LabWorld& tw) { return tw.get<OnHold>("Lever")->isInteracting ? 1.f : 0.f; }},
        {"hover click: Use", kHover, "Interacting", "", "<Keyboard>/k", Key::K, Key::E,
         [](LabWorld& tw) { return float(tw.log().count("currentlyHoveredObject")); }},
        {"specimen turn: walk right", R"({"name": "Specimen", "components": [{"type": "RotateObject"}]})", "Movement",
         "right", "<Keyboard>/l", Key::L, Key::D, yaw("Specimen")},
        {"specimen turn: walk left", R"({"name": "Specimen", "components": [{"type": "RotateObject"}]})", "Movement",
         "left", "<Keyboard>/j", Key::J, Key::A, yaw("Specimen")},
        {"item list: walk right", kItems, "Movement", "right", "<Keyboard>/l", Key::L, Key::D,
         [](LabWorld& tw) { return float(tw.get<InventoryList>("Items")->selectedItemIndex); }},
        {"item list: walk left", kItems, "Movement", "left", "<Keyboard>/j", Key::J, Key::A,
         [](LabWorld& tw) { return float(tw.get<InventoryList>("Items")->selectedItemIndex); }},
        {"microscope leave: Reload", kScope, "Reloading", "", "<Keyboard>/y", Key::Y, Key::R,
         [](LabWorld& tw) { return float(tw.log().count("显微镜管理")); }},
        {"microscope pan: walk forward", kScope, "Movement", "up", "<Keyboard>/u", Key::U, Key::W,
         [](LabWorld& tw) { return tw.any("Eyepiece")->transform().position().y; }},
        {"microscope pan: walk back", kScope, "Movement", "down", "<Keyboard>/n", Key::N, Key::S,
         [](LabWorld& tw) { return tw.any("Eyepiece")->transform().position().y; }},
        {"microscope pan: walk left", kScope, "Movement", "left", "<Keyboard>/j", Key::J, Key::A,
         [](LabWorld& tw) { return tw.any("Eyepiece")->transform().position().x; }},
        {"microscope pan: walk right", kScope, "Movement", "right", "<Keyboard>/l", Key::L, Key::D,
         [](LabWorld& tw) { return tw.any("Eyepiece")->transform().position().x; }},
        {"microscope zoom in: Use", kScope, "Interacting", "", "<Keyboard>/k", Key::K, Key::E,
         [](LabWorld& tw) { return tw.get<Camera>("Eyepiece")->fieldOfView; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held for a few frames, read, then let go. True when the device reacted.
        auto reacts = [&](LabWorld& tw, Key k) {
            // Read afresh for each press, because angles, positions, the selected index and log
            // counts carry over from earlier presses in the same world.
            float before = c.probe(tw);
            tw.key(k, true);
            tw.advance(0.1f, 0.02f);
            // Read before the key goes up: the lever's isInteracting holds only during the press,
            // so a later look would miss the reaction.
            float during = c.probe(tw);
            tw.key(k, false);
            // Without this wait the next press in the same world could fall into that rest and
            // look like a key that no longer works.
            tw.advance(3.5f, 0.1f);  // past a hover object's rest after a click
            return during != before;
        };
        {
            // This world has a block of its own, so it is gone and the input is reset before the
            // next one is built. It shows that the shipped key works at all; otherwise its silence
            // after the rebinding would prove nothing.
            LabWorld tw;
            ASSERT_TRUE(tw.build(c.scene));
            tw.pointerAt({640, 360});
            tw.frames(2, 0.02f);
            EXPECT_TRUE(reacts(tw, c.shipped)) << "shipped key, before any rebinding";
        }
        LabWorld tw;
        ASSERT_TRUE(tw.build(c.scene));
        tw.pointerAt({640, 360});
        tw.frames(2, 0.02f);
        // The scene has already run for two frames, so the device has to take up a binding that
        // changes under it, not just one it finds at the start.
        auto asset = rebound(c.action, c.part, c.to);
        EXPECT_FALSE(reacts(tw, c.shipped)) << "the shipped key no longer reaches it";
        EXPECT_TRUE(reacts(tw, c.chosen)) << "the chosen key does";
        // The asset stays enabled, so the shipped key has to come back through the same running
        // actions.
        asset->removeAllBindingOverrides();
        EXPECT_TRUE(reacts(tw, c.shipped)) << "after a reset";
    }
}

TEST(LabRebinding, ArrowsAndQStayWhereNoActionHasThem) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(kScope));
    tw.frames(2, 0.02f);
    auto asset = rebound("Interacting", "", "<Keyboard>/q");  // Use onto the zoom-out key
    auto fov = [&] { return tw.get<Camera>("Eyepiece")->fieldOfView; };
    tw.key(Key::Q, true);
    // A full second gives a slow zoom time to show: if zooming in won, the view would no longer be
    // at 60.
    tw.advance(1.f, 0.02f);
    tw.key(Key::Q, false);
    EXPECT_FLOAT_EQ(fov(), 60) << "Q zooms out and Use on Q zooms in: zoom out wins, at its limit";
    tw.frames(2, 0.02f);

    LabWorld list;
    ASSERT_TRUE(list.build(kItems));
    list.frames(2, 0.02f);
    // The result is not read again, but holding it keeps the rebound asset alive while the arrow
    // is tapped.
    auto moved = rebound("Movement", "right", "<Keyboard>/l");
    list.tap(Key::RightArrow);
    list.frames(2, 0.02f);
    EXPECT_EQ(list.get<InventoryList>("Items")->selectedItemIndex, 1) << "the arrow keys are no walking keys here";
}
