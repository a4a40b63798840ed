/*
 * Moves an agent over the navigation mesh, with its whole walking state kept in Run. Calls such as
 * setDestination and resetPath only change that state; NavigationSystem calls step once a frame,
 * and there a waiting request becomes a path. A step places the agent if needed, picks up outside
 * moves of the transform, plans, steers, slides the position along the mesh and finally writes the
 * transform. That order matters, because planning starts from the placed position and steering
 * needs the planned corners. A new mesh or a disable drops the placement, so the next step with a
 * mesh has to place the agent again.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshDetail.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

NL_REGISTER(NavMeshAgent) {
    c.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .op("Stop", &NavMeshAgent::Stop)
        .op("Resume", &NavMeshAgent::Resume)
        .op("ResetPath", &NavMeshAgent::ResetPath)
        .op("SetDestinationTo", &NavMeshAgent::SetDestinationTo);
}

namespace {
// Bounds both the corridor's own buffer and the array computePath fills, so a path that was found
// always fits the corridor. A path cut off at this length ends on another polygon than the goal
// and counts as partial.
constexpr int kMaxCorridor = 512;
constexpr int kMaxCorners = 64;
}  // namespace

// pending and hasPath may both be true: after a new request the old path stays until computePath
// replaces it. The corridor's polygon references mean something only together with `mesh`, so the
// two are set together.
struct NavMeshAgent::Run {
    dtPathCorridor corridor;
    std::shared_ptr<NavMeshData> mesh;  // the mesh the corridor refers to
    bool placed = false;
    bool placeFailed = false;   // reported once
    bool pending = false;
    bool hasPath = false;
    bool stopped = false;
    bool warnedOffMesh = false;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    Vector3 destination{};
    Vector3 pos{};
    Vector3 velocity{};
    Vector3 written{};          // where it last put the transform
    float remaining = 0;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    int ncorners = 0;

    // Allocates the corridor's polygon buffer, which must exist before place or warp resets the
    // corridor.
    Run() { corridor.init(kMaxCorridor); }

    // Corners of the straight path ahead and the length along them.
    void refreshCorners() {
        // Cleared first, so without a path or mesh the result is no corners and length 0.
        ncorners = 0;
        remaining = 0;
        if (!hasPath || !mesh) return;
        auto& m = mesh->impl();
        // Detour leaves out corners practically at the agent's position, so the first one is the
        // next point to steer for.
        ncorners = corridor.findCorners(corners, flags, polys, kMaxCorners, m.query, &m.filter);
        // The length starts at the agent, not at the first corner: from (0,0,0) with corners
        // (3,0,0) and (3,0,4) it is 3 + 4 = 7.
        Vector3 prev = pos;
        for (int i = 0; i < ncorners; ++i) {
            Vector3 c = toVec(corners + i * 3);
            remaining += Vector3::distance(prev, c);
            prev = c;
        }
    }
};

NavMeshAgent::NavMeshAgent() : run_(std::make_unique<Run>()) {}
// Defined here because destroying the unique_ptr needs the complete Run type.
NavMeshAgent::~NavMeshAgent() = default;

// Binds the agent to the current mesh at the nearest point to its feet. It moves only the internal
// position; the transform follows once a step walks along a path. After a failure `placed` stays
// false, so each later step tries again.
bool NavMeshAgent::place() {
    Run& r = *run_;
    auto mesh = system_ ? system_->mesh() : nullptr;
    r.mesh = mesh;
    r.placed = false;
    if (!mesh) return false;
    // The transform stands baseOffset above the mesh: at height 1 with an offset of 1, the search
    // is around height 0.
    Vector3 at = transform().position() - Vector3{0, baseOffset, 0};
    Vector3 on;
    dtPolyRef ref = mesh->impl().nearestWithin(at, std::max(2.f, height), on);
    if (!ref) {
        // Keeps the repeated attempts from logging each frame; a successful placement, a warp or
        // enabling the agent rearms the warning.
        if (!r.placeFailed) {
            r.placeFailed = true;
            log::warning("NavMeshAgent on " + sceneObject().path() + ": not close enough to the navigation mesh");
        }
        return false;
    }
    r.placeFailed = false;
    r.placed = true;
    r.pos = on;
    r.corridor.reset(ref, dtv(on));
    r.velocity = {};
    // Takes the present transform as its own, or step would see the gap as a move made by someone
    // else.
    r.written = transform().position();
    return true;
}

// Called for each agent when the system's mesh is replaced. The destination survives, and a path
// under way turns into a new request, because the old polygon references mean nothing on another
// mesh.
void NavMeshAgent::meshChanged() {
    Run& r = *run_;
    r.placed = false;
    r.mesh.reset();
    if (r.hasPath) r.pending = true;  // plan again on the new mesh
    r.hasPath = false;
}

// Only records the request. An agent that has not yet tried to find its place is accepted, so this
// works right after enabling; while the world has no mesh the request simply waits.
bool NavMeshAgent::setDestination(const Vector3& target) {
    Run& r = *run_;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        log::error("NavMeshAgent.setDestination on " + sceneObject().path() + ": the destination is not a finite point");
        return false;
    }
    // Known to be off the mesh (or disabled): refuse, as the caller would expect.
    bool off = !system_ || (system_->mesh() && !r.placed && r.placeFailed);
    if (off) {
        if (!r.warnedOffMesh) {
            r.warnedOffMesh = true;
            log::error("NavMeshAgent.setDestination on " + sceneObject().path() +
                       ": only an active agent placed on a navigation mesh can be given a destination");
        }
        return false;
    }
    r.destination = target;
    r.pending = true;
    return true;
}

void NavMeshAgent::SetDestinationTo(SceneObject* target) {
    if (!target) {
        log::warning("NavMeshAgent.SetDestinationTo on " + sceneObject().path() + ": no target object");
        return;
    }
    setDestination(target->transform().position());
}

Vector3 NavMeshAgent::destination() const { return run_->destination; }
float NavMeshAgent::remainingDistance() const {
    // Infinity keeps a test such as "remaining below 0.5" from taking an unplanned path for an
    // arrival.
    if (run_->pending) return std::numeric_limits<float>::infinity();
    return run_->hasPath ? run_->remaining : 0.f;
}
bool NavMeshAgent::pathPending() const { return run_->pending; }
bool NavMeshAgent::hasPath() const { return run_->hasPath; }
NavMeshPathStatus NavMeshAgent::pathStatus() const { return run_->status; }
bool NavMeshAgent::isStopped() const { return run_->stopped; }
void NavMeshAgent::setStopped(bool s) {
    run_->stopped = s;
    if (s) run_->velocity = {};
}
Vector3 NavMeshAgent::velocity() const { return run_->velocity; }
bool NavMeshAgent::isOnNavMesh() const { return run_->placed; }

// Forgets the path but not the destination value. The corridor shrinks to the polygon underfoot,
// which exists only while the agent is placed.
void NavMeshAgent::resetPath() {
    Run& r = *run_;
    r.pending = false;
    r.hasPath = false;
    r.status = NavMeshPathStatus::Invalid;
    r.remaining = 0;
    r.ncorners = 0;
    if (r.placed) r.corridor.reset(r.corridor.getFirstPoly(), dtv(r.pos));
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
    std::vector<Vector3> out;
    for (int i = 0; i < run_->ncorners; ++i) out.push_back(toVec(run_->corners + i * 3));
    return out;
}

// Takes a transform position, so baseOffset comes off before the search and goes back on
// afterwards. On failure nothing has changed.
bool NavMeshAgent::warp(const Vector3& p) {
    Run& r = *run_;
    auto mesh = system_ ? system_->mesh() : nullptr;
    if (!mesh) return false;
    Vector3 on;
    dtPolyRef ref = mesh->impl().nearestWithin(p - Vector3{0, baseOffset, 0}, std::max(2.f, height), on);
    if (!ref) return false;
    r.mesh = mesh;
    r.placed = true;
    r.placeFailed = false;
    r.pos = on;
    r.velocity = {};
    r.corridor.reset(ref, dtv(on));
    // hasPath must be read before it is cleared, or the walk would end here instead of being
    // planned again.
    if (r.hasPath) r.pending = true;  // walks on toward the same destination from here
    r.hasPath = false;
    if (updatePosition) {
        transform().setPosition(on + Vector3{0, baseOffset, 0});
        // Read back rather than copied from the computed value, so step later compares with what
        // the transform itself reports.
        r.written = transform().position();
    }
    return true;
}

// Needs a placed agent with r.mesh set, which step ensures before calling. Whatever the outcome,
// the request is used up; a failure is not tried again by itself.
void NavMeshAgent::computePath() {
    Run& r = *run_;
    r.pending = false;
    auto& m = r.mesh->impl();
    Vector3 end;
    // A destination off the mesh goes to the nearest point on it.
    dtPolyRef eref = m.nearestWithin(r.destination, 1000.f, end);
    if (!eref) {
        r.hasPath = false;
        r.status = NavMeshPathStatus::Invalid;
        return;
    }
    dtPolyRef path[kMaxCorridor];
    int n = 0;
    dtStatus st = m.query->findPath(r.corridor.getFirstPoly(), eref, dtv(r.pos), dtv(end), &m.filter, path, &n,
                                    kMaxCorridor);
    if (dtStatusFailed(st) || n == 0) {
        r.hasPath = false;
        r.status = NavMeshPathStatus::Invalid;
        return;
    }
    // Not reaching the goal polygon is no failure: the agent walks as far as the found polygons
    // lead.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || path[n - 1] != eref;
    if (partial) {
        // The end moves onto the last polygon reached, since the corridor's target has to lie in
        // its last polygon.
        float c[3];
        m.query->closestPointOnPoly(path[n - 1], dtv(end), c, nullptr);
        end = toVec(c);
    }
    r.corridor.setCorridor(dtv(end), path, n);
    r.hasPath = true;
    r.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    r.refreshCorners();
}

void NavMeshAgent::step(float dt) {
    Run& r = *run_;
    if (!system_ || !system_->mesh()) return;
    // Comparing the pointers also catches a mesh swapped since the last placement.
    if (!r.placed || r.mesh != system_->mesh()) {
        if (!place()) {
            // A request made before the agent turned out to be off the mesh is dropped, so
            // pathPending does not stay true.
            r.pending = false;
            return;
        }
    }
    // Someone else moved the transform (a script, a teleport): carry on from there.
    if (updatePosition && Vector3::distance(transform().position(), r.written) > 1e-3f) {
        // Must come before planning: warp turns a current path into a request, which is then
        // planned from the new position in this same step.
        if (!warp(transform().position())) return;
    }
    if (r.pending) computePath();
    if (!r.hasPath) {
        r.velocity = {};
        return;
    }
    auto& m = r.mesh->impl();
    r.refreshCorners();
    if (r.stopped || dt <= 0.f) {
        // A zero time step alone keeps the velocity, so the agent goes on at its old speed when
        // time runs again.
        if (r.stopped) r.velocity = {};
        return;
    }

    const float stopAt = std::max(0.f, stoppingDistance);
    Vector3 desired{};
    if (r.ncorners > 0 && r.remaining > stopAt + 1e-3f) {
        Vector3 next = toVec(r.corners);
        Vector3 d = next - r.pos;
        // Steering is horizontal only; the height comes from the mesh when the corridor moves.
        d.y = 0;
        // Braking uses v = sqrt(2 * a * d). With acceleration 8, 1 m left allows 4 m/s, so a speed
        // of 3.5 is kept; 0.25 m left allows only 2 m/s.
        float want = std::max(0.f, speed);
        // Brakes so that the speed reaches 0 where it should stop.
        if (autoBraking) want = std::min(want, std::sqrt(2.f * std::max(acceleration, 1e-3f) * (r.remaining - stopAt)));
        desired = d.normalized() * want;
    }
    Vector3 dv = desired - r.velocity;
    // Limits turns and braking as well as speeding up, because the change is taken as a vector.
    // Acceleration 8 at 0.02 s gives 0.16 m/s per step, so 3.5 m/s takes 22 steps from rest.
    float maxDv = std::max(acceleration, 0.f) * dt;
    if (dv.magnitude() > maxDv) dv = dv.normalized() * maxDv;
    r.velocity += dv;
    Vector3 stepV = r.velocity * dt;
    // Never past the end of the path (nor, braking, past the stopping point).
    if (r.ncorners > 0) {
        // At 3.5 m/s and 0.02 s the step is 0.07 m; with 0.05 m left it is shortened to 0.05.
        float limit = autoBraking ? std::max(0.f, r.remaining - stopAt) : r.remaining;
        if (r.ncorners == 1) limit = std::min(limit, Vector3::distance(r.pos, toVec(r.corners)));
        float len = stepV.magnitude();
        if (len > limit && len > 0) {
            stepV = stepV * (limit / len);
            if (r.ncorners == 1 && limit < 1e-4f) r.velocity = {};
        }
    }
    Vector3 target = r.pos + stepV;
    // Slides along the mesh and stops at its edges, so the position read back can differ from the
    // target.
    r.corridor.movePosition(dtv(target), m.query, &m.filter);
    Vector3 moved = toVec(r.corridor.getPos());
    r.pos = moved;
    // Measured again after the move, so callers see the distance left from the new position. The
    // path stays set even after arrival.
    r.refreshCorners();
    if (r.remaining <= stopAt + 1e-3f && desired.sqrMagnitude() == 0.f && autoBraking) r.velocity = {};

    Transform& t = transform();
    if (updateRotation) {
        Vector3 flat{r.velocity.x, 0, r.velocity.z};
        // Below 0.01 m/s the direction means little, so the agent keeps its facing.
        if (flat.sqrMagnitude() > 1e-4f) {
            Quaternion want = Quaternion::lookRotation(flat.normalized());
            t.setRotation(Quaternion::rotateTowards(t.rotation(), want, std::max(0.f, angularSpeed) * dt));
        }
    }
    if (updatePosition) {
        t.setPosition(r.pos + Vector3{0, baseOffset, 0});
        r.written = t.position();
    }
}

void NavMeshAgent::onEnable() {
    system_ = &NavigationSystem::of(world());
    auto& v = system_->agents_;
    // The search avoids a double entry, which would step the agent twice a frame.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    run_->placed = false;
    run_->placeFailed = false;
    run_->warnedOffMesh = false;
}

void NavMeshAgent::onDisable() {
    if (system_) {
        auto& v = system_->agents_;
        auto it = std::find(v.begin(), v.end(), this);
        // Only blanked, because frameUpdate may be walking this list right now; it removes the
        // empty slots after its loop.
        if (it != v.end()) *it = nullptr, system_->dirty_ = true;
    }
    system_ = nullptr;
    // A disabled agent leaves the mesh; enabled again it starts without a path.
    run_->placed = false;
    run_->pending = false;
    run_->hasPath = false;
    run_->velocity = {};
    run_->mesh.reset();
}

// Harmless after an earlier onDisable: system_ is then null and the list is left alone.
void NavMeshAgent::onDestroy() { onDisable(); }

}  // namespace engine
