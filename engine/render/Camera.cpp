/*
 * Keeps track of the live cameras of a world and converts points between world, viewport and pixel
 * space. Enabling a camera lists it in its world's RenderScene, and the static lookups search that
 * list for the current world. View and projection matrices are rebuilt on each call, so a changed
 * field or transform takes effect at once. The viewport conversions do the matrix work; the screen
 * versions only scale by the pixel size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Texture.h"

namespace engine {

NL_REGISTER(Camera) {
    registerEnum<Camera::ClearFlags>("ClearFlags", {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("targetTexture", &Camera::targetTexture)
        .field("depth", &Camera::depth)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("cullingMask", &Camera::cullingMask);
}

void Camera::onEnable() { RenderScene::add(RenderScene::of(world()).cameras, this); }
void Camera::onDisable() {
    if (auto* rs = RenderScene::find(world())) RenderScene::remove(rs->cameras, this);
}

Camera* Camera::main() {
    World* w = World::currentOrNull();
    RenderScene* rs = w ? RenderScene::find(*w) : nullptr;
    if (!rs) return nullptr;
    // With several tagged cameras the first in the list wins; depth plays no part.
    for (Camera* c : rs->cameras)
        if (c->isActiveAndEnabled() && !c->destroyRequested() && c->sceneObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::currentOrNull();
    RenderScene* rs = w ? RenderScene::find(*w) : nullptr;
    if (!rs) return out;
    for (Camera* c : rs->cameras)
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps list order among equal depths: cameras with depths 1, 0, 0 come out as
    // second, third, first.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// At least 1, so that aspect() has no zero to divide by when the target or window has no size.
int Camera::pixelWidth() const {
    if (targetTexture) return std::max(1, targetTexture->width());
    return std::max(1, Screen::width());
}

int Camera::pixelHeight() const {
    if (targetTexture) return std::max(1, targetTexture->height());
    return std::max(1, Screen::height());
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::trs(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Matrix4x4 Camera::projectionMatrix(float a) const {
    float n = std::max(1e-4f, nearClipPlane);
    // Far is held 0.001 beyond near, so swapped planes do not invert the depth range: near 0.1
    // with far 0.05 gives 0.101.
    float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        float h = orthographicSize, w = h * a;
        return Matrix4x4::ortho(-w, w, -h, h, n, f);
    }
    float fov = std::clamp(fieldOfView, 0.01f, 179.f);
    return Matrix4x4::perspective(fov, a, n, f);
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    Matrix4x4 view = worldToCameraMatrix();
    Vector3 v = view.multiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(v, 1.f);
    // Keeps the divide finite for a point level with a perspective camera. Clearly negative values
    // pass through, so a point behind it still gets an x and y, and callers must check z.
    float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    float nx = clip.x / w, ny = clip.y / w;
    // Clip y points up but viewport y down, hence the flip: (0.5, 0.5) becomes (0.75, 0.25). The z
    // is view distance, not clip depth.
    return {(nx + 1.f) * 0.5f, (1.f - ny) * 0.5f, v.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    Vector3 vp = worldToViewportPoint(world);
    return {vp.x * pixelWidth(), vp.y * pixelHeight(), vp.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 vp) const {
    // The view-space point at depth z through this viewport point.
    Matrix4x4 invProj = projectionMatrix().inverse();
    Vector3 ndc{vp.x * 2.f - 1.f, 1.f - vp.y * 2.f, -1.f};
    Vector3 nearView = invProj.multiplyPoint(ndc);
    Vector3 farView = invProj.multiplyPoint({ndc.x, ndc.y, 1.f});
    Vector3 dir = farView - nearView;
    Vector3 p;
    // The point slides along the near-to-far line until its view z equals vp.z, which suits both
    // projections. With planes at 0.1 and 1000, z = 10 gives the fraction 9.9 / 999.9, about
    // 0.0099. A line with no depth would divide by zero, so the near point is used.
    if (std::fabs(dir.z) < 1e-7f) p = nearView;
    else p = nearView + dir * ((vp.z - nearView.z) / dir.z);
    const Transform& t = transform();
    return Matrix4x4::trs(t.position(), t.rotation(), Vector3::one()).multiplyPoint3x4(p);
}

Vector3 Camera::screenToWorldPoint(Vector3 s) const {
    return viewportToWorldPoint({s.x / pixelWidth(), s.y / pixelHeight(), s.z});
}

Ray Camera::viewportPointToRay(Vector2 vp) const {
    Matrix4x4 invProj = projectionMatrix().inverse();
    Vector3 ndc{vp.x * 2.f - 1.f, 1.f - vp.y * 2.f, -1.f};
    Vector3 nearView = invProj.multiplyPoint(ndc);
    Vector3 farView = invProj.multiplyPoint({ndc.x, ndc.y, 1.f});
    const Transform& t = transform();
    Matrix4x4 toWorld = Matrix4x4::trs(t.position(), t.rotation(), Vector3::one());
    Vector3 a = toWorld.multiplyPoint3x4(nearView), b = toWorld.multiplyPoint3x4(farView);
    return Ray(a, b - a);
}

Ray Camera::screenPointToRay(Vector2 px) const {
    return viewportPointToRay({px.x / pixelWidth(), px.y / pixelHeight()});
}

}  // namespace engine
