#pragma once
// Plays an animator controller on its object: parameters, layers of states, transitions,
// clips sampled onto the objects under it, and animation events. Stepped once per frame
// by the AnimationSystem on scaled time (a time scale of 0 freezes it). Each frame a layer
// moves its states on, fires the events passed, then takes at most one transition (any-
// state ones first); a cross-fade runs to its end before the next transition is tried.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

struct FieldInfo;

class Animator final : public Behaviour {
    NL_CLASS(Animator, Behaviour)
public:
    enum class UpdateMode { Normal, UnscaledTime };

    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    // Keeps the current states, their times and the parameters while disabled; otherwise
    // enabling again starts over from the entry states with default parameters.
    bool keepStateOnDisable = false;
    bool applyRootMotion = false;  // accepted for scene data; clips move transforms directly
    UpdateMode updateMode = UpdateMode::Normal;

    // Parameters by name. Bools and triggers are interchangeable, as are floats and ints.
    // An unknown name logs one warning per animator and name.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);  // stays set until a transition uses it
    void resetTrigger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // Jumps to a state at once (no cross-fade), at a normalised time.
    void play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    // The state playing (the one being left, during a transition); "" without a controller.
    const std::string& currentStateName(int layer = 0) const;
    const std::string& nextStateName(int layer = 0) const;  // "" outside transitions
    bool isInState(std::string_view name, int layer = 0) const;
    // Passes through the current state: 0.5 is half way through the first pass.
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;

    // Advances by `dt` seconds of animation time; the AnimationSystem calls it every frame.
    void update(float dt);
    // Resolves the clips' object paths again (after objects under it were added or moved).
    void rebind();

    // For scene bindings (editor-bound events, animation events of other clips).
    void SetTrigger(std::string name) { setTrigger(name); }
    void ResetTrigger(std::string name) { resetTrigger(name); }
    void Play(std::string state) { play(state); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct StateRun {
        int state = -1;
        float time = 0;       // seconds into the state (times the state's speed)
        // Events and exit times up to here are done: `time` plus a little slack, so a pass
        // that ends a rounding error short of the clip's end still counts as ended, and
        // its end-of-clip events fire on the step an exit-time transition leaves.
        float reached = 0;
        bool fresh = true;    // events at its start time have not fired yet
    };
    struct LayerRun {
        StateRun cur, next;
        bool inTransition = false;
        float transitionTime = 0, transitionDuration = 0;
        float weight = 1;
    };
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Slot {
        Ref<Object> target;
        ClipProperty kind{};
        const FieldInfo* field = nullptr;
        int sub = -1;
        bool stepped = false;
        int group = -1;  // transform channels: index into groups_
    };
    struct Group {
        Ref<Transform> transform;
        ClipProperty kind{};
        int slot[3] = {-1, -1, -1};
        Vector3 base{};  // rotation: the Euler angles the clip does not animate
    };
    struct ClipBinding {
        std::vector<int> slots;  // per curve; -1 when its target is missing
    };

    bool ensureSetup();
    void setup();
    int param(std::string_view name, const char* what) const;
    const AnimatorLayer* layerData(int layer) const;
    void advance(int layer, StateRun& run, float dt);
    bool tryTransitions(int layer, float lo, bool entered);
    void enter(StateRun& run, int layer, int state, float normalizedTime);
    bool conditionsHold(const AnimatorTransition& t) const;
    const ClipBinding& bind(const AnimationClip& clip);
    int slotFor(const ClipCurve& c, Object* target, SceneObject& obj);
    void sample(int layer, const StateRun& run, float weight);
    void apply();

    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    const AnimatorController* setupFor_ = nullptr;
    bool needsSetup_ = true;
    unsigned generation_ = 0;  // changes whenever a state is entered from outside update
    mutable std::vector<std::string> warned_;
    std::unordered_map<const AnimationClip*, ClipBinding> bindings_;
    std::map<std::tuple<Object*, int, const FieldInfo*, int>, int> slotIndex_;
    std::vector<Slot> slots_;
    std::vector<Group> groups_;
    // Per-frame mixing scratch.
    std::vector<float> value_, best_, layerValue_, layerWeight_, layerBest_;
    std::vector<char> touched_, layerTouched_;
    std::vector<int> touchedList_, layerTouchedList_;
    bool registered_ = false;
    friend class AnimationSystem;
};

}  // namespace engine
