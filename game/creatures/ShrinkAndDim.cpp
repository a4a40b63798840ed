/*
 * Shrinks an object to nothing while dimming its point light in step, then destroys it. The first
 * frame finds the light; ShrinkTheObject then starts a delayed DestroyMeObj and the fade routine
 * side by side, both timed by timeToDestroy.
 */
#include "game/creatures/ShrinkAndDim.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"

using namespace engine;

namespace holvane {

NL_REGISTER(ShrinkAndDim) {
    c.field("timeToDestroy", &ShrinkAndDim::timeToDestroy)
        .field("pointLight", &ShrinkAndDim::pointLight)
        .op("ShrinkTheObject", &ShrinkAndDim::ShrinkTheObject)
        .op("DestroyMeObj", &ShrinkAndDim::DestroyMeObj);
}

void ShrinkAndDim::onFirstFrame() {
    pointLight = getComponent<Light>();
    if (!pointLight || pointLight->type != Light::Type::Point) {
        log::error(sceneObject().path() + ": ShrinkAndDim needs a point light on the same scene object");
        setEnabled(false);
    }
}

void ShrinkAndDim::ShrinkTheObject() {
    if (!pointLight) return;  // said so on the first frame
    invoke("DestroyMeObj", timeToDestroy);
    startRoutine(fade());
}

Routine ShrinkAndDim::fade() {
    // Starting values are kept so that each frame scales the originals; scaling the current values
    // would compound.
    Vector3 scale = transform().localScale();
    float intensity = pointLight->intensity, range = pointLight->range;
    float elapsed = 0;
    while (elapsed < timeToDestroy) {
        // k falls from 1 towards 0: with timeToDestroy 5 and elapsed 2 it is 0.6, so an intensity
        // of 10 becomes 6.
        float k = 1 - std::clamp(elapsed / timeToDestroy, 0.f, 1.f);
        transform().setLocalScale(scale * k);
        if (pointLight) pointLight->intensity = intensity * k, pointLight->range = range * k;
        elapsed += Time::deltaTime();
        co_await nextFrame();
    }
    // The loop ends before k reaches 0, so the zeros are set here. A duration of 0 skips the loop
    // and comes straight here.
    transform().setLocalScale({0, 0, 0});
    if (pointLight) pointLight->intensity = 0, pointLight->range = 0;
}

void ShrinkAndDim::DestroyMeObj() { world().destroy(sceneObject()); }

}  // namespace holvane
