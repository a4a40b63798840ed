#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector.h"

// A hint that gives way to the next one once the player presses `destroyKey`.
class DestroyOnKeyPress : public engine::Behaviour {
    NL_CLASS(DestroyOnKeyPress, engine::Behaviour)
public:
    engine::Key destroyKey = engine::Key::Delete;
    engine::Ref<engine::SceneObject> NextObject;

    void onFrame() override;
};

// A hint that gives way to the next one once the player moves the pointer.
class DestroyOnMouseMove : public engine::Behaviour {
    NL_CLASS(DestroyOnMouseMove, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> NextObject;
    engine::Vector2 lastMousePosition;

    void onFirstFrame() override;
    void onFrame() override;
};
