/*
 * Implements an object that owns its components and reports changes to its world. A Transform is
 * created with the object and supplies the parent links used to build paths. Components added
 * later pass through attach, which sets their owner before the world hears of them. Messages go by
 * operation name to the behaviours among the components.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

NL_REGISTER(SceneObject) {
    c.op("SetActive", &SceneObject::setActive);
}

// The transform goes into the component list first, and that list owns it; `transform_` is only a
// shortcut to it.
SceneObject::SceneObject(World& w, std::string name) : world_(&w), name_(std::move(name)) {
    transform_ = new Transform();
    transform_->object_ = this;
    components_.emplace_back(transform_);
}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int l) {
    // Values outside 0 to 31 are ignored and the old layer stays.
    if (l >= 0 && l < 32) layer_ = l;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_->activeChanged(*this);
}

std::string SceneObject::path() const {
    std::string p = name_;
    // Walks upward and prepends each name: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->sceneObject().name() + "/" + p;
    return p;
}

Component* SceneObject::getComponent(const ClassInfo& cls) const {
    for (auto& c : components_)
        if (c->classInfo().isA(cls)) return c.get();
    return nullptr;
}

Component* SceneObject::getComponent(std::string_view className) const {
    const ClassInfo* cls = reflection::find(className);
    return cls ? getComponent(*cls) : nullptr;
}

Component* SceneObject::addComponent(const ClassInfo& cls) {
    if (!cls.create) {
        log::error("cannot add " + cls.name + " to " + path() + ": not a component that can be created");
        return nullptr;
    }
    Component* c = cls.create();
    attach(c);
    return c;
}

void SceneObject::attach(Component* c) {
    c->object_ = this;
    components_.emplace_back(c);
    world_->attachComponent(*this, c);
}

bool SceneObject::sendMessage(std::string_view op, const Arg& arg) {
    bool any = false;
    // Index loop: a receiver may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The size is read again each pass, so a component appended by a receiver gets the message
        // too.
        Component* c = components_[i].get();
        if (!objectCast<Behaviour>(c) || c->destroyRequested()) continue;
        if (!c->classInfo().findOp(op)) continue;
        any = true;
        reflection::callOp(*c, op, arg);
    }
    return any;
}

}  // namespace engine
