/*
 * Writes a log line from each of three lifecycle hooks through one helper, stamped with
 * Time::time(); an empty label falls back to the object's path, looked up at every call.
 */
#include "engine/core/ActivityLog.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

NL_REGISTER(ActivityLog) { c.field("label", &ActivityLog::label); }

namespace {
void line(const ActivityLog& a, const char* what) {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", Time::time());
    log::info((a.label.empty() ? a.sceneObject().path() : a.label) + " " + what + " at " + t + " s");
}
}  // namespace

void ActivityLog::onEnable() { line(*this, "shown"); }
void ActivityLog::onDisable() { line(*this, "hidden"); }
void ActivityLog::onDestroy() { line(*this, "destroyed"); }

}  // namespace engine
