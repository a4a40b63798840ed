/*
 * Switches a group of turntables through their flags, while each one turns itself in its own frame
 * step, and runs one shared sound alongside.
 */
#include "game/lab/RotateManager.h"

#include "game/lab/RotatingObject.h"

using namespace engine;

NL_REGISTER(RotateManager) {
    c.field("rotatingObjects", &RotateManager::rotatingObjects)
        .field("rotateSound", &RotateManager::rotateSound)
        .op("StartAllRotations", &RotateManager::StartAllRotations)
        .op("StopAllRotations", &RotateManager::StopAllRotations);
}

void RotateManager::onFirstFrame() {
    if (rotateSound) rotateSound->loop = true;
}

void RotateManager::StartAllRotations() {
    for (auto& r : rotatingObjects)
        if (r && r->canRotate) r->isRotating = true;
    // A repeated start leaves a loop that is already playing alone.
    if (rotateSound && !rotateSound->isPlaying()) rotateSound->play();
}

void RotateManager::StopAllRotations() {
    // canRotate is left untouched, so a later start picks the same tables again.
    for (auto& r : rotatingObjects)
        if (r) r->isRotating = false;
    if (rotateSound && rotateSound->isPlaying()) rotateSound->stop();
}
