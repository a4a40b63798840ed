#pragma once
#include "engine/math/Vector.h"
#include "game/handling/Liftable.h"

class Connector;

// A cable's plug: carried like any liftable; picked up it comes out of its socket, dropped
// while looking at a socket it goes in (or lands in front of it when they do not fit).
class PhysicCableCon : public Liftable {
    NL_CLASS(PhysicCableCon, Liftable)
public:
    engine::Ref<Connector> _connector;

    void onCreate() override;
    void onPhysicsStep() override;
    void PickUp(IObjectHolder* holder, int layer) override;
    void Drop() override;

private:
    bool insideWall(const engine::Vector3& at) const;
    float radius() const;
    // Where the plug last was clear of the walls, while carried: a plug let go inside a
    // wall goes back there.
    engine::Vector3 lastClear_;
    bool hasClear_ = false;
};
