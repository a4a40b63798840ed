#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// A diagnostic for scene authors and scripted runs: logs when its object is shown and
// hidden ("<path> shown at 5.00 s"), so a headless run tells what a scene did.
class ActivityLog : public Behaviour {
    NL_CLASS(ActivityLog, Behaviour)
public:
    std::string label;  // replaces the object path in the lines when set
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace engine
