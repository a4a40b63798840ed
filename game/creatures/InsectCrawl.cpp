/*
 * Moves an object along a closed loop of waypoints by alternating two phases, crawling and
 * turning. onFrame runs one phase per frame, and isMoving and isRotating hand over to each other
 * when a phase is done. The index advances only after the turn, so both phases use the same
 * waypoint.
 */
#include "game/creatures/InsectCrawl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

NL_REGISTER(InsectCrawl) {
    c.field("waypoints", &InsectCrawl::waypoints)
        .field("speed", &InsectCrawl::speed)
        .field("rotationSpeed", &InsectCrawl::rotationSpeed)
        .field("currentWaypointIndex", &InsectCrawl::currentWaypointIndex)
        .field("isMoving", &InsectCrawl::isMoving)
        .field("isRotating", &InsectCrawl::isRotating);
}

void InsectCrawl::onFirstFrame() {
    if (waypoints.empty()) log::warning("InsectCrawl on " + sceneObject().path() + ": no waypoints; it stays put");
}

void InsectCrawl::onFrame() {
    int n = static_cast<int>(waypoints.size());
    if (n == 0) return;
    // The index can be set from the scene, so it is brought back into range before it is used.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= n) currentWaypointIndex = 0;
    Transform* w = waypoints[currentWaypointIndex].get();
    if (!w) {
        if (!warned_) log::warning("InsectCrawl on " + sceneObject().path() + ": a waypoint is missing; skipped");
        warned_ = true;
        // Skips one entry per frame; if all are missing, the index goes round while the insect
        // stays still.
        currentWaypointIndex = (currentWaypointIndex + 1) % n;
        return;
    }
    Transform& t = transform();
    float dt = Time::deltaTime();
    if (isMoving) {
        Vector3 p = Vector3::moveTowards(t.position(), w->position(), speed * dt);
        t.setPosition(p);
        // moveTowards stops at the target instead of passing it, so this small margin is enough to
        // detect arrival.
        if (Vector3::distance(p, w->position()) < 0.001f) {
            isMoving = false;
            isRotating = true;
        }
    } else if (isRotating) {
        // At the default 2 degrees per second, a quarter turn takes about 45 s.
        Quaternion q = Quaternion::rotateTowards(t.rotation(), w->rotation(), rotationSpeed * dt);
        t.setRotation(q);
        if (Quaternion::angle(q, w->rotation()) < 0.1f) {
            // Removes the last fraction of a degree, so the next crawl starts with exactly the
            // waypoint's orientation.
            t.setRotation(w->rotation());
            isRotating = false;
            isMoving = true;
            currentWaypointIndex = (currentWaypointIndex + 1) % n;
        }
    }
}
