#include "game/effects/EmissiveSphere.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using namespace engine;

NL_REGISTER(EmissiveSphere) {
    c.field("TargetPosOffset", &EmissiveSphere::TargetPosOffset)
        .field("TravelDuration", &EmissiveSphere::TravelDuration)
        .field("initialPos", &EmissiveSphere::initialPos)
        .field("travelTimer", &EmissiveSphere::travelTimer);
}

void EmissiveSphere::onCreate() {
    initialPos = transform().position();
    if (!(TravelDuration > 0))
        log::warning("EmissiveSphere on " + sceneObject().path() + ": TravelDuration must be positive; it stays put.");
}

void EmissiveSphere::onFrame() {
    // A zero duration would divide by zero and send the sphere to NaN: it stays at its start.
    float t = TravelDuration > 0 ? mathf::clamp01(travelTimer / TravelDuration) : 0.f;
    transform().setPosition(initialPos + TargetPosOffset * t);
    // Only a sum beyond the duration starts over, so the end point is shown for a frame.
    float next = travelTimer + Time::deltaTime();
    travelTimer = next > TravelDuration ? 0.f : next;
}
