// A player's rebinding: overrides over the shipped asset, swaps within a scheme, the listen
// mode, and the overrides kept in the preference store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr auto KB = InputDeviceKind::KeyboardMouse;
constexpr auto PAD = InputDeviceKind::Gamepad;

// Each test gets its own world and its own copy of the actions. The members depend on their order:
// they are built as declared, so the world has to exist before `in` can be looked up in it.
// `asset` comes last and is the one that rebind() works on.
struct Rebinding : ::testing::Test {
    test::TestWorld tw;
    InputSystem& in = InputSystem::of(tw.world());
    std::shared_ptr<InputActionAsset> asset = fresh();

    // Loads a new asset object on every call, so overrides put on one copy can be told apart from
    // what another copy ships with. A load failure is reported with EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    static std::shared_ptr<InputActionAsset> fresh() {
        std::string error;
        auto a = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
        EXPECT_TRUE(a) << error;
        return a;
    }
    // The binding a Controls panel row shows: action, its scheme's group and device, a part.
    static int binding(InputActionAsset& a, const char* action, bool pad, const char* part = "") {
        // The result is an index into the action map's whole binding list, not into the action's
        // own bindings. An action the asset does not have gives -1, which path() takes as not
        // found.
        InputAction* act = a.findAction(action);
        if (!act) return -1;
        return act->actionMap().findBinding(*act, pad ? "Controller" : "Keyboard", pad ? PAD : KB, part);
    }
    // Reads the path in force, which is the override if there is one and the shipped path
    // otherwise. A missing binding gives an empty string, so a wrong name shows up as a failed
    // comparison instead of an index outside the list.
    static std::string path(InputActionAsset& a, const char* action, bool pad, const char* part = "") {
        int b = binding(a, action, pad, part);
        return b < 0 ? "" : a.findAction(action)->actionMap().bindings()[static_cast<std::size_t>(b)].effectivePath();
    }
    // Finds the binding by action, scheme and part rather than by its current path, so the same
    // row is found again after earlier rebinds have changed what it holds.
    InputRebindResult rebind(const char* action, bool pad, const char* to, const char* part = "") {
        return rebindWithSwap(asset->findAction(action)->actionMap(), binding(*asset, action, pad, part), to);
    }
    // Only hands the event over. The tests run tw.step() before they read actions or buttons,
    // since that is when the fed events take effect. With `touch` set, the key is marked as coming
    // from the on-screen controls.
    void feed(InputEvent::Type t, Key k = Key::None, bool touch = false) {
        InputEvent e;
        e.type = t;
        e.key = k;
        e.fromTouchControls = touch;
        in.feed(e);
    }
};

using O = InputRebindResult::Outcome;

}  // namespace

