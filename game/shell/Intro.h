#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The title card over the descent: 1 s of black, the title, and the day shift 22 s later;
// Escape skips straight to it.
class Intro : public engine::Behaviour {
    NL_CLASS(Intro, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Titel;

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Routine Sequence();
};
