/*
 * Emits, moves and retires particles on the CPU and answers what a renderer asks about them: size,
 * colour, world position and bounds. play() starts the cycle clock, and simulate() then ages the
 * living particles, removes the dead and emits new ones through emit() and spawn(). Two flags
 * steer this: `emitting_` lets simulate() create particles, while `playing_` can outlast it until
 * the last particle of a one-shot effect dies. Positions are kept in the simulation space, so
 * readers go through worldPosition().
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Texture.h"

namespace engine {

NL_REGISTER(ParticleBurst) { c.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count); }

NL_REGISTER(ParticleSystem) {
    // The numbers must follow the order of the enumerators in the class; a value inserted in the
    // middle shifts those after it.
    registerEnum<ParticleSystem::Space>("SimulationSpace", {{"Local", 0}, {"World", 1}});
    registerEnum<ParticleSystem::Shape>("ParticleShape", {{"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}, {"Box", 4}});
    registerEnum<ParticleSystem::BlendMode>("ParticleBlend", {{"Additive", 0}, {"Alpha", 1}});
    c.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("variation", &ParticleSystem::variation)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeBox", &ParticleSystem::shapeBox)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("blend", &ParticleSystem::blend)
        .field("texture", &ParticleSystem::texture)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stopEmitting)
        .op("Clear", &ParticleSystem::clear)
        .op("Emit", &ParticleSystem::emit);
}

// Each system draws from its own generator, so the number of particles it spawns does not disturb
// the sequence other users of random() see.
void ParticleSystem::onCreate() { rng_.seed(random().nextUInt()); }

void ParticleSystem::onEnable() {
    RenderScene::add(RenderScene::of(world()).particleSystems, this);
    // A play() made before enabling is kept; onDisable() clears the flag, so the next enable
    // starts a new run.
    if (playOnAwake && !playing_) play();
}

void ParticleSystem::onDisable() {
    if (auto* rs = RenderScene::find(world())) RenderScene::remove(rs->particleSystems, this);
    // Like any effect on a hidden object: gone, and it starts afresh when shown again.
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::play() {
    if (playing_ && emitting_) return;  // already running: keep going (callers play every frame)
    if (!playing_) {
        time_ = 0;
        cycle_ = 0;
        emitCarry_ = 0;
        burstDone_.assign(bursts.size(), false);
    }
    playing_ = emitting_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
    // Particles left alive still age and die, because simulate() moves them before it looks at the
    // flags.
    emitting_ = false;
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    // The cap is checked before each spawn and the surplus is dropped, not saved for later. A
    // negative `maxParticles` counts as 0.
    for (int i = 0; i < count && particleCount() < std::max(0, maxParticles); ++i) spawn();
}

void ParticleSystem::spawn() {
    Particle p;
    float vary = mathf::clamp01(variation);
    // Only ever reduces the value: a speed of 8 with variation 0.25 lands between 6 and 8. Each
    // call makes its own draw, so lifetime, size and speed vary independently.
    auto varied = [&](float v) { return v * (1.f - vary * rng_.value()); };
    // The floor keeps age / lifetime in sizeOf() and colorOf() from dividing by zero.
    p.lifetime = std::max(1e-3f, varied(startLifetime));
    p.size = varied(startSize);
    p.color = startColor;
    float speed = varied(startSpeed);
    Vector3 pos, dir{0, 0, 1};
    switch (shape) {
        case Shape::Point: dir = rng_.onUnitSphere(); break;
        case Shape::Sphere:
            dir = rng_.onUnitSphere();
            // The cube root spreads points evenly through the volume: a draw of 0.125 gives half
            // the radius, and the inner half holds an eighth of the sphere. Without it they would
            // crowd the centre.
            pos = dir * (shapeRadius * std::cbrt(rng_.value()));
            break;
        case Shape::Hemisphere:
            dir = rng_.onUnitSphere();
            if (dir.z < 0) dir.z = -dir.z;
            pos = dir * (shapeRadius * std::cbrt(rng_.value()));
            break;
        case Shape::Cone: {
            Vector2 disc = rng_.insideUnitCircle();
            pos = Vector3{disc.x, disc.y, 0} * shapeRadius;
            float spread = std::tan(mathf::clamp(shapeAngle, 0.f, 89.f) * mathf::Deg2Rad);
            // The same disc point sets both start and direction, so particles fan out: straight
            // ahead at the centre, the full angle at the rim. At 25 degrees the spread is 0.466,
            // and halfway out the tilt is about 13 degrees. The clamp to 89 keeps the tangent
            // finite.
            dir = Vector3{disc.x * spread, disc.y * spread, 1.f}.normalized();
            break;
        }
        case Shape::Box:
            pos = {(rng_.value() - 0.5f) * shapeBox.x, (rng_.value() - 0.5f) * shapeBox.y, (rng_.value() - 0.5f) * shapeBox.z};
            dir = {0, 0, 1};
            break;
    }
    // World particles are converted once, at birth, so moving the object later leaves them behind;
    // local ones follow it.
    if (simulationSpace == Space::World) {
        pos = transform().transformPoint(pos);
        dir = transform().transformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what exists.
    Vector3 gravity{0, -9.81f * gravityModifier, 0};
    // Local particles move in the object's frame: gravity turned into it.
    if (simulationSpace == Space::Local && gravityModifier != 0) gravity = transform().inverseTransformDirection(gravity);
    // Exponential, so the damping does not depend on the frame rate: two half steps multiply to
    // the same factor as one whole step.
    float dragFactor = drag > 0 ? std::exp(-drag * dt) : 1.f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
    }
    // Removed before emission, so the dead free their places under `maxParticles` in the same
    // step. New particles are added after the move and stay at age 0 until the next call.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) {
        if (playing_ && particles_.empty()) playing_ = false;
        return;
    }
    // Emit over this step, then bursts that came due, cycle by cycle.
    float remaining = dt;
    // A step of zero still makes one pass, so a burst at time 0 can fire; the break at the end
    // stops it there.
    while (remaining > 0 || dt == 0) {
        float cycleLen = std::max(1e-3f, duration);
        // Cut at the end of the cycle: with duration 1, time 0.9 and a step of 0.3, the loop does
        // 0.1, wraps, then does 0.2.
        float step = std::min(remaining, cycleLen - time_);
        emitCarry_ += std::max(0.f, emissionRate) * step;
        int n = static_cast<int>(emitCarry_);
        // The fraction carries over: 10 per second at 60 steps a second adds 0.167 each time,
        // about one particle every sixth step.
        emitCarry_ -= static_cast<float>(n);
        emit(n);
        float before = time_;
        time_ += step;
        remaining -= step;
        for (std::size_t i = 0; i < bursts.size(); ++i) {
            // Editing `bursts` while playing can change its length, so the flags are renewed
            // before they are indexed.
            if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), false);
            // Both ends of the window are inclusive with a small tolerance, so a burst on a step
            // boundary matches two steps; the flag keeps it to one firing per cycle. A burst timed
            // past the duration does not fire.
            if (!burstDone_[i] && bursts[i].time >= before - 1e-6f && bursts[i].time <= time_ + 1e-6f &&
                bursts[i].time < cycleLen + 1e-6f) {
                burstDone_[i] = true;
                emit(bursts[i].count);
            }
        }
        if (time_ >= cycleLen - 1e-6f) {
            if (!loop) {
                emitting_ = false;
                if (particles_.empty()) playing_ = false;
                return;
            }
            // The clock and the burst flags start over, but `emitCarry_` is kept so the rate stays
            // even across the seam.
            time_ = 0;
            ++cycle_;
            burstDone_.assign(bursts.size(), false);
        }
        if (dt == 0) break;
    }
}

float ParticleSystem::sizeOf(const Particle& p) const {
    if (sizeOverLifetime.keys.empty()) return p.size;
    return p.size * sizeOverLifetime.evaluate(mathf::clamp01(p.age / p.lifetime));
}

Color ParticleSystem::colorOf(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.color;
    // A single colour has no neighbour to blend with, and size() - 2 below would wrap round.
    if (colorOverLifetime.size() == 1) return p.color * colorOverLifetime.front();
    float t = mathf::clamp01(p.age / p.lifetime) * static_cast<float>(colorOverLifetime.size() - 1);
    // With three colours, 0.75 of a lifetime gives t = 1.5, halfway from the second to the third.
    // At the very end t = 2 is held to pair 1 with a blend of 1, the last colour.
    std::size_t i = std::min(static_cast<std::size_t>(t), colorOverLifetime.size() - 2);
    return p.color * Color::lerp(colorOverLifetime[i], colorOverLifetime[i + 1], t - static_cast<float>(i));
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : transform().transformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), {}};
    // Starts from a real particle, as a default box would pull the world origin into the bounds.
    Bounds b{worldPosition(particles_.front()), {}};
    float pad = 0;
    for (auto& p : particles_) {
        b.encapsulate(worldPosition(p));
        pad = std::max(pad, sizeOf(p));
    }
    // Half the largest current size on every side, since the box so far holds only the particles'
    // centres.
    b.extents += Vector3{pad, pad, pad} * 0.5f;
    return b;
}

}  // namespace engine
