// Sound cost per frame: 64 positional sources (half of them looping beds, half firing
// one-shots) mixed down and handed to the device (the null device headless).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// Builds a world with one listener and an 8 x 8 grid of sources that share one generated clip,
// then times whole world steps of 1/60 s. Even-numbered sources loop from the start, while odd
// ones get a one-shot at every tenth iteration. Those one-shot calls sit inside the timed loop, so
// their cost is averaged in.
void BM_Audio64SourcesFrame(benchmark::State& state) {
    std::vector<std::int16_t> pcm(22050);
    // One second of mono tone at 22050 samples; the peak of 8000 stays well inside the 16-bit
    // range, so the cast cannot overflow.
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(8000 * std::sin(0.05 * double(i)));
    auto clip = AudioClip::create("tone", pcm, 1, 22050);
    World world;
    world.createObject("Ears").addComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
        auto& o = world.createObject("S" + std::to_string(i));
        o.transform().setPosition({static_cast<float>(i % 8) * 3.f, 0, static_cast<float>(i / 8) * 3.f});
        auto* s = o.addComponent<AudioSource>();
        s->clip = clip;
        s->spatialBlend = 1;
        s->loop = i % 2 == 0;
        if (s->loop) s->play();
        sources.push_back(s);
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 10 == 0)
            for (std::size_t i = 1; i < sources.size(); i += 2) sources[i]->playOneShot(clip, 0.5f);
        world.step(1.f / 60.f);
    }
}
BENCHMARK(BM_Audio64SourcesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
