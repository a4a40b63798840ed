#pragma once
// Something that breaks: takes damage through IDamageable and, in the first frame its
// health is gone, leaves its loot (or its pieces) behind and disappears.
#include "engine/core/Behaviour.h"
#include "game/weapons/IDamageable.h"
#include "game/weapons/Weapon_SO.h"

namespace holvane {

class Destructible : public engine::Behaviour, public IDamageable {
    NL_CLASS(Destructible, engine::Behaviour)
public:
    float health = 0;
    float maxHealth = 0;
    TemplateRef lootInside;  // spawned where it stood when it breaks
    ClipRef destroyedSFX;

    void Damage(float damage) override;
    virtual void Die();

    void onFirstFrame() override;
    void onFrame() override;

    bool broken() const { return broken_; }

protected:
    bool broken_ = false;  // Die ran: a second death would spawn its loot twice
};

}  // namespace holvane
