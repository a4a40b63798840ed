#pragma once
// A simulated body. Its colliders are those on its object and on descendants without a
// body of their own; its centre of mass is the object's origin. Forces act on the next
// physics step; impulses and velocity changes act at once.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

namespace physics::detail {
struct BodyRec;
}

enum class ForceMode {
    Force,           // newtons, over the next step: dv = F dt / m
    Acceleration,    // m/s^2, over the next step, mass ignored: dv = a dt
    Impulse,         // newton-seconds, now: dv = J / m
    VelocityChange,  // m/s, now, mass ignored
};

class Rigidbody : public Behaviour {
    NL_CLASS(Rigidbody, Behaviour)
public:
    ~Rigidbody() override;

    float mass = 1;             // kg; clamped to at least 1e-6
    float drag = 0;             // 1/s: each step v *= max(0, 1 - drag dt)
    float angularDrag = 0.05f;  // 1/s, the same for the spin
    float maxAngularVelocity = 7;  // rad/s
    bool useGravity = true;
    // Moved only by its transform (or movePosition); pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    // Locks rotation about world axes.
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    // Asks for smooth drawing. Every moving dynamic body is drawn between its last two
    // steps while smooth motion is on (physics::setSmoothMotion), so this only records the
    // wish; the transform always holds the simulated pose.
    bool interpolate = false;

    void setFreezeRotation(bool all) { freezeRotationX = freezeRotationY = freezeRotationZ = all; }
    bool freezeRotation() const { return freezeRotationX && freezeRotationY && freezeRotationZ; }

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;       // rad/s, world axes
    void setAngularVelocity(const Vector3& w);
    Vector3 pointVelocity(const Vector3& worldPoint) const;

    // Pose of the body in the simulation.
    Vector3 position() const;
    Quaternion rotation() const;
    // Pose it is drawn at this frame: with smooth motion, a blend of its last two steps by
    // the time since the last one (at most one step behind); otherwise, and when it was
    // moved by hand since the last step, its transform's pose.
    Vector3 drawnPosition() const;
    Quaternion drawnRotation() const;
    // Teleports (no sweep, no push).
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    // Kinematic: reaches the pose over the next step, pushing what is in the way.
    // Dynamic: put there on the next step, drawn as a move from where it was (setPosition
    // and setRotation jump, and so does a move of more than 10 m).
    void movePosition(const Vector3& p);
    void moveRotation(const Quaternion& q);

    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `position` for a body within `radius` (measured to its nearest
    // collider point), falling off linearly to zero at the radius; radius 0 means no limit
    // and no fall-off. The push comes from `upwardsModifier` metres below the position,
    // which lifts what it hits. Acts at the centre of mass.
    void addExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics world: its record while enabled, and the velocities kept while the
    // body is out of the world (disabled, or its object inactive).
    physics::detail::BodyRec* rec = nullptr;
    Vector3 idleVelocity, idleAngularVelocity;
};

}  // namespace engine
