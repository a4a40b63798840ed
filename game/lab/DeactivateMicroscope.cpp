/*
 * Asks the manager to leave the microscope on the frame the key or the on-screen button goes down,
 * so holding it does not ask again.
 */
#include "game/lab/DeactivateMicroscope.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "game/lab/MicroscopeManager.h"

using namespace engine;

NL_REGISTER(DeactivateMicroscope) { c.field("microscopeManager", &DeactivateMicroscope::microscopeManager); }

void DeactivateMicroscope::onFrame() {
    if (!Input::getButtonDown("Leave") && !VirtualInput::getButtonDown("R")) return;
    if (!microscopeManager) return;
    microscopeManager->DeactivateMicroscope();
    log::info("显微镜管理");
}
