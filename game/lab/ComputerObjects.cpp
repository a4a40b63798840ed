#include "game/lab/ComputerObjects.h"

#include "engine/core/Log.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(ComputerObjects) {
    c.field("objects", &ComputerObjects::objects)
        .field("currentIndex", &ComputerObjects::currentIndex)
        .op("ActivateNextObject", &ComputerObjects::ActivateNextObject);
}

void ComputerObjects::ActivateNextObject() {
    // 1. nothing to page through
    if (objects.empty()) {
        log::warning("The objects list is empty or null.");
        return;
    }
    // 2. the next index, wrapping (a scene-set index below -1 still lands inside the list)
    int n = static_cast<int>(objects.size());
    currentIndex = ((currentIndex + 1) % n + n) % n;
    // 3. only that one shows
    for (int i = 0; i < n; ++i) lab::setShown(objects[i], i == currentIndex);
}
