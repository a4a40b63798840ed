#pragma once
// Collision shapes. A collider belongs to the nearest enabled Rigidbody on its object or
// an ancestor; without one it is static. Sizes are in the object's local space and follow
// its scale; `center` is a local offset.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace engine {

class Rigidbody;

namespace physics::detail {
// A collider's shape as plain data; the physics world rebuilds a shape when it changes.
struct ShapeDesc {
    enum class Kind : std::uint8_t { None, Box, Sphere, Capsule, Mesh, Controller };
    Kind kind = Kind::None;
    Vector3 size;            // box
    float radius = 0;        // sphere, capsule, controller
    float height = 0;        // capsule, controller: total, caps included
    int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    bool convex = false;
    bool operator==(const ShapeDesc&) const = default;
};
struct ColliderRec;
}  // namespace physics::detail

class Collider : public Behaviour {
    NL_CLASS(Collider, Behaviour)
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;
    // Surface response; a negative value takes the project default. Pairs use the average.
    float friction = -1;
    float bounciness = -1;

    // World-space box around the collider.
    Bounds bounds() const;
    // The point of the collider nearest to `point`; `point` itself when inside
    // (non-convex meshes: the nearest point of the surface).
    Vector3 closestPoint(const Vector3& point) const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics world.
    virtual void describe(physics::detail::ShapeDesc& out) const = 0;
    std::uint64_t physicsId() const { return id_; }
    physics::detail::ColliderRec* rec = nullptr;

protected:
    // Local pose of the shape's centre and the object's scale, in world terms.
    void worldFrame(Vector3& centerWorld, Quaternion& rotation, Vector3& scale) const;

private:
    std::uint64_t id_;
};

class BoxCollider : public Collider {
    NL_CLASS(BoxCollider, Collider)
public:
    Vector3 size{1, 1, 1};
    void describe(physics::detail::ShapeDesc& out) const override;
};

class SphereCollider : public Collider {
    NL_CLASS(SphereCollider, Collider)
public:
    float radius = 0.5f;
    void describe(physics::detail::ShapeDesc& out) const override;
};

class CapsuleCollider : public Collider {
    NL_CLASS(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.f;   // total, both caps included
    int direction = 1;    // 0 x, 1 y, 2 z
    void describe(physics::detail::ShapeDesc& out) const override;
};

// Triangle mesh: without a body as is (two-sided triangles); on a body, or with `convex`,
// as the convex hull of its vertices. The mesh comes from `mesh` (an OBJ asset) or, when that is unset, from `primitive`
// ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad").
class MeshCollider : public Collider {
    NL_CLASS(MeshCollider, Collider)
public:
    std::shared_ptr<Mesh> mesh;
    std::string primitive;
    bool convex = false;
    void describe(physics::detail::ShapeDesc& out) const override;
    // The mesh in use, or null (logged once) when neither source gives triangles.
    const Mesh* resolvedMesh() const;

private:
    mutable std::shared_ptr<const Mesh> resolved_;
    mutable std::string resolvedFrom_;
    mutable bool warned_ = false;
};

}  // namespace engine