// Runs a table of cases, each a list of rebinds done in order on a new asset, followed by the
// paths expected afterwards. Every case then ends with a reset, which has to restore the shipped
// paths whatever the steps did.
TEST_F(Rebinding, SwapRulesWithinASchemeAcrossMaps) {
    struct Step {
        const char* action;
        bool pad;
        const char* part;
        const char* to;
        O outcome;
        const char* other;  // the action that had the control (swapped or reserved), or ""
    };
    struct Expect {
        const char* action;
        bool pad;
        const char* part;
        const char* path;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Expect> after;
        // Whether the asset should still report an override after the last step. It is false not
        // just when a rebind was refused, but also when the steps lead back to the shipped paths,
        // as an override equal to the shipped path must not linger.
        bool overrides;
    };
    // In a swap the other action receives the path that the rebound one gives up. Jumping ships on
    // space and Crouching on leftCtrl, so asking for leftCtrl leaves Jumping on leftCtrl and
    // Crouching on space. Reserved also names the action that has the control, but nothing moves.
    // Unchanged and Invalid name no action and change nothing.
    const Case cases[] = {
        {"a free key", {{"Jumping", false, "", "<Keyboard>/k", O::Bound, ""}},
         {{"Jumping", false, "", "<Keyboard>/k"}, {"Jumping", true, "", "<Gamepad>/buttonSouth"}}, true},
        {"another action's key swaps",
         {{"Jumping", false, "", "<Keyboard>/leftCtrl", O::Swapped, "Crouching"}},
         {{"Jumping", false, "", "<Keyboard>/leftCtrl"}, {"Crouching", false, "", "<Keyboard>/space"}}, true},
        {"a mouse button is a keyboard/mouse control",
         {{"Jumping", false, "", "<Mouse>/leftButton", O::Swapped, "Firing"}},
         {{"Jumping", false, "", "<Mouse>/leftButton"}, {"Firing", false, "", "<Keyboard>/space"}}, true},
        {"the same key again", {{"Jumping", false, "", "<Keyboard>/space", O::Unchanged, ""}},
         {{"Jumping", false, "", "<Keyboard>/space"}}, false},
        {"a binding of no group is in every scheme",
         {{"Jumping", false, "", "<Keyboard>/t", O::Swapped, "ToggleFlashLight"}},
         {{"Jumping", false, "", "<Keyboard>/t"}, {"ToggleFlashLight", false, "", "<Keyboard>/space"}}, true},
        {"the on-screen buttons' keys are kept",
         {{"Jumping", false, "", "<Keyboard>/end", O::Reserved, "Firing"}},
         {{"Jumping", false, "", "<Keyboard>/space"}}, false},
        {"gamepad buttons swap among the gamepad's",
         {{"Jumping", true, "", "<Gamepad>/buttonEast", O::Swapped, "Crouching"}},
         {{"Jumping", true, "", "<Gamepad>/buttonEast"}, {"Crouching", true, "", "<Gamepad>/buttonSouth"},
          {"Jumping", false, "", "<Keyboard>/space"}},
         true},
        {"across the asset's maps",
         {{"Jumping", false, "", "<Keyboard>/tab", O::Swapped, "NextWeapon"}},
         {{"Jumping", false, "", "<Keyboard>/tab"}, {"NextWeapon", false, "", "<Keyboard>/space"}}, true},
        {"composite parts swap like any binding",
         {{"Movement", false, "up", "<Keyboard>/s", O::Swapped, "Movement"}},
         {{"Movement", false, "up", "<Keyboard>/s"}, {"Movement", false, "down", "<Keyboard>/w"}}, true},
        {"back to the shipped key leaves no override",
         {{"Jumping", false, "", "<Keyboard>/k", O::Bound, ""}, {"Jumping", false, "", "<Keyboard>/space", O::Bound, ""}},
         {{"Jumping", false, "", "<Keyboard>/space"}}, false},
        {"a swap undone by swapping back",
         {{"Jumping", false, "", "<Keyboard>/e", O::Swapped, "Interacting"},
          {"Interacting", false, "", "<Keyboard>/e", O::Swapped, "Jumping"}},
         {{"Jumping", false, "", "<Keyboard>/space"}, {"Interacting", false, "", "<Keyboard>/e"}}, false},
        {"a path naming no control", {{"Jumping", false, "", "<Keyboard>/nokey", O::Invalid, ""}},
         {{"Jumping", false, "", "<Keyboard>/space"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new asset, the overrides of one case would decide which swaps happen in the
        // next.
        asset = fresh();
        for (const Step& s : c.steps) {
            InputRebindResult r = rebind(s.action, s.pad, s.to, s.part);
            EXPECT_EQ(r.outcome, s.outcome) << s.action << " -> " << s.to;
            // `other` is null when no second action is involved, and is read here as the empty
            // string the table uses for that.
            EXPECT_EQ(r.other ? r.other->name() : "", s.other);
        }
        for (const Expect& e : c.after) EXPECT_EQ(path(*asset, e.action, e.pad, e.part), e.path) << e.action << " " << e.part;
        EXPECT_EQ(asset->hasBindingOverrides(), c.overrides);
        // The shipped paths stay as they were.
        EXPECT_EQ(asset->findAction("Jumping")->actionMap().bindings()[static_cast<std::size_t>(binding(*asset, "Jumping", false))].path,
                  "<Keyboard>/space");
        asset->removeAllBindingOverrides();
        EXPECT_FALSE(asset->hasBindingOverrides()) << "reset";
        EXPECT_EQ(path(*asset, "Jumping", false), "<Keyboard>/space");
        // Crouching on the gamepad is the passive half of one of the swaps, so this shows that a
        // reset also undoes overrides the player did not ask for directly.
        EXPECT_EQ(path(*asset, "Crouching", true), "<Gamepad>/buttonEast");
    }
}

// Checks that an enabled action reads its new control as soon as it is rebound, with no need to
// disable and enable it around the change, and that a reset is picked up in the same way.
TEST_F(Rebinding, TheActionFollowsTheNewKeyAndNotTheOld) {
    asset->enable();
    InputAction& jump = *asset->findAction("Jumping");
    rebind("Jumping", false, "<Keyboard>/k");
    feed(InputEvent::Type::KeyDown, Key::Space);
    tw.step();
    EXPECT_FALSE(jump.isPressed()) << "the old key";
    // Space is let go before K goes down, so the press seen next can only come from K.
    feed(InputEvent::Type::KeyUp, Key::Space);
    feed(InputEvent::Type::KeyDown, Key::K);
    tw.step();
    EXPECT_TRUE(jump.isPressed()) << "the new key";
    feed(InputEvent::Type::KeyUp, Key::K);
    asset->removeAllBindingOverrides();
    // Lets the release of K and the reset take effect before Space is pressed, so that a K still
    // held cannot pass for the shipped key.
    tw.step();
    feed(InputEvent::Type::KeyDown, Key::Space);
    tw.step();
    EXPECT_TRUE(jump.isPressed()) << "after a reset, the shipped key";
}

TEST_F(Rebinding, OverridesSurviveTheStoreAndARestart) {
    rebind("Jumping", false, "<Keyboard>/leftCtrl");   // swaps with crouch
    rebind("Firing", true, "<Gamepad>/leftTrigger");   // swaps with aim
    rebind("Weapon1", false, "<Keyboard>/z");          // the second map
    storeBindingOverrides(*asset);
    // Closing the stores and opening them again from the same directory plays the part of a
    // restart: what is read afterwards has to come from what was written there.
    closePreferenceStores();
    ASSERT_TRUE(openPreferenceStores(tw.dataDir()));
    auto again = fresh();
    // Counts bindings, not rebinds. The swap of jump and crouch stores two, the swap of fire and
    // aim two more, and Weapon1 moves to a free key for one, which makes five.
    EXPECT_EQ(loadStoredBindingOverrides(*again), 5);
    EXPECT_EQ(path(*again, "Jumping", false), "<Keyboard>/leftCtrl");
    EXPECT_EQ(path(*again, "Crouching", false), "<Keyboard>/space");
    EXPECT_EQ(path(*again, "Firing", true), "<Gamepad>/leftTrigger");
    EXPECT_EQ(path(*again, "Aiming", true), "<Gamepad>/rightTrigger");
    EXPECT_EQ(path(*again, "Weapon1", false), "<Keyboard>/z");
    // A reset stored leaves no key behind.
    again->removeAllBindingOverrides();
    // Storing an asset without overrides removes the preference instead of writing an empty list,
    // so a later load finds nothing and applies 0.
    storeBindingOverrides(*again);
    EXPECT_FALSE(prefs().hasKey(kBindingOverridesKey));
    EXPECT_EQ(loadStoredBindingOverrides(*fresh()), 0);
}

// Plants damaged preference text directly and loads it into a new asset. A bad entry must be
// skipped with a log line and must not stop the load or disturb the bindings around it.
TEST_F(Rebinding, BadStoredOverridesAreLoggedAndTheShippedBindingsKept) {
    // The ids are read from the loaded asset, so the cases stay valid if the asset file is given
    // new ids.
    std::string jumpId = asset->findAction("Jumping")->actionMap().bindings()[static_cast<std::size_t>(binding(*asset, "Jumping", false))].id;
    std::string crouchId = asset->findAction("Crouching")->actionMap().bindings()[static_cast<std::size_t>(binding(*asset, "Crouching", false))].id;
    // The first binding of Movement is the composite itself, while up, down and the rest are
    // bindings of their own. Only the parts hold a control, so an override aimed at this id has to
    // be refused.
    std::string compositeId = asset->findAction("Movement")->actionMap().bindings()[static_cast<std::size_t>(asset->findAction("Movement")->bindingIndexes()[0])].id;
    struct Case {
        const char* name;
        std::string stored;
        const char* logged;
        // How many of the stored entries should take effect, which is also what the load returns.
        int applied;
    };
    auto entry = [](const std::string& action, const std::string& id, const std::string& path) {
        return nlohmann::json{{"action", action}, {"id", id}, {"path", path}};
    };
    // Builds the stored layout: an object with the asset's name as the key and its list of
    // overrides as the value.
    auto store = [&](nlohmann::json list) { return nlohmann::json{{"PlayerActions", list}}.dump(); };
    // Actions are written as map/action. In the last case the bad entry comes first, which shows
    // that the load carries on to the good one after it.
    const Case cases[] = {
        {"an unknown action", store({entry("GameControls/Flying", jumpId, "<Keyboard>/k")}), "no action \"GameControls/Flying\"", 0},
        {"an unknown key", store({entry("GameControls/Jumping", jumpId, "<Keyboard>/notakey")}), "unknown control \"<Keyboard>/notakey\"", 0},
        {"an unknown device", store({entry("GameControls/Jumping", jumpId, "<Joystick>/trigger")}), "unknown control", 0},
        {"a binding the action does not have", store({entry("GameControls/Jumping", crouchId, "<Keyboard>/k")}), "no such binding", 0},
        {"a composite, not a control", store({entry("GameControls/Movement", compositeId, "<Keyboard>/k")}), "is a composite", 0},
        {"fields of the wrong type", store({{{"action", 3}, {"id", jumpId}, {"path", "<Keyboard>/k"}}}), "no action", 0},
        {"not a list", nlohmann::json{{"PlayerActions", "space"}}.dump(), "expected a list", 0},
        {"not JSON", "{\"PlayerActions\": [", "expected an object", 0},
        {"a good entry beside a bad one",
         store({entry("GameControls/Jumping", jumpId, "<Keyboard>/bogus"), entry("GameControls/Crouching", crouchId, "<Keyboard>/c")}),
         "unknown control \"<Keyboard>/bogus\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log so that the count below covers this case alone.
        tw.log().clear();
        prefs().setString(kBindingOverridesKey, c.stored);
        auto a = fresh();
        EXPECT_EQ(loadStoredBindingOverrides(*a), c.applied);
        EXPECT_TRUE(tw.log().contains(c.logged));
        EXPECT_EQ(tw.log().count("InputBindingOverrides"), 1) << "one line naming the preference";
        EXPECT_EQ(path(*a, "Jumping", false), "<Keyboard>/space") << "the shipped binding";
        // Only the last case applies anything, and its good entry moves Crouching to c; in the
        // others Crouching keeps leftCtrl.
        EXPECT_EQ(path(*a, "Crouching", false), c.applied ? "<Keyboard>/c" : "<Keyboard>/leftCtrl");
    }
}

// Takes one operation through four listens in a row: a key, Escape, a gamepad trigger and a cancel
// from outside. Every listen adds one entry to `results`, so the index tells which listen an
// outcome belongs to.
TEST_F(Rebinding, ListenTakesTheNextKeyEscapeCancelsAndTheActionsRestAMeanwhile) {
    asset->enable();
    InputAction& jump = *asset->findAction("Jumping");
    InputActionMap& map = jump.actionMap();
    InputRebindOperation op;
    std::vector<InputRebindResult> results;
    auto done = [&](const InputRebindResult& r) { results.push_back(r); };

    // Keys of the on-screen buttons, mouse motion and gamepad buttons do not end a keyboard listen.
    ASSERT_TRUE(op.start(map, binding(*asset, "Jumping", false), done));
    EXPECT_FALSE(asset->enabled()) << "the press must not act in the game";
    feed(InputEvent::Type::KeyDown, Key::End, true);
    InputEvent pad;
    pad.type = InputEvent::Type::GamepadDown;
    pad.gamepadButton = GamepadButton::North;
    in.feed(pad);
    tw.step();
    // Both events have been through a step by now, so still listening means they were passed over
    // and not merely waiting.
    EXPECT_TRUE(op.listening());
    feed(InputEvent::Type::KeyDown, Key::LeftControl);
    tw.step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, O::Swapped);
    EXPECT_EQ(path(*asset, "Jumping", false), "<Keyboard>/leftCtrl");
    EXPECT_FALSE(asset->enabled()) << "off until the key is let go";
    // A second step with the key still down shows that it is the held key that keeps the actions
    // off, not a delay of one frame. Otherwise the key just chosen would make the player jump.
    tw.step();
    EXPECT_FALSE(asset->enabled());
    EXPECT_FALSE(jump.isPressed());
    feed(InputEvent::Type::KeyUp, Key::LeftControl);
    tw.step();
    EXPECT_TRUE(asset->enabled());

    // Escape cancels and leaves the binding as it was.
    ASSERT_TRUE(op.start(map, binding(*asset, "Jumping", false), done));
    feed(InputEvent::Type::KeyDown, Key::Escape);
    tw.step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].outcome, O::Canceled);
    EXPECT_EQ(path(*asset, "Jumping", false), "<Keyboard>/leftCtrl");
    EXPECT_FALSE(asset->findAction("Pause")->enabled()) << "Escape does not pause on its way out";
    feed(InputEvent::Type::KeyUp, Key::Escape);
    tw.step();
    EXPECT_TRUE(asset->enabled());

    // A gamepad binding takes a trigger pulled past half and ignores keys.
    ASSERT_TRUE(op.start(map, binding(*asset, "Jumping", true), done));
    feed(InputEvent::Type::KeyDown, Key::K);
    InputEvent trigger;
    trigger.type = InputEvent::Type::GamepadAxisMoved;
    trigger.gamepadAxis = GamepadAxis::RightTrigger;
    trigger.value = 0.3f;
    in.feed(trigger);
    tw.step();
    // A pull of 0.3 is under the halfway point and leaves the listen open, so a finger resting on
    // the trigger does not choose it; 0.9 is past it and ends the listen.
    EXPECT_TRUE(op.listening());
    trigger.value = 0.9f;
    in.feed(trigger);
    tw.step();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].outcome, O::Swapped);
    EXPECT_EQ(results[2].other->name(), "Firing");
    EXPECT_EQ(path(*asset, "Jumping", true), "<Gamepad>/rightTrigger");

    // Stopped from outside (the panel closed): canceled, the actions back at once.
    trigger.value = 0;
    // Lets go of the trigger that ended the last listen, so the check that the actions are back
    // concerns the cancel alone.
    in.feed(trigger);
    tw.step();
    ASSERT_TRUE(op.start(map, binding(*asset, "Jumping", false), done));
    op.cancel();
    // There is no step after cancel(), so the callback must have run and the actions must be on
    // again by the time it returns.
    EXPECT_EQ(results.back().outcome, O::Canceled);
    EXPECT_TRUE(asset->enabled());
}

