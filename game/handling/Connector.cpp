/*
 * Joins and separates pairs of connectors. Connect brings the other object to this one, adds a
 * FixedJoint on its own side and fills in ConnectedTo on both, so that Disconnect can be called on
 * either and passes itself on to the partner. While a pair of differing colours stays joined, a
 * routine on the connecting side repeats sparks. CanConnect holds the matching rules, but Connect
 * does not call it, so a caller that wants them kept has to ask first.
 */
#include "game/handling/Connector.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

NL_REGISTER(Connector) {
    using C = Connector;
    registerEnum<C::ConType>("ConType", {{"Male", 0}, {"Female", 1}});
    registerEnum<C::CableColor>("CableColor", {{"White", 0}, {"Red", 1}, {"Green", 2}, {"Yellow", 3},
                                               {"Blue", 4}, {"Cyan", 5}, {"Magenta", 6}});
    c.field("makeConnectionKinematic", &C::makeConnectionKinematic)
        .field("hideInteractableWhenIsConnected", &C::hideInteractableWhenIsConnected)
        .field("allowConnectDifrentCollor", &C::allowConnectDifrentCollor)
        .field("connectionPoint", &C::connectionPoint)
        .field("collorRenderer", &C::collorRenderer)
        .field("sparksParticle", &C::sparksParticle)
        .field("plugSound", &C::plugSound)
        .field("sparksSound", &C::sparksSound)
        .field("ConnectionType", &C::ConnectionType)
        .field("ConnectionColor", &C::ConnectionColor)
        .field("ConnectedTo", &C::ConnectedTo)
        .op("UpdateConnectorColor", &C::UpdateConnectorColor)
        .op("UpdateInteractableWhenIsConnected", &C::UpdateInteractableWhenIsConnected);
}

Vector3 Connector::ConnectionPosition() const {
    return connectionPoint ? connectionPoint->position() : transform().position();
}
Quaternion Connector::ConnectionRotation() const {
    return connectionPoint ? connectionPoint->rotation() : transform().rotation();
}
Quaternion Connector::RotationOffset() const {
    return connectionPoint ? connectionPoint->localRotation() : Quaternion::identity();
}
Vector3 Connector::ConnectedOutOffset() const { return connectionPoint ? connectionPoint->right() : transform().right(); }

// Judges by colour alone: allowConnectDifrentCollor lets another colour in but does not make it
// right. With nothing plugged in the answer is false.
bool Connector::IsConnectedRight() const {
    const Connector* o = ConnectedTo.get();
    return o && o->ConnectionColor == ConnectionColor;
}

void Connector::onCreate() { Body = Ref<Rigidbody>(sceneObject().getComponent<Rigidbody>()); }

void Connector::onFirstFrame() {
    UpdateConnectorColor();
    if (Connector* preset = ConnectedTo.get()) {
        // A partner set beforehand is only a reference without a joint. It is cleared first, as
        // Connect would otherwise take it for a live connection and run Disconnect on it.
        ConnectedTo = {};
        Connect(preset);
    }
}

void Connector::onDisable() {
    if (world().tearingDown()) return;
    Disconnect(nullptr);
}

