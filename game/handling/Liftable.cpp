/*
 * Carries an object by changing its state rather than moving it: PickUp notes the holder, saves
 * the layers of the collider objects and turns gravity off, and Drop reverses this. IsLift makes
 * the two take turns.
 */
#include "game/handling/Liftable.h"

#include "engine/physics/Collider.h"

using namespace engine;

NL_REGISTER(Liftable) {
    c.field("IsLift", &Liftable::IsLift)
        .field("LiftDirectionOffset", &Liftable::LiftDirectionOffset)
        .field("Body", &Liftable::Body)
        .op("Drop", &Liftable::Drop);
}

void Liftable::onCreate() {
    Deselect();
    Body = sceneObject().getComponent<Rigidbody>();
}

IObjectHolder* Liftable::ObjectHolder() const { return dynamic_cast<IObjectHolder*>(holder_.get()); }

void Liftable::PickUp(IObjectHolder* holder, int layer) {
    // A second pick-up while held would save the holder's layer as the default, and Drop could not
    // bring back the real ones.
    if (IsLift) return;
    holder_ = Ref<Behaviour>(dynamic_cast<Behaviour*>(holder));
    _defaultLayers.clear();
    std::vector<Collider*> colliders;
    sceneObject().getComponentsInChildren(colliders);
    for (Collider* c : colliders) {
        SceneObject& o = c->sceneObject();
        bool seen = false;
        for (auto& [obj, l] : _defaultLayers) seen = seen || obj.get() == &o;
        if (!seen) _defaultLayers.emplace_back(Ref<SceneObject>(&o), o.layer());
    }
    if (Body) {
        Body->useGravity = false;
        Body->interpolate = true;
    }
    for (auto& [obj, l] : _defaultLayers)
        if (obj) obj->setLayer(layer);
    IsLift = true;
}

void Liftable::Drop() {
    if (!IsLift) return;
    holder_ = {};
    if (Body) {
        Body->useGravity = true;
        Body->interpolate = false;
        // A body that came to rest in the hand could otherwise stay asleep and hang in the air.
        Body->wakeUp();
    }
    for (auto& [obj, l] : _defaultLayers)
        if (obj) obj->setLayer(l);
    IsLift = false;
}
