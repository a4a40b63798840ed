// Frames per second of the renderer at 1280 x 720 offscreen: a fixture room with 20 lights
// (one casting shadows), 200 objects, 2 particle systems and post effects on.
// llvmpipe reads LP_NUM_THREADS when the context is made, so run once as is (all cores)
// and once with LP_NUM_THREADS=2:
//   scripts/bench --benchmark_filter=Render
//   LP_NUM_THREADS=2 scripts/bench --benchmark_filter=Render
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/render/Renderer.h"
#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// Processor time of the whole process (every rasteriser thread included), in seconds.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

std::string fixtureRoom() {
    std::string s = R"({"objects": [
      {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.06, 0.065, 0.08],
        "fog": true, "fogDensity": 0.05, "fogColor": [0.02, 0.025, 0.03]}]},
      {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -14], "rotation": [8, 0, 0], "components": [
        {"type": "Camera", "fieldOfView": 65, "farClipPlane": 80, "clearFlags": "SolidColor"},
        {"type": "PostEffects", "exposureKeyValue": 1.1, "vignetteIntensity": 0.5, "saturation": 0.85, "contrast": 1.1,
         "retro": {"enabled": true, "scanlines": 0.2, "noise": 0.05, "chromaticShift": 1, "colorBleed": 0.2, "warp": 0.05}}]},
      {"name": "Floor", "scale": [3, 1, 3], "components": [{"type": "MeshRenderer", "primitive": "Plane"}]},
      {"name": "Ceiling", "position": [0, 4, 0], "rotation": [180, 0, 0], "scale": [3, 1, 3], "components": [{"type": "MeshRenderer", "primitive": "Plane"}]},
      {"name": "Key", "position": [0, 3.8, -4], "rotation": [70, 0, 0], "components": [
        {"type": "Light", "lightType": "Spot", "spotAngle": 70, "range": 14, "intensity": 2, "shadows": true}]},
      {"name": "Dust", "position": [-3, 1.5, -4], "components": [{"type": "ParticleSystem", "shape": "Box", "shapeBox": [4, 3, 4],
        "startSpeed": 0.05, "startLifetime": 8, "startSize": 0.05, "emissionRate": 40, "blend": "Additive"}]},
      {"name": "Steam", "position": [4, 0.5, -2], "rotation": [-90, 0, 0], "components": [{"type": "ParticleSystem",
        "startSpeed": 1, "startLifetime": 3, "startSize": 0.4, "emissionRate": 60, "startColor": [0.7, 0.7, 0.7, 0.3], "blend": "Alpha"}]})";
    // 19 more point lights under the ceiling.
    for (int i = 0; i < 19; ++i) {
        float x = -12.f + static_cast<float>(i % 5) * 6.f, z = -12.f + static_cast<float>(i / 5) * 7.f;
        s += ",{\"name\": \"Lamp " + std::to_string(i) + "\", \"position\": [" + std::to_string(x) + ", 3.6, " + std::to_string(z) +
             "], \"components\": [{\"type\": \"Light\", \"range\": 8, \"intensity\": 1.2, \"color\": [0.9, 0.95, 1]}]}";
    }
    // 198 props in rows (with floor and ceiling: 200 objects).
    const char* shapes[] = {"Cube", "Sphere", "Cylinder", "Capsule"};
    for (int i = 0; i < 198; ++i) {
        float x = -13.f + static_cast<float>(i % 18) * 1.5f, z = -10.f + static_cast<float>(i / 18) * 2.2f;
        s += ",{\"name\": \"Prop " + std::to_string(i) + "\", \"position\": [" + std::to_string(x) + ", 0.5, " + std::to_string(z) +
             "], \"scale\": [0.7, 0.7, 0.7], \"components\": [{\"type\": \"MeshRenderer\", \"primitive\": \"" + shapes[i % 4] +
             "\", \"colors\": [{\"name\": \"_Color\", \"value\": [" + std::to_string(0.3 + (i % 7) * 0.1) + ", 0.5, " +
             std::to_string(0.8 - (i % 5) * 0.1) + "]}]}]}";
    }
    return s + "]}";
}

// One display for the whole run: a process can make its GL context only once here.
Display* display() {
    static std::unique_ptr<Display> d = [] {
        DisplayOptions o;
        o.width = 1280;
        o.height = 720;
        o.offscreen = true;
        o.icon.clear();
        std::string error;
        auto made = openDisplay(o, error);
        if (!made) log::error("render bench: " + error);
        return made;
    }();
    return d.get();
}

