/*
 * Shows a verdict as one of two lamps and clears it through an animator trigger. The verdict ops
 * set both lamps in one call, so a changed verdict needs no reset in between.
 */
#include "game/lab/WrongOrRightManager.h"

#include "game/lab/LabPointer.h"

using lab::setShown;

NL_REGISTER(WrongOrRightManager) {
    c.field("CorrectButtonObj", &WrongOrRightManager::CorrectButtonObj)
        .field("WrongButtonObj", &WrongOrRightManager::WrongButtonObj)
        .field("animator", &WrongOrRightManager::animator)
        .op("Organism7Correct", &WrongOrRightManager::Organism7Correct)
        .op("Organism7Wrong", &WrongOrRightManager::Organism7Wrong)
        .op("CorrectButton", &WrongOrRightManager::CorrectButton)
        .op("WrongButton", &WrongOrRightManager::WrongButton)
        .op("ResetIt", &WrongOrRightManager::ResetIt);
}

void WrongOrRightManager::Organism7Correct() {
    setShown(CorrectButtonObj, true);
    setShown(WrongButtonObj, false);
}

void WrongOrRightManager::Organism7Wrong() {
    setShown(CorrectButtonObj, false);
    setShown(WrongButtonObj, true);
}

// Both answers' buttons reset the same way: only the wrong lamp goes out at once.
void WrongOrRightManager::CorrectButton() {
    // Only fires the trigger; putting out the correct lamp is not done in this method.
    ResetIt();
    setShown(WrongButtonObj, false);
}

void WrongOrRightManager::WrongButton() {
    ResetIt();
    setShown(WrongButtonObj, false);
}

// Without an animator this does nothing, and the two button ops then still hide the wrong lamp.
void WrongOrRightManager::ResetIt() {
    if (animator) animator->setTrigger("Reset");
}
