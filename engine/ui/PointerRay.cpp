#include "engine/ui/PointerRay.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace engine::ui {

namespace {
struct Cast {
    const Camera* camera;
    Vector2 screen;
    std::vector<RaycastHit> hits;  // every collider along the ray, nearest first
};
struct Cache {
    const World* world = nullptr;
    std::uint64_t frame = 0;
    double fixedTime = -1;  // a physics step in between moves things: cast again
    std::vector<Cast> casts;
    int count = 0;
};
Cache g_cache;

const std::vector<RaycastHit>& hitsFor(const Camera& cam, Vector2 screen) {
    World* w = World::currentOrNull();
    std::uint64_t frame = w ? w->clock().frameCount : 0;
    double fixed = w ? w->clock().fixedTime : 0;
    if (g_cache.world != w || g_cache.frame != frame || g_cache.fixedTime != fixed) {
        g_cache.world = w;
        g_cache.frame = frame;
        g_cache.fixedTime = fixed;
        g_cache.casts.clear();
        g_cache.count = 0;
    }
    for (auto& c : g_cache.casts)
        if (c.camera == &cam && c.screen == screen) return c.hits;
    ++g_cache.count;
    g_cache.casts.push_back({&cam, screen, physics::raycastAll(cam.screenPointToRay(screen), mathf::Infinity,
                                                               physics::AllLayers, QueryTriggers::Collide)});
    return g_cache.casts.back().hits;
}
}  // namespace

bool pointerRaycast(const Camera& cam, Vector2 screen, RaycastHit& hit, float reach, int layerMask, QueryTriggers triggers) {
    hit = {};
    if (!(reach >= 0)) return false;
    bool hitTriggers = triggers == QueryTriggers::Collide ||
                       (triggers == QueryTriggers::UseGlobal && physics::queriesHitTriggers());
    for (const RaycastHit& h : hitsFor(cam, screen)) {
        if (h.distance > reach) break;
        if (!h.collider) continue;
        if (h.collider->isTrigger && !hitTriggers) continue;
        if (!(layerMask & (1 << h.collider->sceneObject().layer()))) continue;
        hit = h;
        return true;
    }
    return false;
}

int pointerRayCasts() { return g_cache.count; }

}  // namespace engine::ui
