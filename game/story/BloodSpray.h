#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"

// Spawns a blood effect where this object stands, facing its way. The copy is neither
// parented nor removed here (the effect's own KillTime does that).
class BloodSpray : public engine::Behaviour {
    NL_CLASS(BloodSpray, engine::Behaviour)
public:
    std::shared_ptr<engine::Template> bloodEffectTemplate;

    void StartBloodSpray();
};
