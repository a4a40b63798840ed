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

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct InputBinding {
    std::string name, id, path, interactions, processors, groups, action;
    bool isComposite = false, isPartOfComposite = false;
};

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

// Called by the input system: re-reads every enabled action's controls.
void refreshInputActions(InputSystem& input);
// Cancels everything (tests, shutting down).
void disableAllInputActions();

}  // namespace engine
