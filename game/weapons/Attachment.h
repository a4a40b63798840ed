#pragma once
// Weapon attachments: behaviours on child objects of a weapon model that add percentages
// of the record's numbers. The kind is the class; kinds are always handled in the order
// Barrel, Scope, Stock, Grip, Magazine, Flashlight, Laser.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "game/weapons/Weapon_SO.h"

namespace engine {
class Light;
}

namespace holvane {

class Attachment : public engine::Behaviour {
    NL_CLASS(Attachment, engine::Behaviour)
public:
    std::shared_ptr<AttachmentIdentifier_SO> attachmentIdentifier;
    float weightAdded = 0;
    float reloadSpeedIncrease = 0;  // fractions of the record's value, added
    float aimSpeedIncrease = 0;
    float fireRateIncrease = 0;
    float damageIncrease = 0;
    float cameraShakeMultiplier = 0;
    float penetrationIncrease = 0;
};

class Barrel : public Attachment {
    NL_CLASS(Barrel, Attachment)
public:
    ClipRef supressedFireSFX;
    TemplateRef uniqueMuzzleFlashVFX;
};

class Scope : public Attachment {
    NL_CLASS(Scope, Attachment)
public:
    engine::Vector3 aimingPosition;
    engine::Vector3 aimingRotation;  // degrees
    float aimingFOV = 0;  // degrees seen while aiming through it; 0 keeps the record's
};

class Stock : public Attachment {
    NL_CLASS(Stock, Attachment)
};

class Grip : public Attachment {
    NL_CLASS(Grip, Attachment)
};

class Magazine : public Attachment {
    NL_CLASS(Magazine, Attachment)
public:
    int magazineCapacityAdded = 0;
};

class Flashlight : public Attachment {
    NL_CLASS(Flashlight, Attachment)
public:
    engine::Ref<engine::Light> lightSource;
    ClipRef turnOnSFX, turnOffSFX;
    bool turnedOn = false;

    void EnableFlashLight(bool cond);
    void CheckIfCanTurnOn(bool cond);
};

class Laser : public Attachment {
    NL_CLASS(Laser, Attachment)
};

struct DefaultAttachment {
    NL_RECORD(DefaultAttachment)
    engine::Ref<Barrel> defaultBarrel;
    engine::Ref<Scope> defaultScope;
    engine::Ref<Stock> defaultStock;
    engine::Ref<Grip> defaultGrip;
    engine::Ref<Magazine> defaultMagazine;
    engine::Ref<Flashlight> defaultFlashlight;
    engine::Ref<Laser> defaultLaser;
};

struct CompatibleAttachments {
    NL_RECORD(CompatibleAttachments)
    std::vector<engine::Ref<Barrel>> barrels;
    std::vector<engine::Ref<Scope>> scopes;
    std::vector<engine::Ref<Stock>> stocks;
    std::vector<engine::Ref<Grip>> grips;
    std::vector<engine::Ref<Magazine>> magazines;
    std::vector<engine::Ref<Flashlight>> flashlights;
    std::vector<engine::Ref<Laser>> lasers;
};

}  // namespace holvane
