/*
 * Each StartBloodSpray call makes one more copy of the template at the pose the object has at that
 * moment.
 */
#include "game/story/BloodSpray.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

using namespace engine;

NL_REGISTER(BloodSpray) {
    c.field("bloodEffectTemplate", &BloodSpray::bloodEffectTemplate).op("StartBloodSpray", &BloodSpray::StartBloodSpray);
}

void BloodSpray::StartBloodSpray() {
    // Checked first because the template is dereferenced below; the log names the object's path.
    if (!bloodEffectTemplate) {
        log::warning("BloodSpray on " + sceneObject().path() + ": no bloodEffectTemplate assigned.");
        return;
    }
    instantiate(*bloodEffectTemplate, transform().position(), transform().rotation());
}
