#pragma once
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "game/handling/Interactable.h"

// Something the hand-cursor player can carry: while held it has no gravity, is
// interpolated and moves on the holder's layer; dropped, each collider goes back to its
// own layer.
class Liftable : public Interactable {
    NL_CLASS(Liftable, Interactable)
public:
    std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> _defaultLayers;
    bool IsLift = false;
    engine::Vector3 LiftDirectionOffset;  // degrees, added to the hand's orientation
    engine::Ref<engine::Rigidbody> Body;

    void onCreate() override;
    virtual void PickUp(IObjectHolder* holder, int layer);
    virtual void Drop();

    // Null once the holder is gone.
    IObjectHolder* ObjectHolder() const;

protected:
    engine::Ref<engine::Behaviour> holder_;
};
