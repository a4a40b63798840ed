#pragma once
// Things lying in the world that the player picks up: weapons, attachments and
// ammunition. They turn and bob in place; the interaction manager uses them; dropped
// weapons and attachments become pick-ups again (thrown from the player's facing).
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/interaction/Interactable.h"
#include "game/weapons/Weapon_SO.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace holvane {

class WeaponController;

class Pickeable : public Interactable {
    NL_CLASS(Pickeable, Interactable)
public:
    struct Events {
        NL_RECORD(Events)
        engine::Event OnPickUp;
    };

    Events events;
    bool rotates = false;
    bool translates = false;
    float rotationSpeed = 0;  // degrees per second
    float translationSpeed = 0;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Transform> graphics;  // holds the model (its first child)
    bool dropped = false;
    bool pickeable = false;
    engine::Ref<engine::Transform> obj;  // the child named "Graphics"
    float timer = 0;

    void Interact() override;
    void onFirstFrame() override;
    void onFrame() override;
    // The throw: forward and down from `orientation`, with a random spin.
    virtual void Drop(WeaponController* wcon, engine::Transform* orientation);

protected:
    // The player's weapon controller, or null (logged once per pick-up).
    WeaponController* playerController();
    // Replaces the model under `graphics` by a copy of `model` (kept when none).
    void replaceModel(const TemplateRef& model, bool atOwnPosition);
    void pickedUp();  // destroys the pick-up

private:
    bool saidNoPlayer_ = false;
};

}  // namespace holvane
