/*
 * Writes one info line to the log for each widget event bound to it, opened by the label or, when
 * that is empty, by the object's path.
 */
#include "engine/ui/UiEventLog.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::string UiEventLog::who() const { return label.empty() ? sceneObject().path() : label; }

void UiEventLog::Log(std::string text) { log::info(who() + ": " + text); }

void UiEventLog::Value(float v) {
    // %g drops trailing zeros, so 0.50 prints as "0.5", and its short form of a float fits well
    // within 32 characters.
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    log::info(who() + ": value " + b);
}

void UiEventLog::Flag(bool on) { log::info(who() + (on ? ": on" : ": off")); }

void UiEventLog::Index(int i) { log::info(who() + ": option " + std::to_string(i)); }

NL_REGISTER(UiEventLog) {
    c.field("label", &UiEventLog::label)
        .op("Log", &UiEventLog::Log)
        .op("Value", &UiEventLog::Value)
        .op("Flag", &UiEventLog::Flag)
        .op("Index", &UiEventLog::Index);
}

}  // namespace engine
