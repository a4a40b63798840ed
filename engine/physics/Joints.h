#pragma once
// Joints between the Rigidbody on this object and `connectedBody` (or the world when that
// is unset). A joint is built at the next physics step from the poses of that moment and
// rebuilt when its connected body changes; disabling or destroying it frees the bodies at
// once. Bodies joined by a joint do not collide with each other unless `enableCollision`.
#include "engine/core/Behaviour.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace engine {

class Rigidbody;

namespace physics::detail {
struct JointRec;
}

class Joint : public Behaviour {
    NL_CLASS(Joint, Behaviour)
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;           // in this body's local space
    Vector3 connectedAnchor;  // in the connected body's local space, or world space without one
    // Set connectedAnchor when the joint is built so the anchors start where they are.
    bool autoConfigureConnectedAnchor = true;
    // Newtons / newton-metres past which the joint breaks: it is destroyed and its object
    // gets the message "OnJointBreak" with the force.
    float breakForce = mathf::Infinity;
    float breakTorque = mathf::Infinity;
    bool enableCollision = false;

    // The body this joint is on (the Rigidbody of its object).
    Rigidbody* body() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    physics::detail::JointRec* rec = nullptr;
};

// Holds the two bodies in the relative pose they had when it was built.
class FixedJoint : public Joint {
    NL_CLASS(FixedJoint, Joint)
};

// Keeps the distance between the anchors within [minDistance, maxDistance]: beyond it a
// spring (N/m) with a damper (N s/m) pulls or pushes them back.
class SpringJoint : public Joint {
    NL_CLASS(SpringJoint, Joint)
public:
    float spring = 10;
    float damper = 0.2f;
    float minDistance = 0;
    float maxDistance = 0;
    float tolerance = 0.025f;  // read from scene data; the spring acts as soon as the range is left
};

}  // namespace engine
