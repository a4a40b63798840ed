// Cost of the frames in which five explosive barrels go off one after another among 50
// loose rigid bodies, while 20 projectiles are in flight; beside it the same frames with
// the barrels left alone, the baseline of bodies and projectiles alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneLoader.h"
#include "game/weapons/ExplosiveBarrel.h"

namespace {

using namespace engine;
using namespace holvane;

struct Store {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "nightlab-explosions-bench";
    Store() {
        log::setEchoToStderr(false);
        std::filesystem::create_directories(dir);
        openPreferenceStores(dir);
        seedRandom(1);
    }
    ~Store() { closePreferenceStores(); }
};

std::string sceneText() {
    std::string s = R"({"objects": [
      {"name": "Floor", "layer": "Ground", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [40, 0.1, 40]}]})";
    // Five barrels 1.2 m apart: each is in reach of the next.
    for (int i = 0; i < 5; ++i)
        s += R"(, {"name": "Barrel )" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 1.2f - 2.4f) +
             R"(, 0.45, 0], "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 0.9},
              {"type": "ExplosiveBarrel", "maxHealth": 20, "explosionRadius": 3, "explosionForce": 60, "damage": 45,
               "explosionVFX": "FxExplosion", "destroyedObject": "BrokenBarrel"}]})";
    // 50 loose boxes in a 10 x 5 grid around them.
    for (int i = 0; i < 50; ++i)
        s += R"(, {"name": "Box", "position": [)" + std::to_string((i % 10) * 0.8f - 3.6f) + ", 0.15, " +
             std::to_string((i / 10) * 0.8f - 1.6f + 0.4f) +
             R"(], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Rigidbody", "mass": 1.5}]})";
    // 20 grenades flying overhead, far from anything they could meet in these frames.
    for (int i = 0; i < 20; ++i)
        s += R"(, {"name": "Grenade", "layer": "Ignore Raycast", "position": [)" + std::to_string(i * 0.5f - 5) +
             R"(, 8, -10], "components": [{"type": "SphereCollider", "radius": 0.06, "isTrigger": true},
              {"type": "Rigidbody", "mass": 0.2, "isKinematic": true},
              {"type": "Bullet", "speed": 20, "damage": 60, "duration": 100, "destination": [0, 8, 50],
               "explosionOnHit": true, "explosionRadius": 3, "explosionForce": 400}]})";
    return s + "]}";
}

// range(0): 1 sets the first barrel off, 0 leaves them (the baseline).
void BM_ExplosionsChainOfFiveAmongFiftyBodiesWithTwentyProjectiles(benchmark::State& state) {
    Store store;
    const std::string text = sceneText();
    const int kFrames = 8;  // the chain needs five; the rest are its aftermath
    int chainEnded = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        World& w = *world;
        auto r = sceneio::buildSceneText(w, text, "bench");
        if (!r.ok()) {
            state.SkipWithError(r.errors.front().c_str());
            return;
        }
        for (SceneObject* o : r.roots) w.goLive(*o);
        w.step(1.f / 60.f);  // first frames: health filled, projectiles aimed
        if (state.range(0)) w.find("Barrel 0")->getComponent<ExplosiveBarrel>()->Damage(100);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) w.step(1.f / 60.f);
        state.PauseTiming();
        ++runs;
        if (!w.find("Barrel 4")) ++chainEnded;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
    state.counters["chains ended"] = benchmark::Counter(runs ? double(chainEnded) / runs : 0);
}
BENCHMARK(BM_ExplosionsChainOfFiveAmongFiftyBodiesWithTwentyProjectiles)->Arg(1)->Arg(0)->Unit(
    benchmark::kMicrosecond);

}  // namespace
