#pragma once
// Input actions: named actions grouped in maps, bound to device controls by path, loaded
// from *.inputactions.json:
//
//   {"name": "PlayerActions",
//    "maps": [{"name": "GameControls", "actions": [
//                 {"name": "Jumping", "type": "Value", "expectedControlType": "Axis"}, ...],
//              "bindings": [
//                 {"path": "<Keyboard>/space", "groups": "Keyboard", "action": "Jumping"},
//                 {"name": "Movement", "path": "2DVector", "isComposite": true, "action": "Movement"},
//                 {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "action": "Movement",
//                  "isPartOfComposite": true}, ...]}],
//    "controlSchemes": [{"name": "Keyboard", "bindingGroup": "Keyboard", "devices": []}]}
//
// Control paths: <Keyboard>/<key> (space, leftCtrl, w, digit1, escape...), <Mouse>/leftButton
// rightButton middleButton scroll scroll/x scroll/y delta position, <Gamepad>/buttonSouth
// buttonEast buttonWest buttonNorth leftShoulder rightShoulder leftTrigger rightTrigger
// leftStickPress rightStickPress start select dpad dpad/up.. leftStick leftStick/up|down|left|right|x|y
// rightStick..., <Touchscreen>/primaryTouch/delta /position /press, <Pointer>/position delta press.
// Sticks and composites have y up; screen positions and deltas are pixels with y down.
// Composites: "1DAxis" (negative, positive) and "2DVector" (up, down, left, right;
// "2DVector(mode=0)" analog, 1 digital normalised (the default), 2 digital).
//
// Values are refreshed at the start of each frame by the input system, event by event, so
// callbacks arrive in the order things happened: a press and a release fed before the
// same frame raise started, performed and canceled in that frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Delegate.h"
#include "engine/math/Vector.h"

namespace engine {

class InputAction;
class InputActionMap;
class InputActionAsset;
class InputSystem;
struct InputEvent;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct InputBinding {
    std::string name, id, path, interactions, processors, groups, action;
    bool isComposite = false, isPartOfComposite = false;
    // A player's rebinding: read in place of `path`, which stays as shipped. Empty: none.
    std::string overridePath;
    const std::string& effectivePath() const { return overridePath.empty() ? path : overridePath; }
};

// The devices a player's rebinding listens to: keys and mouse buttons, or a gamepad.
enum class InputDeviceKind { KeyboardMouse, Gamepad, Other };
InputDeviceKind deviceKindOf(std::string_view path);
// Whether a control path names a control we have ("<Keyboard>/space"; not a composite).
bool isControlPath(std::string_view path);
// For the player: "Space", "Left mouse", "A / south", "Right trigger".
std::string controlDisplayName(std::string_view path);

struct InputControlScheme {
    std::string name, bindingGroup;
    std::vector<std::string> devices;  // device paths ("<Keyboard>"); empty: any
};

// What a callback receives.
class InputActionContext {
public:
    InputAction& action() const { return *action_; }
    InputActionPhase phase() const { return phase_; }
    bool started() const { return phase_ == InputActionPhase::Started; }
    bool performed() const { return phase_ == InputActionPhase::Performed; }
    bool canceled() const { return phase_ == InputActionPhase::Canceled; }
    template <class T> T readValue() const;
    double time() const { return time_; }
    // The path of the binding that drove the action ("<Keyboard>/space"); empty on disable.
    const std::string& control() const { return *control_; }

private:
    friend class InputAction;
    InputAction* action_ = nullptr;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    Vector2 value_;
    bool vector_ = false;
    double time_ = 0;
    const std::string* control_ = nullptr;
};

class InputAction {
public:
    using Callback = Delegate<const InputActionContext&>;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    InputActionMap& actionMap() const { return *map_; }
    // Indexes into the map's bindings.
    const std::vector<int>& bindingIndexes() const { return bindings_; }

    // The current value: a button's actuation 0..1, an axis, or a 2D vector. Reading a
    // vector as a float gives its length.
    template <class T> T readValue() const;
    float magnitude() const { return magnitude_; }
    InputActionPhase phase() const { return phase_; }
    bool enabled() const { return enabled_; }
    // Actuated at or past the press point (0.5).
    bool isPressed() const { return pressed_; }
    bool wasPressedThisFrame() const;
    bool wasReleasedThisFrame() const;
    // Performed in this frame.
    bool triggered() const;

