// The runner: sets up the stores, the world and (unless headless) the window, then drives
// frames until the game quits or the requested run length is reached.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "Bench.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputActions.h"
#include "engine/input/ScriptInput.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/InstalledAssets.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Script.h"
#include "Frontend.h"
#include "Watch.h"
#include "game/sdk/SdkCanvas.h"

using namespace engine;

namespace {
// Merges scene and input action problems into one list, prints them all rather than stopping at
// the first, and returns the process exit code: 0 when the list is empty, otherwise 1.
int check() {
    auto problems = sceneio::checkProject();
    auto actions = InputActionAsset::checkShipped();
    problems.insert(problems.end(), actions.begin(), actions.end());
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("check: every scene and template is valid\n");
        return 0;
    }
    std::printf("check: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}
}  // namespace

// Exit codes: 0 for success, 1 for problems found by --check, 2 for bad options or files named by
// them, 3 for game data that cannot be loaded, 4 when no front end could be created, and 5 when
// the recording or screenshot failed after the run.
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::fprintf(stderr, "nightlab: %s\n%s", error.c_str(), usage());
        return 2;
    }
    if (opt.help) {
        std::printf("%s", usage());
        return 0;
    }
    // A fixed step would replace the measured clock, so the combination is refused instead of one
    // option silently winning.
    if (opt.bench && opt.fixedDt) {
        std::fprintf(stderr, "nightlab: --bench plays on the real clock; leave out --fixed-dt\n%s", usage());
        return 2;
    }
    // Without a limit a benchmark would run until the player quits; an explicit --frames or
    // --seconds replaces this default.
    if (opt.bench && !opt.frames && !opt.seconds) opt.frames = 300;
    if (!opt.quality.empty()) {
        auto names = QualitySettings::names();
        auto it = std::find(names.begin(), names.end(), opt.quality);
        if (it == names.end()) {
            std::string known;
            for (auto& n : names) known += (known.empty() ? "" : ", ") + n;
            std::fprintf(stderr, "nightlab: --quality needs one of %s, not \"%s\"\n", known.c_str(), opt.quality.c_str());
            return 2;
        }
        // The position in the name list serves as the level number. It is set before the world and
        // the window are created.
        QualitySettings::setQualityLevel(static_cast<int>(it - names.begin()));
    }
    // The last argument of setenv is 0, so a driver choice already in the environment is kept. It
    // has to be set before anything opens the audio library.
    if (opt.headless) {
        // No sound card and no display are needed or touched.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    // Order of choice: --assets, then a non-empty NIGHTLAB_ASSETS, which skips the installed
    // lookup, then the installed data if there is any. An empty variable counts as unset.
    if (!opt.assetsDir.empty()) setAssetsDir(opt.assetsDir);
    else if (const char* env = std::getenv("NIGHTLAB_ASSETS"); !env || !*env) {
        // An installed copy reads its installed data, never the tree it was built from.
        if (auto installed = platform::installedAssetsDir(); !installed.empty()) setAssetsDir(installed);
    }
    // Every asset read goes through the one file layer: the folder, or a packed archive of it.
    if (auto source = files::open(assetsDir(), error)) {
        // Mounted before the project is loaded, so that load and the later asset reads find the
        // source in place.
        files::mount(std::move(source), assetsDir());
    } else {
        std::fprintf(stderr, "nightlab: %s\n", error.c_str());
        return 3;
    }
    std::string projectError;
    auto project = Project::load(assetsDir(), projectError);
    if (!project) {
        std::fprintf(stderr, "nightlab: %s\n", projectError.c_str());
        return 3;
    }
    Project::setShared(project);
    // Leaves before the log, the preference stores or a window are opened, so checking needs none
    // of them.
    if (opt.check) return check();
    // A player left without controls could not even quit from the menu: stop here instead.
    if (auto bad = InputActionAsset::checkShipped(); !bad.empty()) {
        for (auto& b : bad) std::fprintf(stderr, "nightlab: %s\n", b.c_str());
        std::fprintf(stderr, "nightlab: the input actions cannot be loaded; not starting without controls\n");
        return 3;
    }
    if (!opt.scene.empty() && !sceneio::isSceneName(opt.scene)) {
        std::fprintf(stderr, "nightlab: --scene \"%s\": a scene name is a name from the build list, not a path\n",
                     opt.scene.c_str());
        return 2;
    }

    // Each run's log starts afresh: a file holding old runs misleads whoever reads it.
    if (!opt.logFile.empty()) std::ofstream(opt.logFile, std::ios::trunc);
    if (!opt.logFile.empty() && !log::openFile(opt.logFile)) {
        std::fprintf(stderr, "nightlab: cannot write the log file %s\n", opt.logFile.c_str());
        return 2;
    }
    log::info("game data: " + assetsDir().string());
    Watch watch;
    watch.every = opt.watchEvery;
    // Tests the form of the paths only; whether they name anything can't be known until the first
    // scene is loaded further down.
    if (!opt.watch.empty() && !watch.parse(opt.watch, error)) {
        std::fprintf(stderr, "nightlab: %s\n", error.c_str());
        return 2;
    }
    Script script;
    if (!opt.script.empty() && !script.load(opt.script, error)) {
        std::fprintf(stderr, "nightlab: %s\n", error.c_str());
        return 2;
    }
    if (opt.logOverlay) sdk::setLogOverlay(true);
    std::filesystem::path dataDir = opt.dataDir;
    if (dataDir.empty()) dataDir = defaultDataDir();
    openPreferenceStores(dataDir);
    // Tests seedGiven, so --seed 0 really seeds with 0. Otherwise the low 32 bits of the steady
    // clock's count are used.
    seedRandom(opt.seedGiven ? opt.seed
                             : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    // The inner block fixes the order of teardown. Locals are destroyed in reverse, so the front
    // end goes before the world its destructor uses, and both are gone before the stores, the log
    // and the file mount are closed below.
    int status = 0;
    {
        World world;
        auto frontend = Frontend::create(world, opt, error);
        if (!frontend) {
            std::fprintf(stderr, "nightlab: %s\n", error.c_str());
            closePreferenceStores();
            return 4;
        }
        InputRecorder recorder;
        if (!opt.record.empty() && !recorder.start(world, opt.record, error)) {
            std::fprintf(stderr, "nightlab: %s\n", error.c_str());
            closePreferenceStores();
            return 2;
        }
        // Without --scene the first entry of the build list is used. An empty list gives an empty
        // name, which the next test turns into an error.
        std::string scene = opt.scene.empty() ? (project->buildList.empty() ? "" : project->buildList.front()) : opt.scene;
        if (scene.empty() || !world.loadSceneNow(scene)) {
            std::fprintf(stderr, "nightlab: scene \"%s\" could not be loaded (see the log above)\n", scene.c_str());
            closePreferenceStores();
            return 3;
        }
        // Watched paths must name something in the first scene: a typo is an error, not a silent run.
        if (!watch.empty() && !watch.check(world, error)) {
            std::fprintf(stderr, "nightlab: %s\n", error.c_str());
            closePreferenceStores();
            return 2;
        }
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        double runTime = 0;
        long frame = 0;
        FrameStats stats;
        while (!world.quitRequested()) {
            // Both limits are tested before a frame starts, so a limit of 0 runs none. The 1e-9
            // absorbs tiny rounding in the summed run time that would otherwise cost an extra
            // frame.
            if (opt.frames && frame >= *opt.frames) break;
            if (opt.seconds && runTime + 1e-9 >= *opt.seconds) break;
            float dt;
            if (opt.fixedDt) {
                dt = *opt.fixedDt;
            } else {
                auto now = clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
                // `last` was taken just before the loop, so the first measured step would be
                // almost zero; a nominal 1/60 s stands in. `last` has already been moved on, so
                // the second frame is measured normally.
                if (frame == 0) dt = 1.f / 60.f;
            }
            // The timed span covers event handling, script, simulation and present, but not the
            // pacing sleep at the end of the loop.
            auto frameStart = clock::now();
            double cpuStart = opt.bench ? processCpuMs() : 0;
            if (!frontend->beginFrame()) break;  // the window was closed
            // Scripted events are applied after the real ones and before the step, so the step
            // sees both. They get the time at which the frame begins: 0 for the first, before dt
            // is added below.
            script.apply(world, runTime, static_cast<std::uint64_t>(frame));
            world.step(dt);
            watch.tick(world);
            frontend->endFrame();
            if (opt.bench)
                stats.add(std::chrono::duration<double, std::milli>(clock::now() - frameStart).count(),
                          processCpuMs() - cpuStart);
            // Sums the steps handed to the world, so under --fixed-dt the --seconds limit counts
            // simulated time.
            runTime += dt;
            ++frame;
            // A headless run on the real clock would spin: pace it like a 60 Hz display.
            if (opt.headless && !opt.fixedDt && !opt.bench) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        if (opt.bench) {
            std::printf("%s\n", stats.line(scene, Screen::width(), Screen::height(),
                                            QualitySettings::current().name).c_str());
            std::fflush(stdout);
        }
        // A failed recording sets the status but doesn't return, so the screenshot below is still
        // attempted.
        if (recorder.recording() && !recorder.stop(error)) {
            std::fprintf(stderr, "nightlab: %s\n", error.c_str());
            status = 5;
        }
        // Needs the front end alive, hence inside the block. The headless one refuses, so
        // --headless with --screenshot plays the run and then exits with 5.
        if (!opt.screenshot.empty() && !frontend->screenshot(opt.screenshot, error)) {
            std::fprintf(stderr, "nightlab: %s\n", error.c_str());
            status = 5;
        }
    }
    closePreferenceStores();
    log::closeFile();
    files::mount(nullptr, {});
    return status;
}