Color Connector::MaterialColor(CableColor c) {
    switch (c) {
        case CableColor::White: return {1, 1, 1, 1};
        case CableColor::Red: return {1, 0, 0, 1};
        case CableColor::Green: return {0, 1, 0, 1};
        case CableColor::Yellow: return {1, 0.92156863f, 0.015686275f, 1};
        case CableColor::Blue: return {0, 0, 1, 1};
        case CableColor::Cyan: return {0, 1, 1, 1};
        case CableColor::Magenta: return {1, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}

void Connector::UpdateConnectorColor() {
    if (MeshRenderer* r = collorRenderer.get()) r->setColor("_Color", MaterialColor(ConnectionColor));
}

// Gives the same answer from either side. A red Male fits a red Female; it fits a blue Female only
// if one of the two sets allowConnectDifrentCollor, and another Male not at all.
bool Connector::CanConnect(const Connector* second) const {
    if (!second || second == this || IsConnected() || second->IsConnected()) return false;
    if (second->ConnectionType == ConnectionType) return false;
    if (allowConnectDifrentCollor || second->allowConnectDifrentCollor) return true;
    return second->ConnectionColor == ConnectionColor;
}

void Connector::Connect(Connector* second) {
    // 1.
    if (!second) {
        log::warning("Attempt to connect null");
        return;
    }
    // Without both bodies there is nothing to hold the joint: the plug would hang in the
    // air attached to nothing.
    if (!Body || !second->Body) {
        log::warning(sceneObject().path() + ": Connector cannot connect to " + second->sceneObject().path() +
                     ": " + (!Body ? "this side" : "the other side") + " has no Rigidbody to anchor the joint");
        return;
    }
    // 2.
    if (ConnectedTo.get() == second) Disconnect(second);
    // 3. the two contact points meet
    Quaternion rot = ConnectionRotation() * second->RotationOffset();
    // The rotation has to come first, since the offset of second's contact point is measured in
    // world space below and turns with it. If this side's point is at (2, 1, 0) and second's lies
    // 0.1 along x from its origin, that origin goes to (1.9, 1, 0).
    second->transform().setRotation(rot);
    Vector3 pos = ConnectionPosition() - (second->ConnectionPosition() - second->transform().position());
    second->transform().setPosition(pos);
    if (Rigidbody* b = second->Body.get()) {
        b->setPosition(pos);
        b->setRotation(rot);
        // Speed left over from before the plug was moved would otherwise pull at the new joint.
        b->setVelocity({});
        b->setAngularVelocity({});
    }
    // 4.
    auto* joint = sceneObject().addComponent<FixedJoint>();
    joint->connectedBody = second->Body;
    _fixedJoint = Ref<FixedJoint>(joint);
    // 5.
    second->SetAsConnectedTo(this);
    // 6.
    _wasConnectionKinematic = second->Body->isKinematic;
    // The old flag was saved just before this overwrites it, and Disconnect puts it back. In the
    // reverse order `true` would be saved and the plug would stay kinematic after unplugging.
    if (makeConnectionKinematic) second->Body->isKinematic = true;
    // 7.
    ConnectedTo = Ref<Connector>(second);
    // 8.
    if (!incorrectSparksC && sparksParticle && !IsConnectedRight()) incorrectSparksC = startRoutine(IncorrectSparks());
    // 9.
    UpdateInteractableWhenIsConnected();
    if (plugSound) plugSound->PlayOneShot();
}

// The passive half of Connect: it moves nothing and adds no joint, but records the partner and
// whether the partner's body is kinematic, for this side's own Disconnect.
void Connector::SetAsConnectedTo(Connector* second) {
    ConnectedTo = Ref<Connector>(second);
    _wasConnectionKinematic = second && second->Body && second->Body->isKinematic;
    UpdateInteractableWhenIsConnected();
}

void Connector::Disconnect(Connector* onlyThis) {
    Connector* partner = ConnectedTo.get();
    // A null onlyThis accepts whatever partner there is; otherwise it must be the current one. A
    // connector that is already free returns here too.
    if (!partner || (onlyThis && onlyThis != partner)) return;
    if (FixedJoint* j = _fixedJoint.get()) {
        // Frees the bodies at once; the component goes at the end of the frame.
        j->setEnabled(false);
        world().destroy(*j);
    }
    _fixedJoint = {};
    // Has to be cleared before the partner is called: partner->Disconnect(this) calls back into
    // this method, which then finds no partner and returns. Passing the call on also means that
    // the side holding the joint removes it, whichever side was asked first.
    ConnectedTo = {};
    if (makeConnectionKinematic && partner->Body) partner->Body->isKinematic = _wasConnectionKinematic;
    partner->Disconnect(this);
    if (sparksParticle) {
        if (incorrectSparksC) stopRoutine(incorrectSparksC);
        incorrectSparksC = {};
    }
    UpdateInteractableWhenIsConnected();
}

void Connector::UpdateInteractableWhenIsConnected() {
    if (!hideInteractableWhenIsConnected) return;
    // Reads the connection state as it is now, so callers change ConnectedTo before calling.
    if (auto* c = sceneObject().getComponent<Collider>()) c->setEnabled(!IsConnected());
}

Routine Connector::IncorrectSparks() {
    while (true) {
        // Colours are compared anew before each burst, so the sparks also end if they come to
        // match while plugged in. Clearing the handle lets a later Connect start the routine
        // again.
        if (!sparksParticle || !IsConnected() || IsConnectedRight()) {
            incorrectSparksC = {};
            co_return;
        }
        sparksParticle->play();
        if (sparksSound) sparksSound->PlayOneShot();
        co_await seconds(engine::random().range(0.6f, 0.8f));
        // Stopped by a disconnect (the handle is set once the first burst is out).
        if (!incorrectSparksC) co_return;
    }
}