    void enable();
    void disable();

    Callback started, performed, canceled;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend struct InputActionRuntime;
    void evaluate(std::uint64_t frame, double time);
    void fire(Callback& cb, InputActionPhase phase, double time);
    void resetState();

    InputActionMap* map_ = nullptr;
    std::string name_, id_, expectedControlType_;
    InputActionType type_ = InputActionType::Value;
    bool initialStateCheck_ = false;
    std::vector<int> bindings_;
    bool enabled_ = false;
    bool freshlyEnabled_ = false;
    bool waitForRelease_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_;
    bool vector_ = false;
    float magnitude_ = 0;
    bool pressed_ = false;
    std::uint64_t pressedFrame_ = ~0ull, releasedFrame_ = ~0ull, performedFrame_ = ~0ull;
    std::string control_;
};

class InputActionMap {
public:
    ~InputActionMap();
    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset& asset() const { return *asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    void enable();
    void disable();
    bool enabled() const;

    // Null when missing.
    InputAction* findAction(std::string_view name) const;
    // Throws std::runtime_error naming the map and the action when missing.
    InputAction& action(std::string_view name) const;

    // The binding reads `path` from now on. False with `error` (the binding is left as it
    // was) when the index is out of range, names a composite, or the path no control.
    bool applyBindingOverride(int binding, std::string_view path, std::string& error);
    void removeBindingOverride(int binding);
    // The first binding of `action` for a scheme: in `group` (or in no group) with a
    // control of `kind`; `part` picks a composite's part ("up"), empty a plain binding.
    // -1 when there is none.
    int findBinding(const InputAction& action, std::string_view group, InputDeviceKind kind,
                    std::string_view part = {}) const;
    // The action that owns a binding.
    InputAction* actionOfBinding(int binding) const;

private:
    friend class InputActionAsset;
    friend class InputAction;
    friend struct InputActionRuntime;
    InputActionAsset* asset_ = nullptr;
    std::string name_, id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    struct Compiled;
    std::shared_ptr<Compiled> compiled_;  // resolved controls, one per binding
    bool registered_ = false;
};

class InputActionAsset : public Asset {
    NL_CLASS(InputActionAsset, Asset)
public:
    InputActionAsset();
    ~InputActionAsset() override;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }

    void enable();
    void disable();
    bool enabled() const;  // any map enabled

    InputActionMap* findActionMap(std::string_view name) const;
    // Throws std::runtime_error naming the asset and the map when missing.
    InputActionMap& actionMap(std::string_view name) const;
    // "Map/Action" or an action name searched in every map; null when missing.
    InputAction* findAction(std::string_view nameOrPath) const;
    // -1 when missing.
    int findControlSchemeIndex(std::string_view name) const;

    // Only bindings of this group take part (empty: all). Composite parts are masked
    // one by one.
    std::string bindingMask;
    // Device paths that may drive the actions ("<Keyboard>", "<Gamepad>"); empty: any.
    std::vector<std::string> devices;

    // Every map's bindings back to their shipped paths.
    void removeAllBindingOverrides();
    bool hasBindingOverrides() const;
    // [{"action": "GameControls/Jumping", "id": "<binding id>", "path": "<Keyboard>/k"}];
    // a binding without an id is named by "index" (its place in the map).
    std::string saveBindingOverridesAsJson() const;
    // Applies the overrides it can. Each entry it cannot (unknown action, binding or
    // control) logs one line naming `label` and the entry; that binding keeps its
    // shipped path. Returns the number applied.
    int loadBindingOverridesFromJson(std::string_view text, std::string_view label);

