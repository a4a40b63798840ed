/*
 * Turns a sphere cast and a primary button into selecting, lifting and dropping objects. Each
 * unpaused frame compares the button with Interacting and raises the start or end event on a
 * change, then refreshes the selection; the start event comes back through a listener to
 * ChangeHeldObject, which lifts or drops. Physics steps steer HeldObject toward the hand by
 * setting its velocity, and drop it when it is too far away. A portal event or disabling the
 * component also empties the hand.
 */
#include "game/handling/PlayerInteractions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/handling/PlayerController.h"

using namespace engine;

NL_REGISTER(PlayerInteractions) {
    using P = PlayerInteractions;
    c.field("playerCamera", &P::playerCamera)
        .field("selectRange", &P::selectRange)
        .field("selectLayer", &P::selectLayer)
        .field("handTransform", &P::handTransform)
        .field("holdingForce", &P::holdingForce)
        .field("heldObjectLayer", &P::heldObjectLayer)
        .field("heldClamXRotation", &P::heldClamXRotation)
        .field("maxCarrySpeed", &P::maxCarrySpeed)
        .field("maxHoldDistance", &P::maxHoldDistance)
        .field("OnSelect", &P::OnSelect)
        .field("OnDeselect", &P::OnDeselect)
        .field("OnInteractionStart", &P::OnInteractionStart)
        .field("OnInteractionEnd", &P::OnInteractionEnd)
        .op("ChangeHeldObject", &P::ChangeHeldObject)
        .op("CheckHeldObjectOnTeleport", &P::CheckHeldObjectOnTeleport);
}

void PlayerInteractions::onEnable() {
    startListener_ = OnInteractionStart.addListener([this] { ChangeHeldObject(); });
    portalListener_ = PlayerController::OnPlayerEnterPortal.add([this] { CheckHeldObjectOnTeleport(); }, this);
}

void PlayerInteractions::onDisable() {
    // Nothing stays floating where the hand was.
    if (!world().tearingDown()) CheckHeldObjectOnTeleport();
    OnInteractionStart.removeListener(startListener_);
    PlayerController::OnPlayerEnterPortal.remove(portalListener_);
}

bool PlayerInteractions::primaryHeld() {
    // Mouse, the gamepad's trigger and Ctrl through "Fire1"; a finger taps: a short touch
    // that hardly moves and did not start on a widget reads as one frame's press.
    bool held = Input::getButton("Fire1");
    bool tapped = false;
    auto* ui = UiSystem::current();
    const float now = Time::unscaledTime();
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        Touch t = Input::touch(i);
        if (t.fromMouse) continue;
        auto it = std::find_if(fingerDown_.begin(), fingerDown_.end(), [&](auto& f) { return f.first == t.fingerId; });
        // A finger with no entry is timed from now even when its Began phase was not seen, for
        // instance because onFrame returned early while paused.
        if (t.phase == Touch::Phase::Began || it == fingerDown_.end()) {
            if (it == fingerDown_.end()) it = fingerDown_.insert(fingerDown_.end(), {t.fingerId, now});
            else it->second = now;
        }
        if (t.phase != Touch::Phase::Ended) continue;
        float held = now - it->second;
        fingerDown_.erase(it);
        if (held > 0.3f || (t.position - t.startPosition).magnitude() > 20) continue;
        if (ui && ui->raycast(t.startPosition)) continue;
        tapped = true;
    }
    // The frame after a tap reads released, so every tap is one press.
    bool pulse = tapped && !tap_;
    tap_ = tapped;
    return held || pulse;
}

void PlayerInteractions::onFrame() {
    // Paused: clicks are for the menu.
    if (Time::timeScale() == 0) return;
    // 1. the button
    bool held = primaryHeld();
    // Only a change of state raises an event, so holding the button lifts or drops once. The press
    // acts on the selection found last frame, since updateSelection runs after it.
    if (held != Interacting) {
        Interacting = held;
        if (held) OnInteractionStart.invoke();
        else OnInteractionEnd.invoke();
    }
    // 2. the selection
    updateSelection();
}

void PlayerInteractions::updateSelection() {
    Interactable* candidate = nullptr;
    if (playerCamera) {
        RaycastHit hit;
        if (physics::sphereCast(playerCamera->position(), 0.2f, playerCamera->forward(), hit, selectRange, selectLayer,
                                QueryTriggers::Ignore) &&
            hit.collider)
            candidate = hit.collider->sceneObject().getComponent<Interactable>();
    }
    if (candidate == selected.get()) return;
    if (Interactable* old = selected.get()) {
        old->Deselect();
        OnDeselect.invoke();
    }
    selected = Ref<Interactable>(candidate);
    // A disabled candidate is still remembered in selected, but gets neither Select nor OnSelect.
    if (candidate && candidate->enabled()) {
        candidate->Select();
        OnSelect.invoke();
    }
}

