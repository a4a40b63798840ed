// Colliders: registration with the physics world, and what shape each one describes.
#include <atomic>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

using namespace physics::detail;

NL_REGISTER(Collider) {
    c.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
}
NL_REGISTER(BoxCollider) { c.field("size", &BoxCollider::size); }
NL_REGISTER(SphereCollider) { c.field("radius", &SphereCollider::radius); }
NL_REGISTER(CapsuleCollider) {
    c.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
NL_REGISTER(MeshCollider) {
    c.field("mesh", &MeshCollider::mesh).field("primitive", &MeshCollider::primitive).field("convex", &MeshCollider::convex);
}

namespace {
// Ids in creation order: pairs and overlaps are reported in this order, run after run.
std::atomic<std::uint64_t> g_nextColliderId{1};
}  // namespace

// The post-increment hands out 1 first, and the atomic counter keeps ids unique even if colliders
// are created on several threads.
Collider::Collider() : id_(g_nextColliderId++) {}

Collider::~Collider() {
    // Normally gone with the disable hook; this only guards a collider freed without it.
    if (rec) rec->collider = nullptr;
}

void Collider::onEnable() { PhysicsSystem::of(world()).impl().addCollider(*this); }

void Collider::onDisable() {
    if (auto* s = PhysicsSystem::find(world())) s->impl().removeCollider(*this);
}

// Goes further than onDisable by also forgetting the id, which a collider that is merely disabled
// keeps for when it is enabled again.
void Collider::onDestroy() {
    if (auto* s = PhysicsSystem::find(world())) {
        s->impl().removeCollider(*this);
        s->impl().forgetCollider(id_);
    }
}

// Searches this object first, then each parent up to the root. A disabled body, or one about to be
// destroyed, is passed over, so an enabled one higher up can take the collider; null means static.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        for (auto& comp : t->sceneObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->isActiveAndEnabled() && !rb->destroyRequested()) return rb;
    return nullptr;
}

// Like the other describe methods, writes only the fields its kind uses. The rest keep the
// caller's values, and ShapeDesc's equality compares those too.
void BoxCollider::describe(ShapeDesc& d) const {
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
}
void SphereCollider::describe(ShapeDesc& d) const {
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius;
}
void CapsuleCollider::describe(ShapeDesc& d) const {
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
}
void MeshCollider::describe(ShapeDesc& d) const {
    const Mesh* m = resolvedMesh();
    d.kind = m ? ShapeDesc::Kind::Mesh : ShapeDesc::Kind::None;
    d.mesh = m;
    // The version makes descriptions differ when a mesh is edited in place and its pointer stays
    // the same.
    d.meshVersion = m ? m->version : 0;
    d.convex = convex;
}

const Mesh* MeshCollider::resolvedMesh() const {
    if (mesh) {
        // Drops the cached primitive, so clearing `mesh` later looks the name up afresh.
        resolved_.reset();
        // Fewer than three indices cannot form a triangle. An assigned mesh still wins, with no
        // fallback to `primitive`.
        return mesh->indices.size() >= 3 ? mesh.get() : nullptr;
    }
    if (primitive.empty()) {
        if (!warned_) {
            warned_ = true;
            log::warning(sceneObject().path() + ": MeshCollider has neither a mesh nor a primitive; it collides with nothing");
        }
        return nullptr;
    }
    if (!resolved_ || resolvedFrom_ != primitive) {
        Mesh::Primitive p;
        resolvedFrom_ = primitive;
        if (Mesh::primitiveFromName(primitive, p)) {
            resolved_ = Mesh::sharedPrimitive(p);
        } else {
            // Without this, changing "Cube" to an unknown name would leave the cube colliding.
            resolved_.reset();
            log::warning(sceneObject().path() + ": MeshCollider.primitive: unknown primitive '" + primitive +
                         "' (Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
        }
    }
    return resolved_.get();
}

}  // namespace engine
