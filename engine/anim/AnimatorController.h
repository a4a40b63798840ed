#pragma once
// A state machine as data (assets/animations/*.controller.json):
//
//   {"parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 0}],
//    "layers": [{"name": "Base", "entry": "Closed",
//      "states": [{"name": "Closed"},
//                 {"name": "Opening", "clip": "animations/DoorOpen.clip.json", "speed": 1, "loop": false}],
//      "transitions": [{"from": "Closed", "to": "Opening",
//                       "conditions": [{"param": "Open", "mode": "If"}],
//                       "hasExitTime": false, "exitTime": 1, "duration": 0.25, "offset": 0},
//                      {"from": "Any State", "to": "Closed", "conditions": [...]}]}]}
//
// A clip may also be written inline as an object. Condition modes: If / IfNot (bool or
// trigger), Greater / Less (float or int against the threshold), Equals / NotEqual (int).
// Durations are seconds; exit times are normalised (1 = the end of one pass).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int param = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;   // seconds of cross-fade
    float offset = 0;     // normalised start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // null: the state animates nothing (and lasts 1 s)
    float speed = 1;
    int loop = -1;  // -1: as the clip says; 0 / 1 override
    bool loops() const { return loop < 0 ? (clip && clip->loop) : loop == 1; }
    float length() const { return clip && clip->length > 1e-4f ? clip->length : 1.f; }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int entry = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones are tried first, then in order
    int findState(std::string_view name) const;
};

class AnimatorController final : public Asset {
    NL_CLASS(AnimatorController, Asset)
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int findParameter(std::string_view name) const;
    static std::shared_ptr<AnimatorController> parse(std::string_view json, const std::string& label, std::string& error);
};

}  // namespace engine
