#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"
#include "engine/ui/PointerEvents.h"

// Clicking or tapping this object's collider spawns an effect at a fixed spot 0.2 s later.
class PlayFX : public engine::Behaviour, public engine::IPointerDownHandler {
    NL_CLASS(PlayFX, engine::Behaviour)
public:
    std::shared_ptr<engine::Template> effectToPlay;
    engine::Vector3 effectPos;

    void onPointerDown(const engine::PointerEventData&) override;
    engine::Routine PlayEffect();
};
