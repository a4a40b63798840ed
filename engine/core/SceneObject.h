#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class SceneObject final : public Object {
    NL_CLASS(SceneObject, void)
public:
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    // The scene it belongs to: 0 for objects kept across scene loads.
    int scene() const { return scene_; }
    // Full path of names from the root, "Root/Child/Leaf".
    std::string path() const;

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = objectCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = objectCast<T>(c.get())) out.push_back(t);
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> v;
        getComponents(v);
        return v;
    }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    Component* getComponent(const ClassInfo& cls) const;
    Component* getComponent(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a component; its creation and enable hooks run at once if the object is active.
    template <class T> T* addComponent() {
        auto* t = new T();
        attach(t);
        return t;
    }
    Component* addComponent(const ClassInfo& cls);

    // Calls the named operation on every behaviour of this object that has it.
    // Returns whether any had it.
    bool sendMessage(std::string_view op, const Arg& arg = {});

    // For the scene loader, while the tree is still detached (before any hook ran).
    void setActiveSelfDetached(bool on) {
        if (!live_) activeSelf_ = on;
    }
    void setSceneHandle(int handle) { scene_ = handle; }
    bool live() const { return live_; }

private:
    friend class World;
    friend class Component;
    SceneObject(World& w, std::string name);
    void attach(Component* c);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the object joins the world
    bool live_ = false;               // hooks may run (false while a scene is being built)
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (auto* t = c->sceneObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents(out);
    for (Transform* c : transform_->children()) c->sceneObject().getComponentsInChildren(out, includeInactive);
}
template <class T>
T* SceneObject::getComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->sceneObject().getComponent<T>()) return c;
    return nullptr;
}


}  // namespace engine
