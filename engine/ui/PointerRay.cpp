#include "engine/ui/PointerRay.h"

#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine::ui {

namespace {
// The nearest hit of an unbounded ray: a reader with a shorter reach takes it only when it
// lies within that reach, which is what its own bounded ray would have found.
struct Cast {
    const Camera* camera;
    Vector2 screen;
    int layerMask;
    bool triggers;
    bool any;
    RaycastHit hit;
};
struct Cache {
    const World* world = nullptr;
    std::uint64_t frame = 0;
    double fixedTime = -1;  // a physics step in between moves things: cast again
    std::vector<Cast> casts;
    int count = 0;
};
Cache g_cache;

const Cast& castFor(const Camera& cam, Vector2 screen, int layerMask, bool triggers) {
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
        if (c.camera == &cam && c.screen == screen && c.layerMask == layerMask && c.triggers == triggers) return c;
    ++g_cache.count;
    Cast c{&cam, screen, layerMask, triggers, false, {}};
    c.any = physics::raycast(cam.screenPointToRay(screen), c.hit, mathf::Infinity, layerMask,
                             triggers ? QueryTriggers::Collide : QueryTriggers::Ignore);
    g_cache.casts.push_back(c);
    return g_cache.casts.back();
}
}  // namespace

bool pointerRaycast(const Camera& cam, Vector2 screen, RaycastHit& hit, float reach, int layerMask, QueryTriggers triggers) {
    hit = {};
    if (!(reach >= 0)) return false;
    bool hitTriggers = triggers == QueryTriggers::Collide ||
                       (triggers == QueryTriggers::UseGlobal && physics::queriesHitTriggers());
    const Cast& c = castFor(cam, screen, layerMask, hitTriggers);
    if (!c.any || c.hit.distance > reach) return false;
    hit = c.hit;
    return true;
}

int pointerRayCasts() { return g_cache.count; }

}  // namespace engine::ui
