#pragma once
#include <cstdint>

namespace engine {

// The world's clock. Frame time is min(real frame time, 1/3 s) x time scale; inside a
// physics step it is the fixed step.
struct Clock {
    double time = 0;            // scaled seconds since start
    double unscaledTime = 0;
    double sceneStartTime = 0;  // scaled time at the last scene load
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.f / 3.f;
    double accumulator = 0;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

// Read-only views of the current world's clock, plus the time scale.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float dt);
    static float time();
    static float unscaledTime();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void setTimeScale(float s);
    static std::uint64_t frameCount();
    static bool inPhysicsStep();
};

}  // namespace engine
