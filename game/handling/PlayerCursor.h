#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

class PlayerInteractions;

// The small pointer shown while the hand-cursor player looks at something selectable.
class PlayerCursor : public engine::Behaviour {
    NL_CLASS(PlayerCursor, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> cursorCanvas;
    float minShowDistance = 0;  // m
    engine::Ref<PlayerInteractions> playerInteractions;
    engine::RoutineHandle cursorUpdater;

    void onEnable() override;
    void onDisable() override;
    void ActiveCursor();
    void DesactiveCursor();

private:
    engine::Routine CursorUpdater();
    int listener_ = 0;
};
