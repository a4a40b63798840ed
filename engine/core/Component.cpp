#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

NL_REGISTER(Component) {}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }
const std::vector<std::unique_ptr<Component>>& Component::componentsOf(const SceneObject& o) { return o.components(); }
SceneObject* Component::parentOf(const SceneObject& o) {
    Transform* p = o.transform().parent();
    return p ? &p->sceneObject() : nullptr;
}
const std::vector<Transform*>& Component::childrenOf(const SceneObject& o) { return o.transform().children(); }
SceneObject& Component::objectOf(const Transform& t) { return t.sceneObject(); }
bool Component::activeInHierarchy(const SceneObject& o) { return o.activeInHierarchy(); }
bool Component::compareTag(std::string_view tag) const { return object_->compareTag(tag); }

}  // namespace engine
