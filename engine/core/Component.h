#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

class SceneObject;
class Transform;
class World;

// Something attached to a scene object: its transform, a behaviour, an engine component.
class Component : public Object {
    NL_CLASS(Component, void)
public:
    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    bool compareTag(std::string_view tag) const;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
};

}  // namespace engine
