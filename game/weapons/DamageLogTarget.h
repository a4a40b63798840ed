#pragma once
// A range target: takes damage through IDamageable and says in the log what it took.
#include <string>

#include "engine/core/Behaviour.h"
#include "game/weapons/IDamageable.h"

namespace holvane {

class DamageLogTarget : public engine::Behaviour, public IDamageable {
    NL_CLASS(DamageLogTarget, engine::Behaviour)
public:
    std::string label;  // what the log calls it; the object's name when empty
    float totalDamage = 0;
    int hits = 0;

    void Damage(float damage) override;
};

}  // namespace holvane
