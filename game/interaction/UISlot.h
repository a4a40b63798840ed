#pragma once
// One slot picture of the weapon panel's inventory strip; the weapon controller fills it.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class Image;
class Sprite;
class AudioClip;
}  // namespace engine

namespace holvane {

class Weapon_SO;

class UISlot : public engine::Behaviour {
    NL_CLASS(UISlot, engine::Behaviour)
public:
    int id = 0;
    std::shared_ptr<Weapon_SO> weapon;
    engine::Ref<engine::Image> image;
    engine::Vector3 initScale{1, 1, 1};
    std::shared_ptr<engine::Sprite> nullWeapon;

    void onFirstFrame() override;
    void onFrame() override { GetImage(); }
    void GetImage();
};

// On a hit marker's first frame: its sound.
class Hitmarker : public engine::Behaviour {
    NL_CLASS(Hitmarker, engine::Behaviour)
public:
    std::shared_ptr<engine::AudioClip> crosshairSoundEffect;
    void onFirstFrame() override;
};

}  // namespace holvane