    // A fresh asset (its own action state) from text or from a file under assets/.
    // Null with `error` naming the label, the map, the binding and the field on a problem.
    static std::shared_ptr<InputActionAsset> fromJson(std::string_view text, std::string_view label, std::string& error);
    static std::shared_ptr<InputActionAsset> loadNew(std::string_view path, std::string& error);
    // Loads every assets/input/*.inputactions.json; one line per file that does not load.
    // The runner stops start-up on any (a player must never be left without controls).
    static std::vector<std::string> checkShipped();

private:
    static std::shared_ptr<InputActionAsset> fromJsonDoc(const nlohmann::json& doc, const std::string& file,
                                                         std::string& error);
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
};

template <> float InputAction::readValue<float>() const;
template <> Vector2 InputAction::readValue<Vector2>() const;
template <> bool InputAction::readValue<bool>() const;
template <> float InputActionContext::readValue<float>() const;
template <> Vector2 InputActionContext::readValue<Vector2>() const;
template <> bool InputActionContext::readValue<bool>() const;

// ------------------------------------------------------------------ a player's rebinding

struct InputRebindResult {
    enum class Outcome {
        Bound,     // the binding reads the new control
        Swapped,   // ... and `other`, which had it in the same scheme, took the old one
        Unchanged, // the binding had that control already
        Reserved,  // another scheme's binding (the on-screen buttons) holds it; nothing changed
        Canceled,  // Escape, or the operation was stopped
        Invalid    // no such binding, or a control the binding cannot take
    };
    Outcome outcome = Outcome::Invalid;
    int binding = -1;
    std::string path;              // the control pressed
    InputAction* other = nullptr;  // Swapped, Reserved: the action that had the control
    int otherBinding = -1;         // ... and its binding, in other->actionMap()
};

// Binds `path` to a binding. Another binding of the same scheme (a shared group, or no
// group) in any map of the asset that reads that control takes this binding's old one, so
// no control ever drives two actions of a scheme and none is lost. A path equal to the
// shipped one drops the override rather than storing it.
InputRebindResult rebindWithSwap(InputActionMap& map, int binding, std::string_view path);

// Listens for the next control a player presses and binds it with rebindWithSwap: a key
// or mouse button for a keyboard/mouse binding, a gamepad button or trigger for a gamepad
// one. Escape cancels. While it listens, and until the pressed control is let go, the
// asset's actions are off, so the press neither acts in the game nor leaks into it after.
class InputRebindOperation {
public:
    using Done = std::function<void(const InputRebindResult&)>;
    InputRebindOperation() = default;
    ~InputRebindOperation();
    InputRebindOperation(const InputRebindOperation&) = delete;
    InputRebindOperation& operator=(const InputRebindOperation&) = delete;

    // False (and `done` not called) when there is no input system or no such binding. A
    // listen already running is canceled first.
    bool start(InputActionMap& map, int binding, Done done);
    void cancel();
    bool listening() const { return listening_; }
    // Still holding the asset's actions off (listening, or waiting for the release).
    bool holding() const { return sys_ != nullptr; }

private:
    void seen(const InputEvent& e);
    void frame();
    void finish(InputRebindResult r);
    void release();
    InputSystem* sys_ = nullptr;
    std::shared_ptr<int> alive_;
    InputActionMap* map_ = nullptr;
    int binding_ = -1;
    InputDeviceKind kind_ = InputDeviceKind::Other;
    bool listening_ = false;
    bool assetWasEnabled_ = false;
    std::string pressed_;  // the control to be let go before the actions come back
    Done done_;
};

// The player's overrides in the preference store: one key, "InputBindingOverrides",
// holding {"<asset name>": <saveBindingOverridesAsJson>}.
inline constexpr const char* kBindingOverridesKey = "InputBindingOverrides";
// Applies the stored overrides for this asset (bad entries are logged and skipped).
int loadStoredBindingOverrides(InputActionAsset& asset);
// Writes this asset's overrides (none: its entry goes) and saves the store.
void storeBindingOverrides(const InputActionAsset& asset);

// For the named buttons that follow an action ("Fire1" follows "GameControls/Firing"):
// the control a player chose in place of one of the action's shipped controls, in the
// live actions (those enabled in this run); empty when it is not rebound.
std::string reboundControl(std::string_view action, std::string_view shippedPath);
// Changes whenever a binding override or the set of live actions changes.
std::uint64_t bindingOverridesVersion();
// The key or mouse button that works `action` ("GameControls/Interacting", or a composite's
// part: "GameControls/Movement/up") in the live actions, as the player bound it ("E");
// empty when no live action has one.
std::string keyboardControlName(std::string_view action);

// Called by the input system: re-reads every enabled action's controls.
void refreshInputActions(InputSystem& input);
// Cancels everything (tests, shutting down).
void disableAllInputActions();

}  // namespace engine
