#pragma once
// A stored scene object tree copied into the scene on demand.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;
class Transform;

class Template final : public Asset {
    NL_CLASS(Template, Asset)
public:
    Template();
    ~Template() override;
    // The parsed tree; opaque outside the scene loader.
    struct Data;
    std::shared_ptr<const Data> data;
};

// Copies a template into the active scene. Its transform is set before any hook runs.
SceneObject* instantiate(const Template& t, Transform* parent = nullptr);
SceneObject* instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
// A built-in resource by name ("Hitmarker" reads assets/templates/Hitmarker.json).
std::shared_ptr<Template> loadTemplate(std::string_view name);
// Reads and captures a built-in template ahead of its first copy (under a loading bar), so
// that copy reads no data. Quietly: a missing or broken one is reported by the copy.
void precaptureTemplate(std::string_view name);
// Copies a live object tree; references inside the tree point at the copies, references
// outside it stay as they are.
SceneObject* instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

}  // namespace engine
