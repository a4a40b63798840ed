/*
 * Keeps two labels current by different routes. The weapon line is pushed: UI events update the
 * stored name and counter, and show joins them. The station line is pulled: onFrame casts a ray
 * from the main camera and looks for a sign on what it meets. Both write a label only when its
 * text differs.
 */
#include "game/weapons/RangeReadout.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/interaction/UIEvents.h"
#include "game/weapons/Weapon_SO.h"

using namespace engine;

namespace holvane {

NL_REGISTER(RangeSign) { c.field("text", &RangeSign::text); }

NL_REGISTER(RangeReadout) {
    c.field("weaponText", &RangeReadout::weaponText)
        .field("stationText", &RangeReadout::stationText)
        .field("lookRange", &RangeReadout::lookRange);
}

void RangeReadout::onEnable() {
    UIEvents::setWeaponDisplay.add(
        [this](const Weapon_SO* w) {
            name_ = w ? strings::display(w->_name) : "";
            // The old counter goes with the old weapon, so its rounds or heat are not shown beside
            // the new name.
            counter_.clear();
            show();
        },
        this);
    UIEvents::onBulletsChanged.add(
        [this](int left, int magazine, bool reloadHint, bool lowHint) {
            // The reload hint wins when both hints are set.
            counter_ = std::to_string(left) + " / " + std::to_string(magazine) +
                       (reloadHint ? "  " + strings::tr("hud.range.reload") : lowHint ? "  " + strings::tr("hud.range.low") : "");
            show();
        },
        this);
    UIEvents::onHeatRatioChanged.add(
        [this](float heat) {
            // Negative heat counts as 0 and the rest is rounded: 0.456 gives 46. The overheated
            // word tests the raw value, so 0.996 shows 100 without it.
            int pct = static_cast<int>(std::lround(std::fmax(0.f, heat) * 100));
            counter_ = strings::format("hud.range.heat", {{"value", std::to_string(pct)}}) + (heat >= 1 ? "  " + strings::tr("hud.range.overheated") : "");
            show();
        },
        this);
    UIEvents::disableWeaponUI.add(
        [this] {
            name_.clear();
            counter_.clear();
            show();
        },
        this);
}

void RangeReadout::onDisable() {
    UIEvents::setWeaponDisplay.removeOwner(this);
    UIEvents::onBulletsChanged.removeOwner(this);
    UIEvents::onHeatRatioChanged.removeOwner(this);
    UIEvents::disableWeaponUI.removeOwner(this);
}

// The hub repeats its events every frame; the label changes only when its words do.
void RangeReadout::show() {
    if (!weaponText) return;
    std::string line = counter_.empty() ? name_ : name_ + "   " + counter_;
    if (weaponText->text != line) weaponText->text = std::move(line);
}

void RangeReadout::onFrame() {
    if (!stationText) return;
    // Starts empty each frame, so looking away from a station clears its name.
    std::string label;
    if (Camera* cam = Camera::main()) {
        RaycastHit h;
        Transform& t = cam->transform();
        // The sign may sit on a parent of the collider, so one sign can name a station built of
        // several colliders.
        if (physics::raycast(t.position(), t.forward(), h, lookRange) && h.collider)
            if (auto* s = h.collider->sceneObject().getComponentInParent<RangeSign>()) label = s->text;
    }
    if (stationText->text != label) stationText->text = label;
}

}  // namespace holvane