// Covers the buttons read by name through Input::getButton. While the asset is enabled, "Fire1"
// and "reload" follow the controls of Firing and Reloading; once it is gone they fall back on the
// input table.
TEST_F(Rebinding, NamedButtonsThatFollowAnActionTakeThePlayersControls) {
    asset->enable();
    auto held = [&](InputEvent::Type t, Key k, MouseButton m = MouseButton::Left) {
        InputEvent e;
        e.type = t;
        e.key = k;
        e.mouseButton = m;
        in.feed(e);
        tw.step();
    };
    // Presses, reads and releases, with a step after both the press and the release, so no call
    // leaves a control held that could make the next one pass.
    auto fireWith = [&](Key k, bool mouse = false) {
        held(mouse ? InputEvent::Type::MouseDown : InputEvent::Type::KeyDown, k);
        bool fired = Input::getButton("Fire1");
        held(mouse ? InputEvent::Type::MouseUp : InputEvent::Type::KeyUp, k);
        return fired;
    };
    auto reloadWith = [&](Key k) {
        held(InputEvent::Type::KeyDown, k);
        bool r = Input::getButton("reload");
        held(InputEvent::Type::KeyUp, k);
        return r;
    };
    EXPECT_TRUE(fireWith(Key::None, true)) << "shipped: the left mouse button";
    rebind("Firing", false, "<Keyboard>/k");
    rebind("Reloading", false, "<Keyboard>/t");  // swaps with the flashlight
    EXPECT_TRUE(fireWith(Key::K));
    EXPECT_FALSE(fireWith(Key::None, true)) << "the old control no longer fires";
    // In the asset leftCtrl belongs to Crouching, not Firing, so moving Firing to another key
    // gives no reason to drop it from "Fire1".
    EXPECT_TRUE(fireWith(Key::LeftControl)) << "the table's own key that is no control of the action stays";
    EXPECT_TRUE(reloadWith(Key::T));
    EXPECT_FALSE(reloadWith(Key::R));
    asset->removeAllBindingOverrides();
    EXPECT_TRUE(fireWith(Key::None, true)) << "after a reset";
    EXPECT_FALSE(fireWith(Key::K));
    // Puts an override in place again, so that dropping the asset is tried while K still fires.
    rebind("Firing", false, "<Keyboard>/k");
    // Gives up the fixture's reference to the asset, so rebind() and path() cannot be used on it
    // after this point.
    asset.reset();  // the run's actions gone: the table's own buttons
    EXPECT_TRUE(fireWith(Key::None, true));
    EXPECT_FALSE(fireWith(Key::K));
}
