// Animation cost per frame: 100 animators, each cross-fading between two looping states
// whose clips drive a transform, an active flag and a light-like float field.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// Gives the clips a plain float to animate. The curve property "BenchGlow.intensity" finds it by
// class and field name, so renaming either means changing the JSON too.
class BenchGlow : public Behaviour {
    NL_CLASS(BenchGlow, Behaviour)
public:
    float intensity = 0;
};
NL_REGISTER(BenchGlow) { c.field("intensity", &BenchGlow::intensity); }

// Setup happens before the timed loop, so parsing and object creation are not measured. One
// iteration is one whole world step, and the reported time is for all 100 animators together, not
// for one.
void BM_Anim100AnimatorsFrame(benchmark::State& state) {
    std::string error;
    auto ctl = AnimatorController::parse(R"({"parameters": [{"name": "Flip", "type": "Trigger"}],
      "layers": [{"states": [
        {"name": "A", "clip": {"length": 1, "loop": true, "curves": [
          {"path": "Arm", "property": "rotation.y", "keys": [[0, 0], [0.5, 40], [1, 0]]},
          {"path": "Arm", "property": "position.z", "keys": [[0, 0], [1, 1]]},
          {"path": "", "property": "BenchGlow.intensity", "keys": [[0, 0], [1, 2]]}]}},
        {"name": "B", "clip": {"length": 0.7, "loop": true, "curves": [
          {"path": "Arm", "property": "rotation.y", "keys": [[0, 40], [0.7, -40]]},
          {"path": "Arm/Light", "property": "active", "keys": [[0, 1], [0.35, 0]]}]}}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.2, "conditions": [{"param": "Flip", "mode": "If"}]},
                        {"from": "B", "to": "A", "duration": 0.2, "conditions": [{"param": "Flip", "mode": "If"}]}]}]})",
                                         "bench", error);
    if (!ctl) {
        state.SkipWithError(error.c_str());
        return;
    }
    World world;
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        auto& o = world.createObject("Rig" + std::to_string(i));
        // The names Arm and Light and their nesting must match the curve paths "Arm" and
        // "Arm/Light"; the empty path stands for the rig itself, which carries BenchGlow.
        auto& arm = world.createObject("Arm", &o.transform());
        world.createObject("Light", &arm.transform());
        o.addComponent<BenchGlow>();
        auto* a = o.addComponent<Animator>();
        a->controller = ctl;
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        // Triggers all rigs on every 30th step, half a second of simulated time. Both transitions
        // wait for the same trigger, so successive flips lead from A to B and back.
        if (++frame % 30 == 0)
            for (auto* a : animators) a->setTrigger("Flip");
        world.step(1.f / 60.f);
    }
}
BENCHMARK(BM_Anim100AnimatorsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
