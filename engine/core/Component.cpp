#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

NL_REGISTER(Component) {}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }
bool Component::compareTag(std::string_view tag) const { return object_->compareTag(tag); }

}  // namespace engine