void BM_RenderFrame_Room1280x720(benchmark::State& state) {
    log::setEchoToStderr(false);
    Display* d = display();
    if (!d) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    QualitySettings::setQualityLevel(static_cast<int>(state.range(0)));
    World world;
    Renderer::of(world);
    auto built = sceneio::buildSceneText(world, fixtureRoom(), "render bench room");
    if (!built.ok()) {
        state.SkipWithError(built.errors.front().c_str());
        return;
    }
    for (SceneObject* o : built.roots) world.goLive(*o);
    Renderer& renderer = Renderer::of(world);
    for (int i = 0; i < 30; ++i) world.step(1.f / 60.f);  // particles fill in, caches warm
    renderer.finish();
    double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        world.step(1.f / 60.f);
        d->present();
        renderer.finish();  // count the rasteriser's work, not just handing it over
    }
    double cpu = processCpuSeconds() - cpu0;
    const auto& s = renderer.stats();
    // The work of a frame over all threads: what it costs on a machine with free cores,
    // independent of how busy this one is.
    state.counters["cpuMsPerFrame"] = cpu * 1000.0 / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["particles"] = s.particles;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string(QualitySettings::current().name) + ", LP_NUM_THREADS=" + (threads ? threads : "all cores"));
}
// Quality levels: 2 (High, the default) and 0 (Low).
BENCHMARK(BM_RenderFrame_Room1280x720)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);


// The shipped levels as a player starts them, on the real clock, frames handed over without
// waiting for each to finish (as the game runs: drawing overlaps the next frame's work).
// The real time per frame is what a player gets; cpuMsPerFrame (all threads) tells a busy
// host from a slower build. The first frame after the load is reported on its own, beside an
// ordinary frame timed the same way (finishedFrameMs).
//   LP_NUM_THREADS=4 scripts/bench --benchmark_filter=RenderLevel
struct LevelStore {
    std::filesystem::path dir;
    LevelStore() {
        dir = std::filesystem::temp_directory_path() / ("nightlab-render-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        openPreferenceStores(dir);
    }
    ~LevelStore() {
        closePreferenceStores();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_RenderLevel(benchmark::State& state, std::string scene, int quality) {
    log::setEchoToStderr(false);
    Display* d = display();
    if (!d) return state.SkipWithError("no offscreen GL context");
    LevelStore store;
    QualitySettings::setQualityLevel(quality);
    seedRandom(1);
    World world;
    Renderer& renderer = Renderer::of(world);
    if (!world.loadSceneNow(scene)) return state.SkipWithError(("cannot load " + scene).c_str());
    renderer.finish();
    // The scene's settings may have applied a stored level: this one is measured.
    QualitySettings::setQualityLevel(quality);
    double first0 = nowMs();
    world.step(1.f / 60.f);
    d->present();
    renderer.finish();
    double firstMs = nowMs() - first0;
    for (int i = 0; i < 20; ++i) {
        world.step(1.f / 60.f);
        d->present();
    }
    renderer.finish();
    double cpu0 = processCpuSeconds();
    std::vector<double> frames;
    double last = nowMs();
    for (auto _ : state) {
        world.step(1.f / 60.f);
        d->present();
        double now = nowMs();
        frames.push_back(now - last);
        last = now;
    }
    renderer.finish();
    double cpu = processCpuSeconds() - cpu0;
    // An ordinary frame timed as the first one is (drawn to the end, nothing in flight), so
    // the two compare like for like.
    double ordinary0 = nowMs();
    world.step(1.f / 60.f);
    d->present();
    renderer.finish();
    double ordinaryMs = nowMs() - ordinary0;
    std::sort(frames.begin(), frames.end());
    double n = static_cast<double>(std::max<std::size_t>(1, frames.size()));
    state.counters["cpuMsPerFrame"] = cpu * 1000.0 / n;
    state.counters["medianMs"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["firstFrameMs"] = firstMs;
    state.counters["finishedFrameMs"] = ordinaryMs;
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["occluded"] = renderer.stats().occluded;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string(QualitySettings::current().name) + ", LP_NUM_THREADS=" + (threads ? threads : "all cores"));
}

const bool levelsRegistered = [] {
    for (const char* scene : {"Training", "Level0", "Level1"})
        for (int quality : {1, 2})
            benchmark::RegisterBenchmark(("BM_RenderLevel/" + std::string(scene) + "/" + QualitySettings::levels()[quality].name).c_str(),
                                         BM_RenderLevel, std::string(scene), quality)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(200);
    return true;
}();

}  // namespace
