#include "game/story/MoveTowardsTarget.h"

#include "engine/core/Time.h"

using namespace engine;

NL_REGISTER(MoveTowardsTarget) {
    c.field("target", &MoveTowardsTarget::target).field("speed", &MoveTowardsTarget::speed);
}

void MoveTowardsTarget::onFrame() {
    if (!target) return;
    transform().setPosition(Vector3::moveTowards(transform().position(), target->position(), speed * Time::deltaTime()));
}

NL_REGISTER(LookAtTarget) { c.field("target", &LookAtTarget::target); }

void LookAtTarget::onFrame() {
    if (!target) return;
    Vector3 d = target->position() - transform().position();
    d.y = 0;
    // Straight above or below there is no heading to take: keep the one we have.
    if (d.sqrMagnitude() < 1e-12f) return;
    transform().setRotation(Quaternion::lookRotation(d));
}
