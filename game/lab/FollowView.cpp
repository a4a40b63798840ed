/*
 * Copies the target's position and rotation; without a target the object stays put.
 */
#include "game/lab/FollowView.h"

using namespace engine;

NL_REGISTER(FollowView) { c.field("target", &FollowView::target); }

void FollowView::follow() {
    if (target) transform().setPositionAndRotation(target->position(), target->rotation());
}
