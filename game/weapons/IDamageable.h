#pragma once

namespace holvane {

// What every attacker calls on its target (or on the target's nearest damageable ancestor).
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void Damage(float damage) = 0;
};

}  // namespace holvane
