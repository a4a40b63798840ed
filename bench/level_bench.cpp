// The shipped levels, headless: loading each, its first frame, and logic + physics per
// frame with a player walking (W held, strafing left and right in turn) at 50 fps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Project.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

// A throwaway store, so a level reads no settings or progress of a real player.
struct Store {
    std::filesystem::path dir;
    Store() {
        log::setEchoToStderr(false);
        dir = std::filesystem::temp_directory_path() / ("nightlab-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        openPreferenceStores(dir);
    }
    ~Store() {
        closePreferenceStores();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void key(World& w, Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    InputSystem::of(w).feed(e);
}

std::unique_ptr<World> load(const std::string& scene) {
    prefs().deleteAll();
    seedRandom(1);
    Screen::setResolution(1280, 720, false);
    auto w = std::make_unique<World>();
    if (!w->loadSceneNow(scene)) return nullptr;
    return w;
}

void LevelLoad(benchmark::State& state, std::string scene) {
    Store store;
    for (auto _ : state) {
        auto w = load(scene);
        if (!w) return state.SkipWithError(("cannot load " + scene).c_str());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

// The first frame as a player meets it: the level's data is read afresh for each load (as
// on its first load in a session), so what the frame does once is counted every time.
void LevelFirstFrame(benchmark::State& state, std::string scene) {
    Store store;
    for (auto _ : state) {
        state.PauseTiming();
        assets::clearCache();
        auto w = load(scene);
        if (!w) return state.SkipWithError(("cannot load " + scene).c_str());
        state.ResumeTiming();
        w->step(kDt);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void LevelFrameWalking(benchmark::State& state, std::string scene) {
    Store store;
    auto w = load(scene);
    if (!w) return state.SkipWithError(("cannot load " + scene).c_str());
    w->advance(0.5f, kDt);  // settled on the floor, first-frame calls done
    key(*w, Key::W, true);
    long frame = 0;
    bool left = true;
    key(*w, Key::A, true);
    for (auto _ : state) {
        // Strafe the other way every two seconds so the walk stays inside the level.
        if (++frame % 100 == 0) {
            key(*w, left ? Key::A : Key::D, false);
            left = !left;
            key(*w, left ? Key::A : Key::D, true);
        }
        w->step(kDt);
    }
    state.counters["objects"] = static_cast<double>(w->objects().size());
}

// Every scene of the build list: the numbers a change to the frame path is judged by.
const bool registered = [] {
    auto project = Project::shared();
    for (const std::string& scene : project->buildList) {
        benchmark::RegisterBenchmark(("LevelLoad/" + scene).c_str(), LevelLoad, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("LevelFirstFrame/" + scene).c_str(), LevelFirstFrame, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("LevelFrameWalking/" + scene).c_str(), LevelFrameWalking, scene)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
