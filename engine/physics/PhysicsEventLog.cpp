/*
 * Turns the trigger and contact callbacks of its object into log lines. Each callback checks the
 * switch for its kind, the two stay callbacks also check the stays switch, and what passes goes
 * with a fixed phrase and the other collider to one shared formatter.
 */
#include "engine/physics/PhysicsEventLog.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace engine {

NL_REGISTER(PhysicsEventLog) {
    c.field("label", &PhysicsEventLog::label)
        .field("triggers", &PhysicsEventLog::triggers)
        .field("contacts", &PhysicsEventLog::contacts)
        .field("stays", &PhysicsEventLog::stays);
}

void PhysicsEventLog::line(const char* what, const Collider& other) const {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", Time::time());
    // An empty label falls back to the object's own path; with label "Door" a line reads "Door
    // trigger exit", then the other object's path and the time.
    log::info((label.empty() ? sceneObject().path() : label) + " " + what + " " + other.sceneObject().path() + " at " + t + " s");
}

void PhysicsEventLog::onTriggerEnter(Collider& o) {
    if (triggers) line("trigger enter", o);
}
void PhysicsEventLog::onTriggerStay(Collider& o) {
    if (triggers && stays) line("trigger stay", o);
}
void PhysicsEventLog::onTriggerExit(Collider& o) {
    if (triggers) line("trigger exit", o);
}
void PhysicsEventLog::onContactEnter(const Collision& c) {
    if (contacts) line("contact enter", *c.collider);
}
void PhysicsEventLog::onContactStay(const Collision& c) {
    if (contacts && stays) line("contact stay", *c.collider);
}
void PhysicsEventLog::onContactExit(const Collision& c) {
    if (contacts) line("contact exit", *c.collider);
}

}  // namespace engine
