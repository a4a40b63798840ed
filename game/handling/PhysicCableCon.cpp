/*
 * Adds sockets and walls to the carrying done by Liftable. While the plug is held, onPhysicsStep
 * remembers the last position clear of walls. Drop then tries the socket the holder looks at, next
 * a place in front of it, and last that remembered position, before the base class lets go.
 */
#include "game/handling/PhysicCableCon.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/handling/Connector.h"

using namespace engine;

NL_REGISTER(PhysicCableCon) {}

void PhysicCableCon::onCreate() {
    Liftable::onCreate();
    _connector = Ref<Connector>(sceneObject().getComponent<Connector>());
}

// A little less than the smallest half extent, so a plug merely lying against a wall does not
// count as inside it: extents of 0.05, 0.03 and 0.1 give 0.024 m.
float PhysicCableCon::radius() const {
    if (auto* c = sceneObject().getComponent<Collider>()) {
        Vector3 e = c->bounds().extents;
        return std::max(0.01f, 0.8f * std::min({e.x, e.y, e.z}));
    }
    return 0.02f;
}

bool PhysicCableCon::insideWall(const Vector3& at) const {
    // Walls and floors: what has no body of its own, or a kinematic one (sockets excepted:
    // a plug sits in them).
    int mask = physics::DefaultRaycastLayers & ~(1 << sceneObject().layer());
    // Without such a layer the index is negative and must not be used for a shift.
    if (int player = LayerMask::nameToLayer("Player"); player >= 0) mask &= ~(1 << player);
    for (Collider* c : physics::overlapSphere(at, radius(), mask, QueryTriggers::Ignore)) {
        if (&c->sceneObject() == &sceneObject()) continue;
        Rigidbody* b = c->attachedRigidbody();
        if (b && !b->isKinematic) continue;
        if (c->sceneObject().getComponent<Connector>()) continue;
        return true;
    }
    return false;
}

void PhysicCableCon::onPhysicsStep() {
    if (!IsLift || !Body) return;
    Vector3 p = Body->position();
    if (!insideWall(p)) lastClear_ = p, hasClear_ = true;
}

void PhysicCableCon::PickUp(IObjectHolder* holder, int layer) {
    Liftable::PickUp(holder, layer);
    // A position remembered from an earlier carry may be far away, so it must not serve this one.
    hasClear_ = false;
    if (_connector && _connector->IsConnected()) _connector->Disconnect(nullptr);
}

// The holder has to be asked first, because Liftable::Drop forgets it.
void PhysicCableCon::Drop() {
    IObjectHolder* holder = ObjectHolder();
    Interactable* looked = holder ? holder->SelectedObject() : nullptr;
    Connector* socket = looked ? looked->sceneObject().getComponent<Connector>() : nullptr;
    bool placed = false;
    if (socket && _connector && socket != _connector.get()) {
        if (_connector->CanConnect(socket)) {
            socket->Connect(_connector.get());
            // Asks for the result instead of assuming that Connect succeeded.
            placed = _connector->IsConnected();
        } else if (!socket->IsConnected()) {
            // In front of the socket, 0.2 m out along its right axis.
            // The plug's own contact offset is taken in its new orientation, so it is the
            // contact point that ends up 0.2 m out.
            Quaternion rot = socket->ConnectionRotation() * _connector->RotationOffset();
            Quaternion was = transform().rotation();
            // Turned only for the measurement and then turned back, since the place may yet be
            // refused. If the contact point lies 0.05 m from the plug's origin along the socket's
            // out axis, the origin goes 0.15 m out.
            transform().setRotation(rot);
            Vector3 pos = socket->ConnectionPosition() + socket->ConnectedOutOffset() * 0.2f -
                          (_connector->ConnectionPosition() - transform().position());
            transform().setRotation(was);
            if (insideWall(pos)) {
                log::warning(sceneObject().path() + ": the place in front of " + socket->sceneObject().path() +
                             " is inside a wall; the plug is dropped where it is");
            } else {
                transform().setPositionAndRotation(pos, rot);
                if (Body) {
                    Body->setPosition(pos);
                    Body->setRotation(rot);
                    Body->setVelocity({});
                    Body->setAngularVelocity({});
                }
                placed = true;
            }
        }
    }
    if (!placed && Body && insideWall(Body->position())) {
        // Let go inside a wall, it would be pushed out on whichever side is nearer.
        Vector3 back = hasClear_ ? lastClear_ : Body->position();
        log::warning(sceneObject().path() + ": plug dropped inside a wall; put back where it was clear");
        transform().setPosition(back);
        Body->setPosition(back);
        Body->setVelocity({});
    }
    Liftable::Drop();
}
