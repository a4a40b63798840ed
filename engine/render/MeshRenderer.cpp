/*
 * Works out which mesh an object shows and keeps the object in its world's list of mesh renderers
 * while enabled. The `mesh` field is used first, then a mesh cached under the primitive name it
 * came from, so a change to either field takes effect at the next sharedMesh() call. bounds() goes
 * through the same lookup.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderScene.h"

namespace engine {

NL_REGISTER(MeshRenderer) { c.field("mesh", &MeshRenderer::mesh).field("primitive", &MeshRenderer::primitive); }

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() const {
    if (mesh) return mesh;
    if (resolved_ && resolvedName_ == primitive) return resolved_;
    auto* self = const_cast<MeshRenderer*>(this);
    self->resolvedName_ = primitive;
    self->resolved_.reset();
    if (primitive.empty()) return nullptr;
    Mesh::Primitive p;
    if (Mesh::primitiveFromName(primitive, p)) {
        self->resolved_ = Mesh::sharedPrimitive(p);
    } else if (!reported_) {
        self->reported_ = true;
        log::error(sceneObject().path() + ": MeshRenderer.primitive: \"" + primitive +
                   "\" is not one of Cube, Sphere, Capsule, Cylinder, Plane, Quad");
    }
    return resolved_;
}

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> m) {
    mesh.reset();
    primitive.clear();
    // Stored under an empty name to match the cleared `primitive`, so sharedMesh() finds it in the
    // cache; naming a primitive later replaces it.
    resolved_ = std::move(m);
    resolvedName_.clear();
}

Bounds MeshRenderer::bounds() const {
    auto m = sharedMesh();
    if (!m) return {transform().position(), {}};
    Bounds local = m->bounds();
    const Matrix4x4& w = transform().localToWorldMatrix();
    Bounds out{w.multiplyPoint3x4(local.center), {}};
    // Extents of the transformed box: |M| * e per axis.
    for (int r = 0; r < 3; ++r) {
        // Absolute values keep opposite signs from cancelling: half sizes of 1 turned 45 degrees
        // about y give 0.707 + 0.707 = 1.414 along x.
        float e = std::fabs(w(r, 0)) * local.extents.x + std::fabs(w(r, 1)) * local.extents.y +
                  std::fabs(w(r, 2)) * local.extents.z;
        out.extents[r] = e;
    }
    return out;
}

void MeshRenderer::onEnable() {
    sharedMesh();  // reports a bad primitive name once, at load
    RenderScene::add(RenderScene::of(world()).meshRenderers, this);
}

void MeshRenderer::onDisable() {
    if (auto* rs = RenderScene::find(world())) RenderScene::remove(rs->meshRenderers, this);
}

}  // namespace engine
