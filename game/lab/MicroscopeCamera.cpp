#include "game/lab/MicroscopeCamera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"

using namespace engine;

NL_REGISTER(MicroscopeCamera) {
    c.field("moveSpeed", &MicroscopeCamera::moveSpeed)
        .field("moveXRange", &MicroscopeCamera::moveXRange)
        .field("moveYRange", &MicroscopeCamera::moveYRange)
        .field("zoomSpeed", &MicroscopeCamera::zoomSpeed)
        .field("maxZoomIn", &MicroscopeCamera::maxZoomIn)
        .field("maxZoomOut", &MicroscopeCamera::maxZoomOut)
        .field("zoomSlider", &MicroscopeCamera::zoomSlider)
        .field("zoomSound", &MicroscopeCamera::zoomSound)
        .field("moveSound", &MicroscopeCamera::moveSound)
        .field("startPosition", &MicroscopeCamera::startPosition)
        .field("cameraComponent", &MicroscopeCamera::cameraComponent)
        .op("ResetZoom", &MicroscopeCamera::ResetZoom);
}

namespace {
// Named buttons follow the player's rebinding of walking and Use; `touch` is the on-screen one.
bool held(const char* name, const char* touch) { return Input::getButton(name) || VirtualInput::getButton(touch); }

// Loops while `active`, silent otherwise.
void loopWhile(const Ref<AudioSource>& s, bool active) {
    if (!s) return;
    if (!active) s->stop();
    else if (!s->isPlaying()) s->play();
}
}  // namespace

void MicroscopeCamera::onFirstFrame() {
    startPosition = transform().position();
    cameraComponent = getComponent<Camera>();
    if (!cameraComponent) log::error("MicroscopeCamera on " + sceneObject().path() + ": no camera found on this object.");
    if (zoomSlider) {
        zoomSlider->setMinValue(maxZoomIn);
        zoomSlider->setMaxValue(maxZoomOut);
        if (cameraComponent) zoomSlider->setValue(cameraComponent->fieldOfView);
        zoomSlider->interactable = false;
    }
}

void MicroscopeCamera::onFrame() {
    float dt = Time::deltaTime();
    // 1. pan steps; S wins over W, D over A
    float vertical = 0, horizontal = 0;
    if (held("MoveForward", "W")) vertical = moveSpeed * dt;
    if (held("MoveBack", "S")) vertical = -moveSpeed * dt;
    if (held("MoveLeft", "A")) horizontal = moveSpeed * dt;
    if (held("MoveRight", "D")) horizontal = -moveSpeed * dt;
    // A gamepad's left stick pans as the keys do (they win when both are held).
    Gamepad* pad = Gamepad::current();
    if (pad) {
        Vector2 s = pad->leftStick();
        if (vertical == 0 && std::fabs(s.y) > 0.5f) vertical = (s.y > 0 ? 1.f : -1.f) * moveSpeed * dt;
        if (horizontal == 0 && std::fabs(s.x) > 0.5f) horizontal = (s.x < 0 ? 1.f : -1.f) * moveSpeed * dt;
    }
    // 2. move, kept within the ranges around the start
    Vector3 p = transform().position();
    p.x = mathf::clamp(p.x + horizontal, startPosition.x - moveXRange, startPosition.x + moveXRange);
    p.y = mathf::clamp(p.y + vertical, startPosition.y - moveYRange, startPosition.y + moveYRange);
    transform().setPosition(p);
    // 3. the pan sound follows the keys, not the motion: it plays on against a limit
    loopWhile(moveSound, vertical != 0 || horizontal != 0);
    // 4. zoom step; Q wins over E
    float zoom = 0;
    if (held("Interact", "BtnBig")) zoom = -zoomSpeed * dt;
    if (Input::getKey(Key::Q) || VirtualInput::getButton("BtnSmall")) zoom = zoomSpeed * dt;
    // The right stick zooms: pushed away in, pulled back out.
    if (float y = pad ? pad->rightStick().y : 0.f; zoom == 0 && std::fabs(y) > 0.5f) zoom = (y > 0 ? -1.f : 1.f) * zoomSpeed * dt;
    // 5. the field of view, and the slider showing it
    if (cameraComponent) {
        cameraComponent->fieldOfView = mathf::clamp(cameraComponent->fieldOfView + zoom, maxZoomIn, maxZoomOut);
        if (zoomSlider) zoomSlider->setValue(cameraComponent->fieldOfView);
    }
    // 6. zoom sound
    loopWhile(zoomSound, zoom != 0);
}

void MicroscopeCamera::ResetZoom() {
    if (!cameraComponent) return;
    cameraComponent->fieldOfView = maxZoomOut;
    if (zoomSlider) zoomSlider->setValue(maxZoomOut);
}
