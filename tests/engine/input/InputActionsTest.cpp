/*
 * Checks the input actions against both the shipped asset and small faulty ones. The fixture loads
 * a fresh asset and enables it; a test then feeds raw device events, steps the world so they are
 * taken in, and reads the actions or the callbacks they raised. Events fed before one step belong
 * to the same frame, which several tests rely on. Other tests cover the asset's own contents,
 * control schemes and enabling, and the last one checks the error texts for bad JSON.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Actions : ::testing::Test {
    test::TestWorld tw;
    // Taken from the test world, so tw has to be declared first: members are initialised in the
    // order they are written.
    InputSystem& in = InputSystem::of(tw.world());
    std::shared_ptr<InputActionAsset> asset;
    InputActionMap* map = nullptr;

    void SetUp() override {
        std::string error;
        // Each test gets its own asset, since tests change masks, enable states and callbacks on
        // it. If loading fails, the assert leaves SetUp before the map pointer is used.
        asset = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
        ASSERT_TRUE(asset) << error;
        map = &asset->actionMap("GameControls");
        asset->enable();
    }
    // Only hands the event over. The tests call tw.step() before they read an action, and a key
    // stays down over later steps until its up event is fed.
    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        in.feed(e);
    }
    void padButton(GamepadButton b, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::GamepadDown : InputEvent::Type::GamepadUp;
        e.gamepadButton = b;
        in.feed(e);
    }
    // Sets the axis to a position, not a change, so the value holds until another event for the
    // same axis.
    void padAxis(GamepadAxis a, float v) {
        InputEvent e;
        e.type = InputEvent::Type::GamepadAxisMoved;
        e.gamepadAxis = a;
        e.value = v;
        in.feed(e);
    }
};

// Writes the three callbacks of an action into one list, so their order can be compared as well as
// their values. The callbacks keep a pointer to this object, so a Trace must not move once it is
// hooked.
struct Trace {
    std::vector<std::string> lines;
    void hook(InputAction& a) {
        a.started.add([this](const InputActionContext& c) { lines.push_back("started " + fmt(c.readValue<float>())); });
        a.performed.add([this](const InputActionContext& c) { lines.push_back("performed " + fmt(c.readValue<float>())); });
        a.canceled.add([this](const InputActionContext& c) { lines.push_back("canceled " + fmt(c.readValue<float>())); });
    }
    // The %g format drops trailing zeros, so the value 1 reads "1" and the lines stay easy to
    // compare. Its six digits with sign and exponent fit the 16 bytes.
    static std::string fmt(float v) {
        char b[16];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
};

}  // namespace

TEST_F(Actions, ShippedAssetHasTheSixteenActionsInOrder) {
    const char* names[] = {"Jumping", "Dashing", "Reloading", "Melee", "Crouching", "Sprinting", "Firing", "Scrolling",
                           "Aiming", "Interacting", "Inspect", "Drop", "ChangeWeapons", "Pause", "Movement", "ToggleFlashLight"};
    EXPECT_EQ(asset->name(), "PlayerActions");
    ASSERT_EQ(asset->actionMaps().size(), 2u) << "the player's controls and the weapon changes";
    ASSERT_EQ(map->actions().size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(map->actions()[i]->name(), names[i]);
    // The types come from the asset and may not be what the names suggest: Jumping is a Value and
    // Movement a Button. The enabling test further down depends on Jumping being a Value, because
    // the two types behave differently when their control is already held.
    EXPECT_EQ(map->action("Jumping").type(), InputActionType::Value);
    EXPECT_EQ(map->action("Jumping").expectedControlType(), "Axis");
    EXPECT_EQ(map->action("Scrolling").expectedControlType(), "Vector2");
    EXPECT_EQ(map->action("Movement").type(), InputActionType::Button);
    EXPECT_EQ(map->bindings().size(), 43u);
    EXPECT_EQ(map->action("Movement").bindingIndexes().size(), 10u);
    ASSERT_EQ(asset->controlSchemes().size(), 3u);
    EXPECT_EQ(asset->findControlSchemeIndex("Keyboard"), 0);
    EXPECT_EQ(asset->findControlSchemeIndex("Controller"), 1);
    EXPECT_EQ(asset->controlSchemes()[1].bindingGroup, "Controller");
    EXPECT_EQ(asset->findControlSchemeIndex("Touch"), 2) << "the keys the on-screen buttons hold";
}

// Every action a gamepad player uses has a gamepad control, and within one scheme no
// control drives two actions, whichever map they are in (a binding with no group is in all).
TEST_F(Actions, ShippedGamepadBindingsCoverEveryActionAndNeverCollide) {
    // Scrolling is the one action of the sixteen left out of this list, so it may lack a gamepad
    // binding.
    for (const char* a : {"Jumping", "Dashing", "Reloading", "Melee", "Crouching", "Sprinting", "Firing", "Aiming",
                          "Interacting", "Inspect", "Drop", "ChangeWeapons", "Pause", "Movement", "ToggleFlashLight"}) {
        bool pad = false;
        for (int i : map->action(a).bindingIndexes())
            pad = pad || map->bindings()[static_cast<std::size_t>(i)].groups == "Controller";
        EXPECT_TRUE(pad) << a << " has no gamepad binding";
    }
    // Maps a scheme and a control path to the first action found there. It spans both action maps,
    // because controls from either can be in use at the same time.
    std::map<std::pair<std::string, std::string>, std::string> owner;
    for (auto& m : asset->actionMaps())
        for (auto& b : m->bindings()) {
            // A composite's own entry holds a kind such as 2DVector where others hold a control,
            // so two composites would look like a clash. Their parts are separate entries and are
            // still checked.
            if (b.isComposite) continue;
            for (const char* g : {"Keyboard", "Controller", "Touch"}) {
                if (!b.groups.empty() && b.groups != g) continue;
                // A failed emplace leaves the earlier entry in place and returns it, so the
                // message can name both actions. The same control bound twice to one action in a
                // scheme is reported too.
                auto [it, fresh] = owner.emplace(std::pair{std::string(g), b.path}, b.action);
                EXPECT_TRUE(fresh) << g << " " << b.path << ": " << it->second << " and " << b.action;
            }
        }
}

TEST_F(Actions, MissingActionFailsLoudly) {
    // Two ways to look an action up: findAction returns null for an unknown name, while action
    // throws and names both the map and the action.
    EXPECT_EQ(map->findAction("Flying"), nullptr);
    try {
        map->action("Flying");
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        // Searches for the sentence inside the message, so more text around it is allowed.
        EXPECT_NE(std::string(e.what()).find("map \"GameControls\" has no action \"Flying\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(asset->actionMap("Menu"), std::runtime_error);
}

TEST_F(Actions, MovementCompositesGiveNormalisedVectors) {
    InputAction& move = map->action("Movement");
    struct Case {
        std::vector<Key> keys;
        Vector2 expect;
    };
    // One over the square root of 2. W and D together give (1, 1), whose length is about 1.414, so
    // each part is divided down to 0.7071 and a diagonal is no faster than a straight move.
    const float d = 0.70710678f;
    // Opposite keys cancel before the vector is normalised: A with D leaves (0, 0), which must not
    // be divided by its zero length, and W, S and D leave (1, 0) at full strength.
    const Case cases[] = {{{Key::W}, {0, 1}},        {{Key::W, Key::D}, {d, d}}, {{Key::S, Key::A}, {-d, -d}},
                          {{Key::A, Key::D}, {0, 0}}, {{Key::W, Key::S, Key::D}, {1, 0}}};
    for (auto& c : cases) {
        for (Key k : c.keys) key(k, true);
        tw.step();
        Vector2 v = move.readValue<Vector2>();
        EXPECT_NEAR(v.x, c.expect.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expect.y, 1e-5f);
        // The keys are released and a step is run, so each case starts from rest and the return to
        // zero is checked as well.
        for (Key k : c.keys) key(k, false);
        tw.step();
        EXPECT_EQ(move.readValue<Vector2>(), Vector2(0, 0));
    }
    // The stick's parts are digital in the default mode: half a push counts, a nudge does not.
    padAxis(GamepadAxis::LeftX, -1.f);
    tw.step();
    EXPECT_EQ(move.readValue<Vector2>(), Vector2(-1, 0));
    padAxis(GamepadAxis::LeftX, -0.2f);
    tw.step();
    EXPECT_EQ(move.readValue<Vector2>(), Vector2(0, 0));
}

TEST_F(Actions, PressAndReleaseInOneFrameStartPerformAndCancel) {
    Trace jump, crouch;
    jump.hook(map->action("Jumping"));
    crouch.hook(map->action("Crouching"));
    // Press and release are both fed before one step. Looking only at the final key state of the
    // frame would miss the tap, so the events themselves have to be followed. Jumping and
    // Crouching take the same route here although one is held by Space and the other by Ctrl.
    key(Key::Space, true);
    key(Key::Space, false);
    key(Key::LeftControl, true);
    key(Key::LeftControl, false);
    tw.step();
    EXPECT_EQ(jump.lines, (std::vector<std::string>{"started 1", "performed 1", "canceled 0"}));
    EXPECT_EQ(crouch.lines, (std::vector<std::string>{"started 1", "performed 1", "canceled 0"}));
    // Within this frame the action was both pressed and released, so both flags are true while
    // isPressed already tells the end state.
    EXPECT_TRUE(map->action("Crouching").wasPressedThisFrame());
    EXPECT_TRUE(map->action("Crouching").wasReleasedThisFrame());
    EXPECT_FALSE(map->action("Crouching").isPressed());
    EXPECT_FLOAT_EQ(map->action("Jumping").readValue<float>(), 0);
}

TEST_F(Actions, HeldButtonStartsOnceAndCancelsOnRelease) {
    Trace t;
    t.hook(map->action("Dashing"));
    InputEvent e;
    e.type = InputEvent::Type::MouseDown;
    e.mouseButton = MouseButton::Middle;
    in.feed(e);
    // Three frames with no new event: a held button must not start or perform again.
    tw.frames(3);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"started 1", "performed 1"}));
    EXPECT_TRUE(map->action("Dashing").isPressed());
    // The event is used again with only its type changed, so it still names the middle button.
    e.type = InputEvent::Type::MouseUp;
    in.feed(e);
    tw.step();
    EXPECT_EQ(t.lines.back(), "canceled 0");
    EXPECT_EQ(t.lines.size(), 3u);
}

TEST_F(Actions, AxesTriggersAndScroll) {
    InputAction& change = map->action("ChangeWeapons");
    padButton(GamepadButton::LeftShoulder, true);
    tw.step();
    // The left bumper is the negative side and the right one the positive. Held together they give
    // -1 + 1 = 0, and letting go of the left leaves +1 without a new press of the right.
    EXPECT_FLOAT_EQ(change.readValue<float>(), -1);
    padButton(GamepadButton::RightShoulder, true);
    tw.step();
    EXPECT_FLOAT_EQ(change.readValue<float>(), 0) << "both bumpers cancel";
    padButton(GamepadButton::LeftShoulder, false);
    tw.step();
    EXPECT_FLOAT_EQ(change.readValue<float>(), 1);

    InputAction& fire = map->action("Firing");
    padAxis(GamepadAxis::RightTrigger, 0.3f);
    tw.step();
    // A trigger at 0.3 already passes its value on and starts the action but is below the press
    // point, so the phase is Started and isPressed is false. At 0.9 it crosses that point and the
    // action is performed.
    EXPECT_FLOAT_EQ(fire.readValue<float>(), 0.3f);
    EXPECT_FALSE(fire.isPressed());
    EXPECT_EQ(fire.phase(), InputActionPhase::Started);
    padAxis(GamepadAxis::RightTrigger, 0.9f);
    tw.step();
    EXPECT_TRUE(fire.isPressed());
    EXPECT_TRUE(fire.wasPressedThisFrame());
    EXPECT_EQ(fire.phase(), InputActionPhase::Performed);

    InputAction& scroll = map->action("Scrolling");
    InputEvent wheel;
    wheel.type = InputEvent::Type::MouseWheel;
    wheel.delta = {0, 1};
    in.feed(wheel);
    tw.step();
    EXPECT_EQ(scroll.readValue<Vector2>(), Vector2(0, 1));
    // No event is fed before this step, which separates the wheel from keys and axes: its value
    // does not hold.
    tw.step();
    EXPECT_EQ(scroll.readValue<Vector2>(), Vector2(0, 0)) << "the wheel is per frame";
}

TEST_F(Actions, EnablingDisablingAndMasks) {
    Trace t;
    InputAction& crouch = map->action("Crouching");
    t.hook(crouch);
    key(Key::LeftControl, true);
    tw.step();
    asset->disable();
    EXPECT_FALSE(map->enabled());
    // No step runs after disable, so the cancel has to be raised by that call itself.
    EXPECT_EQ(t.lines.back(), "canceled 0") << "disabling an action in progress cancels it";
    // A button already held when enabled waits for a fresh press; a value starts at once.
    key(Key::Space, true);
    tw.step();
    asset->enable();
    // Cleared after enable, so the list shows only what the next steps raise for a key that was
    // down all along.
    t.lines.clear();
    Trace jump;
    jump.hook(map->action("Jumping"));
    tw.step();
    // Ctrl was never released, so Crouching stays silent until the release and fresh press further
    // down. Space was held just the same, but Jumping reports it in the first step.
    EXPECT_TRUE(t.lines.empty());
    EXPECT_EQ(jump.lines, (std::vector<std::string>{"started 1", "performed 1"}));
    key(Key::LeftControl, false);
    tw.step();
    key(Key::LeftControl, true);
    tw.step();
    EXPECT_EQ(t.lines, (std::vector<std::string>{"started 1", "performed 1"}));

    // With the mask set, only bindings of that group count. W is still fed and held but moves
    // nothing, while the gamepad's north button works.
    asset->bindingMask = "Controller";
    key(Key::W, true);
    tw.step();
    EXPECT_EQ(map->action("Movement").readValue<Vector2>(), Vector2(0, 0)) << "keyboard bindings are masked out";
    padButton(GamepadButton::North, true);
    tw.step();
    EXPECT_TRUE(map->action("Interacting").isPressed());
}

TEST_F(Actions, CallbacksMayDisableTheAsset) {
    // The asset is disabled from inside a callback, while the step is still working through its
    // actions. The loop over them must survive this, and W from the same step must not leave
    // Movement with a value.
    map->action("Pause").started.add([this](const InputActionContext&) { asset->disable(); });
    key(Key::Escape, true);
    key(Key::W, true);
    tw.step();
    EXPECT_FALSE(asset->enabled());
    EXPECT_EQ(map->action("Movement").readValue<Vector2>(), Vector2(0, 0));
}

TEST(ActionAssetErrors, NameTheMapTheBindingAndTheField) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // The messages start with the name passed to fromJson, here "t", then give the map, the
    // zero-based entry and the field. The last two cases fail before a map is read, so they have
    // only the name and the reason.
    const Case cases[] = {
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
             "bindings": [{"path": "<Keyboard>/spacee", "action": "A"}]}]})",
         "t: map \"M\": bindings[0]: \"path\": unknown control \"<Keyboard>/spacee\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "<Keyboard>/a", "action": "B"}]}]})",
         "t: map \"M\": bindings[0]: \"action\": no action \"B\" in this map"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Toggle"}]}]})",
         "t: map \"M\": actions[0] (\"A\"): \"type\" must be Value, Button or PassThrough, not \"Toggle\""},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"name": "up", "path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true}]}]})",
         "t: map \"M\": bindings[0]: a composite part (\"up\") must follow its composite of the same action"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"name": "c", "path": "2DVector", "action": "A", "isComposite": true},
                          {"name": "forward", "path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true}]}]})",
         "t: map \"M\": bindings[1]: \"name\": \"forward\" is not a part of a 2DVector"},
        {R"({"maps": {}})", "t: needs a list \"maps\""},
        {R"({"maps": [)", "t: not valid JSON"},
    };
    for (auto& c : cases) {
        std::string error;
        // A faulty asset yields a null pointer together with the error, never a partly filled
        // asset.
        EXPECT_EQ(InputActionAsset::fromJson(c.json, "t", error), nullptr);
        EXPECT_EQ(error, c.expect);
    }
}
