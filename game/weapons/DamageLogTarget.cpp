/*
 * Keeps a running total of damage and hits and logs both on each hit.
 */
#include "game/weapons/DamageLogTarget.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace holvane {

NL_REGISTER(DamageLogTarget) {
    c.field("label", &DamageLogTarget::label)
        .field("totalDamage", &DamageLogTarget::totalDamage)
        .field("hits", &DamageLogTarget::hits);
}

void DamageLogTarget::Damage(float damage) {
    totalDamage += damage;
    ++hits;
    char line[160];
    // snprintf cuts the text to fit the buffer, so a very long label shortens the line rather than
    // overrunning it.
    std::snprintf(line, sizeof line, "%s hit: took %.2f damage (%.2f in %d hits)",
                  (label.empty() ? sceneObject().name() : label).c_str(), damage, totalDamage, hits);
    engine::log::info(line);
}

}  // namespace holvane
