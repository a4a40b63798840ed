#pragma once
// What a contact notification carries, seen from the behaviour that receives it.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point;              // world, between the two surfaces
    Vector3 normal;             // unit, from the other collider towards this one
    float separation = 0;       // metres; negative while the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // its body, if any
    Transform* transform = nullptr;      // its body's transform if it has one, else its own
    SceneObject* sceneObject = nullptr;  // the object of `transform`
    std::vector<ContactPoint> contacts;  // empty in exit notifications
    // Velocity of the other body minus this one's, taken before the step that made the
    // contact (so an impact reads as the speed it hit with).
    Vector3 relativeVelocity;
};

}  // namespace engine
