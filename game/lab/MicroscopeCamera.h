#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

// The eyepiece camera: W/S pan up and down, A/D sideways (A towards +x), E/Q zoom in and
// out, with the on-screen buttons "W", "S", "A", "D", "BtnBig", "BtnSmall" as alternatives.
// W/A/S/D follow the player's walking keys and E the Use key; Q has no action of its own.
class MicroscopeCamera : public engine::Behaviour {
    NL_CLASS(MicroscopeCamera, engine::Behaviour)
public:
    float moveSpeed = 10;                      // metres per second
    float moveXRange = 2, moveYRange = 2;      // metres from the start position
    float zoomSpeed = 10;                      // degrees of field of view per second
    float maxZoomIn = 20, maxZoomOut = 60;     // field of view limits, degrees
    engine::Ref<engine::Slider> zoomSlider;    // display only
    engine::Ref<engine::AudioSource> zoomSound, moveSound;
    engine::Vector3 startPosition;             // taken on the first frame
    engine::Ref<engine::Camera> cameraComponent;

    void onFirstFrame() override;
    void onFrame() override;
    void ResetZoom();
};
