/*
 * Forwards a scene's button calls to the box manager instance and mirrors its energy points into
 * an optional text. Without a manager the calls only log a warning, and the text shows a dash.
 */
#include "game/publisher/BoxUiLink.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/publisher/BoxUiManager.h"

NL_REGISTER(BoxUiLink) {
    c.field("powerText", &BoxUiLink::powerText)
        .op("ShowBox", &BoxUiLink::ShowBox)
        .op("ShowPowerInfo", &BoxUiLink::ShowPowerInfo);
}

namespace {
BoxUiManager* manager() {
    if (BoxUiManager* m = BoxUiManager::instance.get()) return m;
    engine::log::warning("BoxUiLink: no box manager in this run (it starts in the \"Boot\" scene)");
    return nullptr;
}
}  // namespace

void BoxUiLink::onFrame() {
    if (!powerText) return;
    // Reads the instance directly, because manager() would log its warning on every frame.
    BoxUiManager* m = BoxUiManager::instance.get();
    std::string label = m ? "体力 Energy  " + std::to_string(m->powerVal) : "体力 Energy  -";
    // Sets the text only when the label differs, so an unchanged value costs no update.
    if (powerText->text != label) powerText->setText(std::move(label));
}

void BoxUiLink::ShowBox() {
    if (auto* m = manager()) m->ShowBox();
}

void BoxUiLink::ShowPowerInfo() {
    if (auto* m = manager()) m->ShowPowerInfo();
}
