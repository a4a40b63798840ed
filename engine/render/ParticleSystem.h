#pragma once
// CPU particles drawn as camera-facing billboards. Simulated in the world's frame update
// even without a display, so counts can be checked headless.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"

namespace engine {

class Texture;

struct ParticleBurst {
    NL_RECORD(ParticleBurst)
    float time = 0;     // seconds into each cycle
    int count = 10;
};

class ParticleSystem : public Behaviour {
    NL_CLASS(ParticleSystem, Behaviour)
public:
    enum class Space { Local, World };
    enum class Shape { Point, Sphere, Hemisphere, Cone, Box };
    enum class BlendMode { Additive, Alpha };

    // Main.
    float duration = 5.f;           // seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.f;      // seconds
    float startSpeed = 5.f;         // m/s along the emission direction
    float startSize = 1.f;          // metres
    Color startColor = Color::white();
    float variation = 0.f;          // 0..1: start lifetime, speed and size each vary down by up to this fraction
    float gravityModifier = 0.f;    // x 9.81 m/s^2 downwards
    float drag = 0.f;               // per second, slows particles
    int maxParticles = 1000;
    Space simulationSpace = Space::Local;
    // Emission.
    float emissionRate = 10.f;      // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape (in the object's frame: the cone opens along +z).
    Shape shape = Shape::Cone;
    float shapeAngle = 25.f;        // cone half-angle, degrees
    float shapeRadius = 1.f;
    Vector3 shapeBox{1, 1, 1};
    // Over the lifetime (0 = birth, 1 = death).
    AnimationCurve sizeOverLifetime;        // multiplier; no keys: constant 1
    std::vector<Color> colorOverLifetime;   // multiplies startColor, evenly spaced keys; empty: constant
    // Look.
    BlendMode blend = BlendMode::Additive;
    std::shared_ptr<Texture> texture;       // null: a soft round dot

    struct Particle {
        Vector3 position;   // in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        Color color;
    };

    void play();
    // Stops emitting; living particles fade out unless `clear`.
    void stop(bool clear = false);
    void stopEmitting() { stop(false); }  // "Stop" by name (scene events, animation events)
    void clear() { particles_.clear(); }
    void emit(int count);
    // True from play() until stopped, or, when not looping, until its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its current age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    // World-space position of a particle.
    Vector3 worldPosition(const Particle& p) const;
    Bounds bounds() const;

    // One step of simulated time (the world calls it every frame with the frame time).
    void simulate(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void spawn();
    std::vector<Particle> particles_;
    Random rng_;
    float time_ = 0, emitCarry_ = 0;
    int cycle_ = 0;
    std::vector<bool> burstDone_;
    bool playing_ = false, emitting_ = false;
};

}  // namespace engine
