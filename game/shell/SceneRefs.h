#pragma once
// Showing and hiding referenced scene objects the way the shell and the endings need it:
// a reference that is not set (or whose object is gone) logs one error naming the
// behaviour and the field, and tells the caller to stop there.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace shell {

inline void missingReference(const engine::Behaviour& owner, std::string_view field) {
    engine::log::error(owner.classInfo().name + " on " + owner.sceneObject().path() + ": " + std::string(field) +
                       " is not set");
}

// False (after logging) when the reference is empty.
inline bool setActive(const engine::Ref<engine::SceneObject>& target, bool on, const engine::Behaviour& owner,
                      std::string_view field) {
    if (!target) {
        missingReference(owner, field);
        return false;
    }
    target->setActive(on);
    return true;
}

}  // namespace shell
