#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderable.h"

// Gives its object's own material a random colour of `colors` at random intervals.
class BlinkingObject : public engine::Behaviour {
    NL_CLASS(BlinkingObject, engine::Behaviour)
public:
    float minBlinkTime = 0.1f;
    float maxBlinkTime = 1;
    std::vector<engine::Color> colors;
    engine::Ref<engine::Renderable> objectRenderer;

    void onFirstFrame() override;
    engine::Routine BlinkRoutine();
    void ChangeColor();
};

// Adds a default BlinkingObject to each listed object on its first frame. Such a one has no
// colours, so it never blinks: scene data that wants blinking sets BlinkingObject itself.
class BlinkingManager : public engine::Behaviour {
    NL_CLASS(BlinkingManager, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> objectsToBlink;

    void onFirstFrame() override;
};
