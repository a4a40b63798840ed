/*
 * Turns each physics callback into a line of text, such as "contact enter Floor", that tests can
 * count or compare in order.
 */
#include "tests/engine/physics/PhysicsProbe.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine::test {

NL_REGISTER(PhysicsProbe) {}

void PhysicsProbe::note(const char* what, Collider& other) {
    if (destroyed) ++callsAfterDestroy;
    events.push_back(std::string(what) + " " + other.sceneObject().name());
}

void PhysicsProbe::onContactEnter(const Collision& c) {
    note("contact enter", *c.collider);
    // A contact without points records a zero normal, so both vectors keep matching indices.
    enterNormals.push_back(c.contacts.empty() ? Vector3::zero() : c.contacts.front().normal);
    relativeVelocities.push_back(c.relativeVelocity);
}

int PhysicsProbe::count(const std::string& what) const {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
}

std::vector<std::string> PhysicsProbe::folded() const {
    std::vector<std::string> out;
    // Only a repeated stay is dropped; a doubled enter or exit remains visible.
    for (const auto& e : events)
        if (out.empty() || out.back() != e || e.find(" stay ") == std::string::npos) out.push_back(e);
    return out;
}

}  // namespace engine::test
