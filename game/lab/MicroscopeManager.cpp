#include "game/lab/MicroscopeManager.h"

#include "game/lab/LabPointer.h"

using namespace engine;
using lab::setShown;

NL_REGISTER(MicroscopeManager) {
    c.field("Microscope", &MicroscopeManager::Microscope)
        .field("Player", &MicroscopeManager::Player)
        .field("MicroscopeObj", &MicroscopeManager::MicroscopeObj)
        .field("ani", &MicroscopeManager::ani)
        .op("ActivateMicroscope", &MicroscopeManager::ActivateMicroscope)
        .op("DeactivateMicroscope", &MicroscopeManager::DeactivateMicroscope);
}

void MicroscopeManager::ActivateMicroscope() { startRoutine(Enter()); }

Routine MicroscopeManager::Enter() {
    // 1. wait 0.5 s
    co_await seconds(0.5f);
    // 2. the view rig in, the player and the room's microscope out
    setShown(Microscope, true);
    setShown(Player, false);
    setShown(MicroscopeObj, false);
}

void MicroscopeManager::DeactivateMicroscope() { startRoutine(Leave()); }

Routine MicroscopeManager::Leave() {
    // 1. fade the screen
    if (ani) ani->setTrigger("Fade");
    // 2. wait 0.5 s, under the fade
    co_await seconds(0.5f);
    // 3. back to the player
    setShown(Microscope, false);
    setShown(Player, true);
    setShown(MicroscopeObj, true);
}
