#pragma once
// Ammunition lying in the world: adds its bullets to the reserve of the weapon in hand,
// whatever the weapon, without a limit.
#include <memory>

#include "game/weapons/Pickeable.h"

namespace holvane {

class BulletsPickeable : public Pickeable {
    NL_CLASS(BulletsPickeable, Pickeable)
public:
    int amountOfBullets = 0;
    std::shared_ptr<engine::Sprite> bulletsIcon;
    TemplateRef bulletsGraphics;
    int currentBullets = 0, totalBullets = 0;  // not read

    void onFirstFrame() override;
    void Interact() override;
};

class ShotgunBulletsPickeable : public BulletsPickeable {
    NL_CLASS(ShotgunBulletsPickeable, BulletsPickeable)
};

}  // namespace holvane
