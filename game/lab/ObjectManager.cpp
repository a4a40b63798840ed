/*
 * Keeps one entry of a list visible: a step hides the current entry, moves the index around the
 * ring and shows the new one. The first frame hides the whole list first, so it doesn't matter
 * which entries the scene left showing.
 */
#include "game/lab/ObjectManager.h"

#include "engine/core/Log.h"
#include "game/lab/LabPointer.h"

using namespace engine;
using lab::setShown;

NL_REGISTER(ObjectManager) {
    c.field("objects", &ObjectManager::objects)
        .field("currentIndex", &ObjectManager::currentIndex)
        .op("ActivateNextObject", &ObjectManager::ActivateNextObject)
        .op("ActivateObjectBefore", &ObjectManager::ActivateObjectBefore);
}

void ObjectManager::onFirstFrame() {
    if (objects.empty()) {
        log::error("No objects assigned to the ObjectManager.");
        return;
    }
    for (auto& o : objects) setShown(o, false);
    currentIndex = 0;
    setShown(objects[0], true);
}

void ObjectManager::ActivateNextObject() { step(1); }
void ObjectManager::ActivateObjectBefore() { step(-1); }

void ObjectManager::step(int by) {
    if (objects.empty()) {
        log::error("No objects assigned to the ObjectManager.");
        return;
    }
    int n = static_cast<int>(objects.size());
    // The index starts at -1 and is a registered field, so it may lie outside the list.
    if (currentIndex >= 0 && currentIndex < n) setShown(objects[currentIndex], false);
    // % keeps the sign of the dividend, so + n lifts a negative remainder: with n = 3, stepping
    // back from 0 gives -1, then 2.
    currentIndex = ((currentIndex + by) % n + n) % n;
    setShown(objects[currentIndex], true);
}
