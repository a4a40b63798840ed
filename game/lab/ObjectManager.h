#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Shows one of its objects at a time, stepping forward or back with wrap-around; the
// first shows from the start.
class ObjectManager : public engine::Behaviour {
    NL_CLASS(ObjectManager, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> objects;
    int currentIndex = -1;

    void onFirstFrame() override;
    void ActivateNextObject();
    void ActivateObjectBefore();

private:
    void step(int by);
};
