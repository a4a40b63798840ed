/*
 * Base behaviour of objects the player can pick up: it animates the model while it lies there,
 * throws it when dropped and raises an event on interaction. Derived pick-ups are given protected
 * helpers to find the player's weapon controller, swap the displayed model and remove themselves.
 */
#include "game/weapons/Pickeable.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Pickeable::Events) { c.field("OnPickUp", &Pickeable::Events::OnPickUp); }

NL_REGISTER(Pickeable) {
    using P = Pickeable;
    c.field("events", &P::events)
        .field("rotates", &P::rotates)
        .field("translates", &P::translates)
        .field("rotationSpeed", &P::rotationSpeed)
        .field("translationSpeed", &P::translationSpeed)
        .field("image", &P::image)
        .field("graphics", &P::graphics)
        .field("dropped", &P::dropped)
        .field("pickeable", &P::pickeable)
        .field("obj", &P::obj)
        .field("timer", &P::timer);
}

// Only raises the event; taking the item is left to listeners and overrides.
void Pickeable::Interact() { events.OnPickUp.invoke(); }

void Pickeable::onFirstFrame() {
    Interactable::onFirstFrame();
    pickeable = false;
    // A child named "Graphics" replaces a scene-set `obj`. With neither, onFrame has nothing to
    // move and returns.
    if (Transform* g = transform().find("Graphics")) obj = g;
}

void Pickeable::onFrame() {
    if (!obj) return;
    float dt = Time::deltaTime();
    if (rotates) obj->rotate(Vector3::up(), rotationSpeed * dt, Space::Self);
    if (translates) {
        // The height integrates the sine: a slow bob about where it was placed.
        timer += dt * translationSpeed;
        Vector3 p = obj->localPosition();
        // At `translationSpeed` 2 and 60 frames per second, the first half cycle takes about 94
        // frames and lifts the model by about 60 / 7000, or 0.009; the second half takes it back.
        p.y += std::sin(timer) / 7000.f;
        obj->setLocalPosition(p);
    }
}

void Pickeable::Drop(WeaponController*, Transform* orientation) {
    dropped = true;
    if (!orientation) return;
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!rb) {
        log::warning(sceneObject().path() + ": Pickeable.Drop: no Rigidbody; the pick-up is placed, not thrown");
        return;
    }
    // An impulse is divided by the mass, so a body of mass 2 gains a speed of 2 forward and 1
    // down.
    rb->addForce(orientation->forward() * 4.f, ForceMode::Impulse);
    rb->addForce(orientation->up() * -2.f, ForceMode::Impulse);
    auto r = [] { return engine::random().range(-1.f, 1.f) * 10.f; };
    rb->addTorque(Vector3(r(), r(), r()), ForceMode::Impulse);
}

// The player is searched for by tag only while the reference is unset, but the controller is
// fetched on each call, so one added later is still found.
WeaponController* Pickeable::playerController() {
    if (!player)
        if (SceneObject* p = world().findWithTag("Player")) player = &p->transform();
    WeaponController* wc = player ? player->sceneObject().getComponent<WeaponController>() : nullptr;
    if (!wc && !saidNoPlayer_) {
        saidNoPlayer_ = true;
        log::error(sceneObject().path() + ": " + std::string(classInfo().name) +
                   ": no WeaponController on the object tagged \"Player\"; nothing is picked up");
    }
    return wc;
}

void Pickeable::replaceModel(const TemplateRef& model, bool atOwnPosition) {
    if (!model || !graphics) return;
    // The first child is taken to be the model, so anything else under `graphics` must come after
    // it.
    if (graphics->childCount() > 0) world().destroy(graphics->child(0)->sceneObject());
    if (atOwnPosition) instantiate(*model, transform().position(), Quaternion::identity(), graphics.get());
    else instantiate(*model, graphics.get());
}

void Pickeable::pickedUp() { world().destroy(sceneObject()); }

}  // namespace holvane
