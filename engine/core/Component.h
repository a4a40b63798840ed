#pragma once
#include <cstddef>
#include <memory>
#include <new>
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
    // Components come from pools by size, apart from the objects that hold them: the
    // frame step walks behaviours in scene order, and packed they stay in cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t size, std::align_val_t a) { ::operator delete(p, size, a); }

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    // Look-ups on this component's object; defined here so that including a behaviour's
    // header is enough to use them.
    template <class T> T* getComponent() const { return find<T>(object_); }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        return findInChildren<T>(object_, includeInactive);
    }
    template <class T> T* getComponentInParent() const {
        for (SceneObject* o = object_; o; o = parentOf(*o))
            if (T* t = find<T>(o)) return t;
        return nullptr;
    }
    bool compareTag(std::string_view tag) const;

private:
    static const std::vector<std::unique_ptr<Component>>& componentsOf(const SceneObject& o);
    static SceneObject* parentOf(const SceneObject& o);
    static const std::vector<Transform*>& childrenOf(const SceneObject& o);
    static SceneObject& objectOf(const Transform& t);
    static bool activeInHierarchy(const SceneObject& o);
    template <class T> static T* find(const SceneObject* o) {
        for (auto& c : componentsOf(*o))
            if (auto* t = objectCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> static T* findInChildren(const SceneObject* o, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy(*o)) return nullptr;
        if (T* t = find<T>(o)) return t;
        for (Transform* c : childrenOf(*o))
            if (T* t = findInChildren<T>(&objectOf(*c), includeInactive)) return t;
        return nullptr;
    }

    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
};

}  // namespace engine
