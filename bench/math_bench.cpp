// Costs of the math the frame loop leans on: transform composition, rotation, noise.
// Links against benchmark_main.
#include <benchmark/benchmark.h>

#include "engine/math/Math.h"

namespace {

using namespace engine;

// Times small pieces of math one at a time, handing each result to DoNotOptimize so the compiler
// cannot discard the work. The rotation, Euler and smoothing loops feed their result into the next
// iteration, while the matrix loops repeat the same inputs.
void BM_QuaternionRotateVector(benchmark::State& state) {
    Quaternion q = Quaternion::euler(12, 34, 56);
    Vector3 v{1, 2, 3};
    for (auto _ : state) {
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QuaternionRotateVector);

void BM_TrsTimesParent(benchmark::State& state) {
    Matrix4x4 parent = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 45, 0), Vector3::one());
    Quaternion q = Quaternion::euler(10, 20, 30);
    for (auto _ : state) {
        // The local matrix is rebuilt each time, so the figure covers trs() as well as the
        // product; the parent and the quaternion are prepared outside.
        Matrix4x4 world = parent * Matrix4x4::trs({0, 1, 0}, q, {2, 2, 2});
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_TrsTimesParent);

void BM_MatrixInverse(benchmark::State& state) {
    Matrix4x4 m = Matrix4x4::perspective(60, 1.5f, 0.1f, 100) * Matrix4x4::lookAt({1, 2, 3}, {0, 0, 10});
    for (auto _ : state) benchmark::DoNotOptimize(m.inverse());
}
BENCHMARK(BM_MatrixInverse);

void BM_EulerRoundTrip(benchmark::State& state) {
    Vector3 e{10, 200, 350};
    for (auto _ : state) {
        e = Quaternion::euler(e).eulerAngles();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_EulerRoundTrip);

void BM_PerlinNoise(benchmark::State& state) {
    float x = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(perlinNoise(x, 0.37f));
        x += 0.013f;
    }
}
BENCHMARK(BM_PerlinNoise);

void BM_SmoothDampVector(benchmark::State& state) {
    Vector3 p{}, v{};
    for (auto _ : state) {
        // v carries the velocity from one call to the next, so it has to live outside the loop
        // along with p.
        p = mathf::smoothDamp(p, {5, 0, 5}, v, 0.3f, mathf::Infinity, 1.f / 60.f);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_SmoothDampVector);

}  // namespace
