#pragma once
// The range's log of what the held weapon does: bound to the weapon controller's shot,
// hit and reload events in the scene data, it writes one line each.
#include "engine/core/Behaviour.h"

namespace holvane {

class WeaponController;

class RangeLog : public engine::Behaviour {
    NL_CLASS(RangeLog, engine::Behaviour)
public:
    engine::Ref<WeaponController> controller;

    void Shot();
    void Hit();
    void Reloaded();
    void ReportReady();
};

}  // namespace holvane
