#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// A screen paging through its objects one at a time; the first call shows the first.
class ComputerObjects : public engine::Behaviour {
    NL_CLASS(ComputerObjects, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> objects;
    int currentIndex = -1;

    void ActivateNextObject();
};
