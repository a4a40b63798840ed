#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// Press-and-hold on a gazed object (Use, E unless rebound, or the primary pointer): the
// hold lasts while the press lasts and the gaze stays on it.
class OnHold : public engine::Behaviour {
    NL_CLASS(OnHold, engine::Behaviour)
public:
    engine::Event onInteractHold, onInteractRelease;
    bool isInteracting = false;
    bool isGazedAt = false;

    void onFrame() override;
    void OnGazeEnter();
    void OnGazeExit();
};
