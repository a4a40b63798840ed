// Frame dispatch, routines, delayed calls and scene loading at the sizes a level reaches.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {
// Three classes so dispatch is not one predictable target.
class SpinA : public Behaviour {
    NL_CLASS(SpinA, Behaviour)
public:
    float v = 0;
    void onFrame() override { v += 1.f; }
};
class SpinB : public Behaviour {
    NL_CLASS(SpinB, Behaviour)
public:
    float v = 0;
    void onFrame() override { v *= 0.5f; }
};
class SpinC : public Behaviour {
    NL_CLASS(SpinC, Behaviour)
public:
    int n = 0;
    void onFrame() override { ++n; }
    // Never finishes: each resume loops straight back to another wait, so the number of live
    // routines stays constant while the benchmark runs.
    Routine wait() {
        for (;;) co_await nextFrame();
    }
    void Tick() { ++n; }
};
NL_REGISTER(SpinA) {}
NL_REGISTER(SpinB) {}
// Publishes Tick under the same string the delayed-call benchmark passes to invoke(), so the two
// must be changed together.
NL_REGISTER(SpinC) { c.op("Tick", &SpinC::Tick); }

// The constructor of the global below runs during static initialisation, which turns the log echo
// off before any benchmark starts.
struct Quiet {
    Quiet() { log::setEchoToStderr(false); }
} quiet;

// Cycles through the classes by index, so n = 1000 gives 334 SpinA, 333 SpinB and 333 SpinC. The
// pointers appended to out are borrowed from w and must not be used after it is gone.
void fill(World& w, int n, std::vector<Behaviour*>& out) {
    for (int i = 0; i < n; ++i) {
        SceneObject& o = w.createObject("o");
        Behaviour* b = nullptr;
        switch (i % 3) {
            case 0: b = o.addComponent<SpinA>(); break;
            case 1: b = o.addComponent<SpinB>(); break;
            default: b = o.addComponent<SpinC>(); break;
        }
        out.push_back(b);
    }
}
}  // namespace

// The world's frame step over n behaviours (three classes, one object each), against the
// floor: a plain loop of virtual calls over the same classes allocated one by one.
static void FrameDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w;
    std::vector<Behaviour*> bs;
    fill(w, n, bs);
    w.step(0.f);  // first-frame calls out of the way
    for (auto _ : state) w.step(0.f);
    // Counts one item per behaviour, so the reported rate can be set directly beside that of
    // PlainVirtualLoop.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FrameDispatch)->Arg(1000)->Arg(10000)->Arg(100000);

// Repeats the class order of fill() without a world; the switch must stay in step with the one
// there, or the two benchmarks stop measuring the same mix.
static void PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Behaviour>> owned;
    for (int i = 0; i < n; ++i) {
        switch (i % 3) {
            case 0: owned.push_back(std::make_unique<SpinA>()); break;
            case 1: owned.push_back(std::make_unique<SpinB>()); break;
            default: owned.push_back(std::make_unique<SpinC>()); break;
        }
    }
    std::vector<Behaviour*> bs;
    for (auto& b : owned) bs.push_back(b.get());
    for (auto _ : state) {
        for (Behaviour* b : bs) b->onFrame();
        // Makes the compiler assume memory is read here, so the writes done by onFrame() cannot be
        // dropped or merged across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// All 10,000 routines hang on one component and are started before timing, so an iteration is one
// step that resumes them, plus a single SpinC::onFrame().
static void Resume10kRoutines(benchmark::State& state) {
    World w;
    SceneObject& o = w.createObject("r");
    auto* c = o.addComponent<SpinC>();
    for (int i = 0; i < 10000; ++i) c->startRoutine(c->wait());
    for (auto _ : state) w.step(0.f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Resume10kRoutines);

static void Pending10kDelayedCalls(benchmark::State& state) {
    World w;
    SceneObject& o = w.createObject("d");
    auto* c = o.addComponent<SpinC>();
    // At 1/60 s a step, a delay of 1e6 s needs about 60 million steps to run out, so the loop
    // measures the cost of calls that are waiting, not of calls that fire.
    for (int i = 0; i < 10000; ++i) c->invoke("Tick", 1e6f);
    for (auto _ : state) w.step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Pending10kDelayedCalls);

static void Load1000ObjectScene(benchmark::State& state) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < 1000; ++i) {
        // JSON allows no trailing comma, so the separator goes before every object except the
        // first.
        if (i) text += ",";
        text += "{\"name\": \"Crate " + std::to_string(i) + "\", \"id\": \"c" + std::to_string(i) +
                "\", \"position\": [" + std::to_string(i) + ", 0, 2], \"rotation\": [0, 45, 0],"
                " \"components\": [{\"type\": \"SpinA\"}]," +
                " \"children\": []}";
    }
    text += "]}";
    for (auto _ : state) {
        // Declared inside the loop, so building and destroying the world count towards the time
        // along with parsing the text and bringing the roots live. The text itself is made once,
        // outside.
        World w;
        auto r = sceneio::buildSceneText(w, text, "bench");
        for (SceneObject* o : r.roots) w.goLive(*o);
        benchmark::DoNotOptimize(r.roots.size());
    }
}
BENCHMARK(Load1000ObjectScene)->Unit(benchmark::kMillisecond);