// 3. carrying, once per physics step so it is the same at any frame rate
void PlayerInteractions::onPhysicsStep() { carry(Time::fixedDeltaTime()); }

void PlayerInteractions::carry(float dt) {
    Liftable* held = HeldObject.get();
    if (!held) return;
    Rigidbody* body = held->Body.get();
    if (!body || !handTransform) return;
    Vector3 pos = body->position();
    Vector3 toHand = handTransform->position() - pos;
    // Adding the components makes one finiteness test enough: a NaN or infinity in any of them
    // carries into the sum.
    if (!std::isfinite(toHand.x + toHand.y + toHand.z) || toHand.magnitude() > maxHoldDistance) {
        DropObject(held);
        return;
    }
    Vector3 v = toHand * holdingForce;
    // Shortens the velocity but keeps its direction: with holdingForce 10 and the hand 1 m away,
    // 10 m/s becomes 8 at the default cap.
    if (float s = v.magnitude(); s > maxCarrySpeed) v = v * (maxCarrySpeed / s);
    // Slide along the static world instead of pushing into it.
    if (float s = v.magnitude(); s > 1e-4f && dt > 0) {
        Bounds b = {};
        bool any = false;
        std::vector<Collider*> colliders;
        held->sceneObject().getComponentsInChildren(colliders);
        for (Collider* c : colliders) {
            if (c->isTrigger) continue;
            Bounds cb = c->bounds();
            if (!any) b = cb, any = true;
            else b.encapsulate(cb.min()), b.encapsulate(cb.max());
        }
        // The cast sphere is a little smaller than the thinnest side of the combined solid
        // colliders: a smallest extent of 0.2 gives 0.18. Without solid colliders it is 0.05.
        float r = any ? std::max(0.01f, 0.9f * std::min({b.extents.x, b.extents.y, b.extents.z})) : 0.05f;
        int mask = 0;
        for (int l = 0; l < 32; ++l)
            if (l != heldObjectLayer && l != 2 && !physics::getIgnoreLayerCollision(heldObjectLayer, l)) mask |= 1 << l;
        Vector3 dir = v * (1 / s);
        RaycastHit hit;
        float reach = s * dt + 0.02f;
        if (physics::sphereCast(pos, r, dir, hit, reach, mask, QueryTriggers::Ignore) &&
            (!hit.rigidbody || hit.rigidbody->isKinematic)) {
            // Only the speed into the surface is cut, to what covers the remaining gap less 0.02 m
            // in one step. With dt 0.02 and a hit at 0.06 m, allowed is 0.04 / 0.02 = 2 m/s; 5 m/s
            // head-on gets 3 m/s added along the normal, and motion along the wall is kept.
            float into = -Vector3::dot(v, hit.normal);
            float allowed = std::max(0.f, hit.distance - 0.02f) / dt;
            if (into > allowed) v += hit.normal * (into - allowed);
        }
    }
    body->setVelocity(v);
    body->setAngularVelocity({});
    // The hand's orientation, tilting no further than the limit.
    Vector3 e = handTransform->eulerAngles();
    // Brings the pitch into -180..180 so the clamp is symmetric: 350 becomes -10 and passes, 300
    // becomes -60 and is held at -45 with the default limit.
    float x = e.x > 180 ? e.x - 360 : e.x;
    x = mathf::clamp(x, -heldClamXRotation, heldClamXRotation);
    Vector3 o = held->LiftDirectionOffset;
    // A turn, not a jump, so it is drawn turning smoothly between the steps.
    body->moveRotation(Quaternion::euler(x + o.x, e.y + o.y, e.z + o.z));
}

void PlayerInteractions::ChangeHeldObject() {
    // A full hand drops, whatever is selected. With an empty hand, the cast below lets only a
    // Liftable be picked up and gives null for other selections or none.
    if (Liftable* held = HeldObject.get()) {
        DropObject(held);
        return;
    }
    if (auto* l = dynamic_cast<Liftable*>(selected.get())) PickUpObject(l);
}

void PlayerInteractions::PickUpObject(Liftable* obj) {
    if (!obj) {
        log::warning("PlayerInteractions: Attempted to pick up null object!");
        return;
    }
    HeldObject = Ref<Liftable>(obj);
    obj->PickUp(this, heldObjectLayer);
}

void PlayerInteractions::DropObject(Liftable* obj) {
    if (!obj) {
        log::warning("PlayerInteractions: Attempted to drop null object!");
        return;
    }
    // Emptied before Drop, so anything Drop sets off already finds the hand free.
    HeldObject = {};
    obj->Drop();
}

void PlayerInteractions::CheckHeldObjectOnTeleport() {
    if (Liftable* held = HeldObject.get()) DropObject(held);
}
