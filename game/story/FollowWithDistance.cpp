#include "game/story/FollowWithDistance.h"

#include "engine/core/Time.h"

using namespace engine;

NL_REGISTER(FollowWithDistance) {
    c.field("target", &FollowWithDistance::target)
        .field("followDistance", &FollowWithDistance::followDistance)
        .field("fixedYPosition", &FollowWithDistance::fixedYPosition);
}

void FollowWithDistance::onFrame() {
    if (!target) return;
    Vector3 t = target->position();
    // Normalised in 3D but only the horizontal part is used: with a height difference the
    // horizontal gap ends up shorter than followDistance. Zero length gives zero.
    Vector3 d = (transform().position() - t).normalized();
    transform().setPosition({t.x + d.x * followDistance, fixedYPosition, t.z + d.z * followDistance});
}

NL_REGISTER(MoveAwayAndCloser) {
    c.field("player", &MoveAwayAndCloser::player)
        .field("moveSpeed", &MoveAwayAndCloser::moveSpeed)
        .field("distanceThreshold", &MoveAwayAndCloser::distanceThreshold);
}

void MoveAwayAndCloser::onFrame() {
    if (!player) return;
    Vector3 own = transform().position();
    Vector3 p = player->position();
    float distance = Vector3::distance(p, own);
    Vector3 dir = distance < distanceThreshold ? (own - p).normalized() : (p - own).normalized();
    transform().setPosition(own + dir * (moveSpeed * Time::deltaTime()));
}
