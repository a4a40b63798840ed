// Costs of the physics layer: ray casts through the layer against Bullet's own ray test
// on the same world, a step with 100 awake bodies on a 3,000-triangle floor, and the
// notifications of 100 simultaneous contacts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/RawQueries.h"
#include "engine/render/Mesh.h"

namespace {

using namespace engine;

// Counts what it hears, so the notifications have a listener that does a little work.
class ContactCounter : public Behaviour {
    NL_CLASS(ContactCounter, Behaviour)
public:
    int stays = 0;
    // Adds the number of contact points, not of calls, so one touching pair can add more than one.
    void onContactStay(const Collision& c) override { stays += static_cast<int>(c.contacts.size()); }
};
NL_REGISTER(ContactCounter) {}

// Without body the object gets a collider and no Rigidbody. The returned reference belongs to w.
SceneObject& box(World& w, const char* name, Vector3 p, Vector3 size, bool body) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(p);
    if (body) o.addComponent<Rigidbody>();
    o.addComponent<BoxCollider>()->size = size;
    return o;
}

// A lab-sized room: a floor, 400 crates and pillars, 50 bodies at rest among them.
struct RayWorld {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<Vector3> origins, directions;
    RayWorld() {
        World& w = *world;
        box(w, "Floor", {0, -0.5f, 0}, {100, 1, 100}, false);
        // A fixed seed, so repeated runs of one build get the same room and the same rays.
        Random rng(7);
        for (int i = 0; i < 400; ++i)
            box(w, "Crate", {rng.range(-50.f, 50.f), rng.range(0.f, 3.f), rng.range(-50.f, 50.f)},
                {rng.range(0.3f, 2.f), rng.range(0.3f, 3.f), rng.range(0.3f, 2.f)}, false);
        for (int i = 0; i < 50; ++i) box(w, "Body", {rng.range(-40.f, 40.f), 0.5f, rng.range(-40.f, 40.f)}, {1, 1, 1}, true);
        // One simulated second for the bodies to come to rest. Nothing steps this world
        // afterwards, so the rays meet an unchanging scene.
        for (int i = 0; i < 50; ++i) w.step(0.02f);
        // Rays are made ahead so that random numbers and trigonometry stay out of the timed loops.
        // The count must remain 256 to match the & 255 that wraps the index there.
        for (int i = 0; i < 256; ++i) {
            origins.push_back({rng.range(-45.f, 45.f), rng.range(0.5f, 2.5f), rng.range(-45.f, 45.f)});
            float a = rng.range(0.f, 6.2831853f);
            directions.push_back(Vector3(std::cos(a), rng.range(-0.1f, 0.05f), std::sin(a)).normalized());
        }
    }
};

// Built on the first call and then shared, so both ray benchmarks query the same world with the
// same rays. Each calls it before its loop, which keeps construction out of the timing.
RayWorld& rayWorld() {
    static RayWorld w;
    return w;
}

void BM_PhysicsRaycastLayer(benchmark::State& state) {
    RayWorld& rw = rayWorld();
    std::size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        i = (i + 1) & 255;
        // The bool adds 0 or 1, and the total becomes the hit percentage; similar percentages in
        // the two ray benchmarks show that they are doing comparable work.
        hits += physics::raycast(rw.origins[i], rw.directions[i], hit, 60.f);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = benchmark::Counter(100.0 * hits / std::max<std::size_t>(1, state.iterations()));
}
BENCHMARK(BM_PhysicsRaycastLayer);

void BM_PhysicsRaycastRawBullet(benchmark::State& state) {
    RayWorld& rw = rayWorld();
    std::size_t i = 0, hits = 0;
    Vector3 point;
    for (auto _ : state) {
        i = (i + 1) & 255;
        // This call takes an end point instead of a direction and length; as the directions are
        // normalised, adding 60 of them spans the same 60 m as the layer's query.
        hits += physics::detail::rawBulletRaycast(*rw.world, rw.origins[i], rw.origins[i] + rw.directions[i] * 60.f, point);
        benchmark::DoNotOptimize(point);
    }
    state.counters["hit%"] = benchmark::Counter(100.0 * hits / std::max<std::size_t>(1, state.iterations()));
}
BENCHMARK(BM_PhysicsRaycastRawBullet);

// A 39 x 39 quad (3,042 triangle) rolling floor under 100 boxes and balls kept awake.
void BM_PhysicsStep100BodiesOn3000TriangleFloor(benchmark::State& state) {
    World w;
    auto mesh = std::make_shared<Mesh>();
    const int n = 39;
    // Both loops include n because 39 quads in a row need 40 vertices.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            mesh->positions.push_back({x - n * 0.5f, 0.3f * std::sin(x * 0.4f) * std::cos(z * 0.3f), z - n * 0.5f});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 = 40 vertices apart, so the quad at x = 2, z = 1 has a = 42, b = 43,
            // c = 82 and d = 83. The two triangles share the diagonal a-d and are wound alike.
            std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});
        }
    SceneObject& floor = w.createObject("Floor");
    floor.addComponent<MeshCollider>()->mesh = mesh;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = w.createObject("Body");
        // Spreads the bodies from -11 to 11.5 on both axes, inside the floor's edge at 19.5, and
        // starts them at 1.5 m or higher, clear of bumps that reach at most 0.3 m.
        o.transform().setPosition({(i % 10) * 2.5f - 11, 1.5f + (i / 10) * 0.2f, (i / 10) * 2.5f - 11});
        bodies.push_back(o.addComponent<Rigidbody>());
        if (i % 2) o.addComponent<BoxCollider>();
        else o.addComponent<SphereCollider>();
    }
    // Two simulated seconds for the bodies to drop onto the floor before timing starts.
    for (int i = 0; i < 100; ++i) w.step(0.02f);
    for (auto _ : state) {
        // Bullet lets resting bodies fall asleep and then skips most of their work, so they are
        // woken before every step to keep the load constant.
        for (Rigidbody* rb : bodies) rb->wakeUp();
        w.step(0.02f);
    }
    state.counters["triangles"] = static_cast<double>(mesh->indices.size() / 3);
}
BENCHMARK(BM_PhysicsStep100BodiesOn3000TriangleFloor)->Unit(benchmark::kMicrosecond);

// 100 balls resting on a floor, each with a listener: reading the manifolds and telling
// both sides of every contact.
void BM_PhysicsNotifications100Contacts(benchmark::State& state) {
    World w;
    SceneObject& floor = box(w, "Floor", {0, -0.5f, 0}, {60, 1, 60}, false);
    // The floor listens too, so it hears about every ball while each ball hears about the floor.
    floor.addComponent<ContactCounter>();
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = w.createObject("Ball");
        o.transform().setPosition({(i % 10) * 2.f - 10, 0.5f, (i / 10) * 2.f - 10});
        o.addComponent<Rigidbody>();
        o.addComponent<SphereCollider>();
        o.addComponent<ContactCounter>();
    }
    for (int i = 0; i < 10; ++i) w.step(0.02f);
    // Only notifyAgain() is timed; the world is not stepped here, so the contacts left by the ten
    // steps above are the ones reported.
    for (auto _ : state) physics::detail::notifyAgain(w);
    // The floor's counter has been running since the warm-up, which is why its ten steps are added
    // to the divisor. The result is contact points per round, as heard by the floor alone.
    state.counters["contacts"] = static_cast<double>(floor.getComponent<ContactCounter>()->stays) /
                                 static_cast<double>(state.iterations() + 10);
}
BENCHMARK(BM_PhysicsNotifications100Contacts)->Unit(benchmark::kMicrosecond);

}  // namespace
