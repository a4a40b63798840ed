// Level1 with its creatures awake: the cost of one frame of logic, physics, navigation
// and animation (no drawing) on one core, the player standing in the west wing's spine
// where every creature comes for them. Against the same level with the wing asleep (as
// it loads), and with 10 and 50 more infected workers walking in.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Template.h"
#include "game/player/PlayerStats.h"

namespace {

using namespace engine;

SceneObject* anyNamed(World& w, const std::string& path) {
    for (auto& o : w.objects())
        if (!o->destroyRequested() && o->path() == path) return o.get();
    return nullptr;
}

struct Level {
    std::unique_ptr<World> world;
    int creatures = 0;

    Level(bool awake, int extraInfected) {
        log::setEchoToStderr(false);
        auto dir = std::filesystem::temp_directory_path() / "nightlab-bench-creatures";
        std::filesystem::create_directories(dir);
        openPreferenceStores(dir);
        world = std::make_unique<World>();
        NavigationSystem::of(*world).cacheDirectory = dir / "navmesh";
        if (!world->loadSceneNow("Level1")) return;
        SceneObject* player = world->findWithTag("Player");
        if (auto* stats = player ? player->getComponent<holvane::PlayerStats>() : nullptr) stats->maxHealth = 1e9f;
        world->advance(0.1f, 1.f / 60.f);
        if (auto* stats = player ? player->getComponent<holvane::PlayerStats>() : nullptr) stats->health = 1e9f;
        if (awake) wake(player, extraInfected);
        for (auto& o : world->objects())
            if (!o->destroyRequested() && o->activeInHierarchy() && o->compareTag("Enemy")) ++creatures;
    }
    void wake(SceneObject* player, int extraInfected) {
        for (const char* g : {"Hall infected", "Store mannequins", "Ward creatures"})
            if (SceneObject* o = anyNamed(*world, std::string("Facility/West wing/") + g)) o->setActive(true);
        // The player stands in the spine, in reach of everything in the wing.
        if (player) player->transform().setPosition({-10.5f, 1.02f, 44});
        auto infected = loadTemplate("InfectedWorker");
        for (int i = 0; i < extraInfected && infected; ++i)
            instantiate(*infected, Vector3(-21 + 1.7f * static_cast<float>(i % 10), 0, 53 + 1.2f * static_cast<float>(i / 10)),
                        Quaternion::identity());
        world->advance(12, 1.f / 60.f);  // they have all arrived: the crowded worst case
    }
    ~Level() {
        world.reset();
        closePreferenceStores();
    }
};

void BM_Level1Frame(benchmark::State& state, bool awake) {
    Level level(awake, static_cast<int>(state.range(0)));
    for (auto _ : state) level.world->step(1.f / 60.f);
    state.counters["creatures"] = level.creatures;
}
// A fixed 10 s of play after the warm-up, so every run measures the same stretch.
BENCHMARK_CAPTURE(BM_Level1Frame, WingAsleep, false)->Arg(0)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Level1Frame, WingAwake, true)->Arg(0)->Arg(10)->Arg(50)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
