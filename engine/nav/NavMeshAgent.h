#pragma once
// A walker on the navigation mesh. setDestination asks for a path, which the
// NavigationSystem finds in its next step (until then pathPending() is true); each frame
// the agent accelerates along it, slows down for the end (autoBraking), turns toward where
// it goes, and moves its transform.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent final : public Behaviour {
    NL_CLASS(NavMeshAgent, Behaviour)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;            // m/s
    float angularSpeed = 120;      // degrees/s
    float acceleration = 8;        // m/s²
    float stoppingDistance = 0;    // metres short of the destination where it stops
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;          // the transform stands this far above the mesh
    bool autoBraking = true;       // slows down to stop at the end instead of running past it
    bool updatePosition = true;
    bool updateRotation = true;

    // Asks for a path to the point (or to the nearest point on the mesh). False, with an
    // error logged once, when the agent is not on a navigation mesh.
    bool setDestination(const Vector3& target);
    Vector3 destination() const;
    // Along the path to its end; infinity while the path is pending, 0 without a path.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Stopped agents stand still and keep their path; resuming walks on along it.
    bool isStopped() const;
    void setStopped(bool stopped);
    void resetPath();
    Vector3 velocity() const;
    // Moves the agent to the point on the mesh nearest `position`; false if there is none.
    bool warp(const Vector3& position);
    bool isOnNavMesh() const;
    // The corners ahead, from the agent's position to the end of its path.
    std::vector<Vector3> pathCorners() const;

    // For scene bindings.
    void Stop() { setStopped(true); }
    void Resume() { setStopped(false); }
    void ResetPath() { resetPath(); }
    void SetDestinationTo(SceneObject* target);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Run;

private:
    friend class NavigationSystem;
    void step(float dt);
    bool place();
    void computePath();
    void meshChanged();

    std::unique_ptr<Run> run_;
    NavigationSystem* system_ = nullptr;
};

}  // namespace engine
