/*
 * Watches the weapon state machine and, when the Inspect state begins or ends, frees or recaptures
 * the mouse and starts the panel's fade. The beginning also calls Generate, which clears the
 * groups, reads the held weapon's attachments and hands each kind to group to make its entries. A
 * rebuild asked for by the interaction manager travels through a UI event to the same Generate, so
 * both paths give the same menu.
 */
#include "game/weapons/RangeAttachmentMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/InteractManager.h"
#include "game/interaction/UIEvents.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/AttachmentMenu.h"
#include "game/weapons/WeaponBaseState.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/weapons/WeaponStates.h"

using namespace engine;

namespace holvane {

NL_REGISTER(RangeAttachmentMenu) {
    using M = RangeAttachmentMenu;
    c.field("controller", &M::controller)
        .field("inspectionUI", &M::inspectionUI)
        .field("weaponDisplayText", &M::weaponDisplayText)
        .field("element", &M::element)
        .field("groups", &M::groups)
        .field("usingAttachmentColor", &M::usingAttachmentColor)
        .field("notUsingAttachmentColor", &M::notUsingAttachmentColor)
        .field("spacing", &M::spacing)
        .op("Generate", &M::Generate);
}

// Taking an attachment off rebuilds the menu, as the interaction manager asks of the HUD.
void RangeAttachmentMenu::onEnable() {
    // The controller carried by the event is ignored: Generate works from the controller field.
    sub_ = UIEvents::onGenerateInspectionUI.add([this](WeaponController*) { Generate(); }, this);
    InteractManager::rebuildInspectionUI = [](WeaponController* wc) { UIEvents::onGenerateInspectionUI(wc); };
}

void RangeAttachmentMenu::onDisable() { UIEvents::onGenerateInspectionUI.remove(sub_); }

void RangeAttachmentMenu::onFrame() {
    WeaponStates* s = WeaponStates::instance();
    // As the HUD does: while the panel is still seen, a held inspect input does not start
    // the inspection again the moment it ends.
    if (s && !s->inspectionUI && inspectionUI) s->inspectionUI = inspectionUI;
    bool now = s && s->CurrentState() && s->CurrentState()->name() == "Inspect";
    // Only a change of state passes here, so the mouse, the panel and the entries are handled once
    // per change, while the fade below runs each frame.
    if (now != inspecting_) {
        inspecting_ = now;
        if (controller)
            if (auto* im = controller->getComponent<InteractManager>()) im->inspecting = now;
        // The mouse leaves the view to point at the menu, and goes back to looking after.
        if (InputSystem* in = InputSystem::current()) {
            if (now) {
                // Remembers whether the mouse was captured, so that one already free stays free
                // when the inspection ends.
                recapture_ = in->pointerCaptured();
                if (recapture_) in->setPointerCaptured(false);
            } else if (recapture_) {
                in->setPointerCaptured(true);
                recapture_ = false;
            }
        }
        if (now) {
            if (inspectionUI) {
                // Made transparent before it is switched on: the last fade-out may have left a
                // little alpha, and the panel would flash.
                inspectionUI->alpha = 0;
                inspectionUI->sceneObject().setActive(true);
            }
            Generate();
        } else {
            UIEvents::onEnableAttachmentUI(nullptr);
        }
    }
    if (!inspectionUI) return;
    float dt = Time::deltaTime();
    CanvasGroup& p = *inspectionUI;
    if (inspecting_) {
        // Four per second fills the panel in about 0.25 s; the min keeps a long frame from passing
        // 1.
        if (p.alpha < 1) p.alpha = std::min(1.f, p.alpha + dt * 4);
    } else if (p.sceneObject().activeSelf()) {
        // From 1 the alpha drops under 0.1 after about 0.225 s and the object is switched off. The
        // activeSelf test then ends the fade, so alpha does not keep falling.
        p.alpha -= 4 * dt;
        if (p.alpha < 0.1f) p.sceneObject().setActive(false);
    }
}

void RangeAttachmentMenu::Generate() {
    WeaponController* wc = controller.get();
    WeaponIdentification* id = wc ? wc->id.get() : nullptr;
    // Each group keeps its first child, its header.
    for (auto& g : groups) {
        if (!g) continue;
        Transform& t = g->transform();
        // Runs backwards so that the indices still to visit stay valid even if a destroyed child
        // leaves the list at once. Stopping at 1 spares the header.
        for (int i = t.childCount() - 1; i >= 1; --i) world().destroy(t.child(i)->sceneObject());
        g->Disable(nullptr);
    }
    // With no weapon identification there is nothing to list, so the groups are hidden after their
    // old entries have gone.
    if (!id) {
        for (auto& g : groups)
            if (g) g->sceneObject().setActive(false);
        return;
    }
    if (weaponDisplayText && wc->weapon) weaponDisplayText->text = wc->weapon->_name;
    auto list = [](auto& refs) {
        std::vector<Attachment*> out;
        for (auto& r : refs) out.push_back(r.get());
        return out;
    };
    CompatibleAttachments& c = id->compatibleAttachments;
    DefaultAttachment& d = id->defaultAttachments;
    // These three arrays and groups share one order, from barrel to laser, and are matched by
    // index alone: a change of order in one must be made in all. With fewer than seven groups the
    // remaining kinds are left out.
    std::vector<Attachment*> lists[7] = {list(c.barrels), list(c.scopes),      list(c.stocks), list(c.grips),
                                         list(c.magazines), list(c.flashlights), list(c.lasers)};
    Attachment* fitted[7] = {id->barrel.get(), id->scope.get(),      id->stock.get(), id->grip.get(),
                             id->magazine.get(), id->flashlight.get(), id->laser.get()};
    Attachment* defaults[7] = {d.defaultBarrel.get(), d.defaultScope.get(),      d.defaultStock.get(),
                               d.defaultGrip.get(),   d.defaultMagazine.get(), d.defaultFlashlight.get(),
                               d.defaultLaser.get()};
    for (std::size_t k = 0; k < 7 && k < groups.size(); ++k)
        if (groups[k]) group(lists[k], groups[k].get(), fitted[k], defaults[k]);
}

void RangeAttachmentMenu::group(const std::vector<Attachment*>& list, AttachmentGroupUI* g, Attachment* fitted,
                                Attachment* byDefault) {
    // 1. Nothing to offer beside the default: no group.
    int offered = 0;
    // Counts entries that are neither null nor the default: a list of default, null and one scope
    // gives 1.
    for (Attachment* a : list) offered += a && a != byDefault;
    if (offered == 0 || !element) {
        g->sceneObject().setActive(false);
        return;
    }
    // 2.
    g->target = fitted ? &fitted->transform() : (list.front() ? &list.front()->transform() : nullptr);
    g->sceneObject().setActive(true);
    // 3.
    int row = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Attachment* a = list[i];
        if (!a || a == byDefault) continue;
        SceneObject* o = instantiate(*element, &g->transform());
        auto* e = o ? o->getComponent<AttachmentUIElement>() : nullptr;
        if (!e) continue;
        if (a->attachmentIdentifier && a->attachmentIdentifier->attachmentIcon)
            e->SetIcon(a->attachmentIdentifier->attachmentIcon);
        if (auto* label = o->getComponentInChildren<Text>(true); label && a->attachmentIdentifier)
            label->text = a->attachmentIdentifier->attachmentName;
        e->assignedColor = usingAttachmentColor;
        e->unAssignedColor = notUsingAttachmentColor;
        e->DeselectAll(fitted, static_cast<int>(i));
        if (a == fitted) e->SelectAsAssigned();
        // The id is the place in the full list, while row counts only the entries placed, so
        // skipped ones leave no gap. For default, A, B and a spacing of 62, A gets id 1 at y -62
        // and B gets id 2 at y -124.
        e->id = static_cast<int>(i);
        e->atc = a;
        if (auto* rt = o->getComponent<RectTransform>()) rt->anchoredPosition = Vector2(0, -spacing * ++row);
        o->setActive(false);
    }
}

}  // namespace holvane
