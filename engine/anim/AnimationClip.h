#pragma once
// A clip as data (assets/animations/*.clip.json): curves on objects under the animated
// one, and events that call operations by name at given times.
//
//   {"length": 1.0, "loop": false,
//    "curves": [
//      {"path": "Hinge", "property": "rotation.y", "keys": [[0, 0], [1, 90]]},
//      {"path": "", "property": "active", "keys": [[0, 1], [0.5, 0]]},
//      {"path": "Lamp", "property": "Light.intensity", "keys": [{"t": 0, "v": 0, "in": 0, "out": 2}]},
//      {"path": "Panel", "property": "CanvasGroup.alpha", "interpolation": "smooth", "keys": [[0, 0], [0.5, 1]]}],
//    "events": [{"time": 0.5, "op": "DoorOpened", "arg": "east"}]}
//
// Properties: position.x|y|z, rotation.x|y|z (local Euler degrees), scale.x|y|z of the
// transform (local), "active" (the object's own flag, > 0.5 is on), and "Class.field" or
// "Class.field.x|y|z|w|r|g|b|a" for any reflected float, int, bool, colour or vector field
// of a component on that object ("Class.enabled" switches a behaviour). Keys are [time,
// value] or {"t", "v", "in", "out"}; "interpolation" is "linear" (default), "smooth" or
// "constant" (steps). Active flags, enabled flags and bools hold each key's value
// until the next key; ints follow the curve, rounded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Asset.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

enum class ClipProperty { Position, Rotation, Scale, Active, Field, Enabled };

struct ClipCurve {
    std::string path;       // under the animated object, "A/B"; empty: the object itself
    std::string property;   // as written
    ClipProperty kind = ClipProperty::Field;
    std::string component;  // Field / Enabled: the class name
    std::string field;      // Field: the field name
    int sub = -1;           // vector/colour component 0..3, -1 for a scalar field
    bool stepped = false;
    AnimationCurve curve;
};

struct ClipEvent {
    float time = 0;
    std::string op;
    Arg arg;
};

class AnimationClip final : public Asset {
    NL_CLASS(AnimationClip, Asset)
public:
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // sorted by time

    // Parses a clip from JSON text; null with `error` naming the file and the field.
    static std::shared_ptr<AnimationClip> parse(std::string_view json, const std::string& label, std::string& error);
};

namespace anim::detail {
// For the controller's parser, which allows clips written inline (json is an nlohmann::json).
std::shared_ptr<AnimationClip> parseClipValue(const void* json, const std::string& label, std::string& error);
}  // namespace anim::detail

}  // namespace engine
