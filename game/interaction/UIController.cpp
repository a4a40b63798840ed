/*
 * Turns the events of the UIEvents hub into changes on the HUD's widgets. onEnable subscribes one
 * handler for each event and onDisable empties them; in between, the handlers only set text,
 * sliders, fills and visibility, while onFrame does what needs time: fading the colour overlay,
 * the attachment panel and the inventory strip. The health, coin and experience colours share one
 * overlay image, so the latest one wins. The attachment menu is rebuilt whole from the current
 * weapon's compatible attachments, and `dashElements` mirrors the dash icons on screen. Widgets
 * may be left unset, and the handlers then skip them.
 */
#include "game/interaction/UIController.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/interaction/Crosshair.h"
#include "game/interaction/ExperienceManager.h"
#include "game/interaction/InteractManager.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStates.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/AttachmentMenu.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/weapons/WeaponStates.h"
#include "game/weapons/Weapon_SO.h"

namespace holvane {

NL_REGISTER(UIController) {
    using U = UIController;
    c.field("intManager", &U::intManager)
        .field("crosshair", &U::crosshair)
        .field("barHealthDisplay", &U::barHealthDisplay)
        .field("numericHealthDisplay", &U::numericHealthDisplay)
        .field("healthSlider", &U::healthSlider)
        .field("shieldSlider", &U::shieldSlider)
        .field("healthTextDisplay", &U::healthTextDisplay)
        .field("shieldTextDisplay", &U::shieldTextDisplay)
        .field("healthStatesEffect", &U::healthStatesEffect)
        .field("damageColor", &U::damageColor)
        .field("healColor", &U::healColor)
        .field("coinCollectColor", &U::coinCollectColor)
        .field("xpCollectColor", &U::xpCollectColor)
        .field("fadeOutTime", &U::fadeOutTime)
        .field("killfeedContainer", &U::killfeedContainer)
        .field("killfeedObject", &U::killfeedObject)
        .field("interactUI", &U::interactUI)
        .field("interactUIProgressDisplay", &U::interactUIProgressDisplay)
        .field("forbiddenInteractionUI", &U::forbiddenInteractionUI)
        .field("interactText", &U::interactText)
        .field("inspectionUI", &U::inspectionUI)
        .field("weaponDisplayText_AttachmentsUI", &U::weaponDisplayText_AttachmentsUI)
        .field("attachmentDisplay_UIElement", &U::attachmentDisplay_UIElement)
        .field("barrels_AttachmentsGroup", &U::barrels_AttachmentsGroup)
        .field("scopes_AttachmentsGroup", &U::scopes_AttachmentsGroup)
        .field("stocks_AttachmentsGroup", &U::stocks_AttachmentsGroup)
        .field("grips_AttachmentsGroup", &U::grips_AttachmentsGroup)
        .field("magazines_AttachmentsGroup", &U::magazines_AttachmentsGroup)
        .field("flashlights_AttachmentsGroup", &U::flashlights_AttachmentsGroup)
        .field("lasers_AttachmentsGroup", &U::lasers_AttachmentsGroup)
        .field("usingAttachmentColor", &U::usingAttachmentColor)
        .field("notUsingAttachmentColor", &U::notUsingAttachmentColor)
        .field("inspectionSortingOrder", &U::inspectionSortingOrder)
        .field("dashUIContainer", &U::dashUIContainer)
        .field("dashUIElement", &U::dashUIElement)
        .field("bulletsUI", &U::bulletsUI)
        .field("magazineUI", &U::magazineUI)
        .field("reloadUI", &U::reloadUI)
        .field("lowAmmoUI", &U::lowAmmoUI)
        .field("currentWeaponDisplay", &U::currentWeaponDisplay)
        .field("overheatUI", &U::overheatUI)
        .field("inventoryContainer", &U::inventoryContainer)
        .field("coinsText", &U::coinsText)
        .field("currentLevel", &U::currentLevel)
        .field("nextLevel", &U::nextLevel)
        .op("UpdateCoinsPanel", &U::UpdateCoinsPanel)
        .op("UpdateXPPanel", &U::UpdateXPPanel)
        .op("ForbiddenInteraction", &U::ForbiddenInteraction)
        .op("DisableInteractionUI", &U::DisableInteractionUI)
        .op("InteractioProgressUpdate", &U::InteractioProgressUpdate)
        .op("FinishInteraction", &U::FinishInteraction)
        .op("AddKillfeed", &U::AddKillfeed)
        .op("Hitmarker", &U::Hitmarker)
        .op("DrawDashUI", &U::DrawDashUI)
        .op("RegainDash", &U::RegainDash)
        .op("DashUsed", &U::DashUsed)
        .op("UpdateHeatRatio", &U::UpdateHeatRatio)
        .op("DisableWeaponUI", &U::DisableWeaponUI)
        .op("EnableDisplay", &U::EnableDisplay)
        .op("UpdateXP", &U::UpdateXP)
        .op("UpdateCoins", &U::UpdateCoins)
        .op("ChangeScene", &U::ChangeScene);
}

namespace {
// Accepts null, and calls setActive only on a real change, so handlers can ask for the same state
// again and again without switching the object anew.
void show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
template <class C>
void showOf(const engine::Ref<C>& c, bool on) {
    if (c) show(&c->sceneObject(), on);
}
// Writes only when the string differs, so an event that repeats the same value does not touch the
// widget.
void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t && t->text != s) t->setText(s);
}
}  // namespace

// Set here, before any event arrives, because the rebuild callback installed in onEnable finds the
// HUD through `instance`.
void UIController::onCreate() { instance = this; }

void UIController::onEnable() {
    using E = UIEvents;
    // A single callable and not a subscriber list: assigning replaces what was there, and
    // onDisable sets it back to null.
    addXP = [this] { UpdateXP(); };
    E::onHealthChanged.add([this](float h, float s, bool d) { UpdateHealthUI(h, s, d); }, this);
    E::basicHealthUISetUp.add([this](float h, float s, float mh, float ms) { HealthSetUp(h, s, mh, ms); }, this);
    // Emptied first so that enabling again does not stack a second copy of each display. The two
    // flags are read here only, so a change to them takes effect at the next enable; with both on,
    // the bar and the numbers are updated together.
    healthDisplayMethod.clear();
    if (barHealthDisplay) healthDisplayMethod.add([this](float h, float s) { BarHealthDisplayMethod(h, s); });
    if (numericHealthDisplay) healthDisplayMethod.add([this](float h, float s) { NumericHealthDisplayMethod(h, s); });
    E::allowedInteraction.add([this](const std::string& t) { AllowedInteraction(t); }, this);
    E::forbiddenInteraction.add([this] { ForbiddenInteraction(); }, this);
    E::disableInteractionUI.add([this] { DisableInteractionUI(); }, this);
    E::onInteractionProgressChanged.add([this](float v) { InteractioProgressUpdate(v); }, this);
    E::onFinishInteractionProgress.add([this] { FinishInteraction(); }, this);
    E::onGenerateInspectionUI.add([this](WeaponController* w) { GenerateInspectionUI(w); }, this);
    E::onInitializeDashUI.add([this](int n) { DrawDashUI(n); }, this);
    E::onDashGained.add([this] { RegainDash(); }, this);
    E::onDashUsed.add([this](int n) { DashUsed(n); }, this);
    E::onEnemyHit.add([this] { Hitmarker(); }, this);
    E::onEnemyKilled.add([this](const std::string& n) { AddKillfeed(n); }, this);
    E::onDetectReloadMethod.add([this](bool e, bool o) { DetectReloadMethod(e, o); }, this);
    E::onHeatRatioChanged.add([this](float r) { UpdateHeatRatio(r); }, this);
    E::onBulletsChanged.add([this](int b, int m, bool r, bool l) { UpdateBullets(b, m, r, l); }, this);
    E::disableWeaponUI.add([this] { DisableWeaponUI(); }, this);
    E::setWeaponDisplay.add([this](const Weapon_SO* w) { SetWeaponDisplay(w); }, this);
    E::enableWeaponDisplay.add([this] { EnableDisplay(); }, this);
    E::onCoinsChange.add([this](int n) { UpdateCoins(n); }, this);
    // Looks up `instance` at the time of the call instead of capturing this HUD, and does nothing
    // when there is none.
    InteractManager::rebuildInspectionUI = [](WeaponController* w) {
        if (instance) instance->GenerateInspectionUI(w);
    };
    // The prompt starts hidden and waits for AllowedInteraction to show it.
    show(interactUI.get(), false);
}

// onEnable adds this HUD's handlers again, but any other subscriber to the events cleared here has
// to add itself again after the HUD has been disabled.
void UIController::onDisable() {
    using E = UIEvents;
    menuOpened(false);  // the mouse and the canvas order go back as they were
    // These are emptied whole, other subscribers included.
    E::onHealthChanged.clear();
    E::basicHealthUISetUp.clear();
    E::forbiddenInteraction.clear();
    E::disableInteractionUI.clear();
    E::onFinishInteractionProgress.clear();
    E::onDashGained.clear();
    E::onEnemyHit.clear();
    E::disableWeaponUI.clear();
    E::enableWeaponDisplay.clear();
    E::onInteractionProgressChanged.clear();
    E::onHeatRatioChanged.clear();
    E::allowedInteraction.clear();
    E::onEnemyKilled.clear();
    E::onGenerateInspectionUI.clear();
    E::onInitializeDashUI.clear();
    E::onDashUsed.clear();
    E::onBulletsChanged.clear();
    E::onDetectReloadMethod.clear();
    E::setWeaponDisplay.clear();
    healthDisplayMethod.clear();
    addXP = nullptr;
    // The coin total keeps its subscribers; this HUD's own listener goes with it.
    E::onCoinsChange.removeOwner(this);
}

void UIController::onFirstFrame() {
    // The player comes from PlayerStates if that exists, otherwise from the tag. With neither,
    // `intManager` keeps whatever was set on the component, and onFrame treats a missing one as
    // not inspecting.
    engine::SceneObject* p = PlayerStates::instance() ? &PlayerStates::instance()->sceneObject() : nullptr;
    if (!p) p = world().findWithTag("Player");
    if (p) {
        if (!intManager) intManager = p->getComponent<InteractManager>();
        if (auto* ws = p->getComponent<WeaponStates>(); ws && inspectionUI) ws->inspectionUI = inspectionUI;
    }
    // The order that menuOpened puts back when the menu closes.
    if (auto* c = getComponent<engine::Canvas>()) ownSortingOrder_ = c->sortingOrder;
    // Comes after the player lookup, since the check of the attachment fields depends on
    // `intManager`.
    reportMissing();
}

// A missing widget is named once; the rest of the display carries on without it.
void UIController::reportMissing() {
    if (reported_) return;
    reported_ = true;
    auto need = [this](bool set, const char* field) {
        if (!set) engine::log::warning(sceneObject().path() + ": UIController." + field + " is not set; that part of the HUD stays empty");
    };
    if (barHealthDisplay) need(bool(healthSlider), "healthSlider");
    if (numericHealthDisplay) need(bool(healthTextDisplay), "healthTextDisplay");
    need(bool(healthStatesEffect), "healthStatesEffect");
    need(bool(interactUI), "interactUI");
    need(bool(interactText), "interactText");
    need(bool(interactUIProgressDisplay), "interactUIProgressDisplay");
    need(bool(bulletsUI), "bulletsUI");
    need(bool(magazineUI), "magazineUI");
    need(bool(reloadUI), "reloadUI");
    need(bool(lowAmmoUI), "lowAmmoUI");
    need(bool(overheatUI), "overheatUI");
    need(bool(currentWeaponDisplay), "currentWeaponDisplay");
    // A container and its element are checked as a pair and give one warning: the container is
    // named if it is missing, the element otherwise. With both missing, only the container is
    // named.
    need(bool(dashUIContainer) && bool(dashUIElement), dashUIContainer ? "dashUIElement" : "dashUIContainer");
    need(bool(killfeedContainer) && bool(killfeedObject), killfeedContainer ? "killfeedObject" : "killfeedContainer");
    need(bool(coinsText), "coinsText");
    // The attachment menu only matters where inspecting opens it.
    if (intManager && intManager->realtimeAttachmentCustomization) {
        need(bool(inspectionUI), "inspectionUI");
        need(bool(attachmentDisplay_UIElement), "attachmentDisplay_UIElement");
        const std::pair<bool, const char*> groups[] = {
            {bool(barrels_AttachmentsGroup), "barrels_AttachmentsGroup"},
            {bool(scopes_AttachmentsGroup), "scopes_AttachmentsGroup"},
            {bool(stocks_AttachmentsGroup), "stocks_AttachmentsGroup"},
            {bool(grips_AttachmentsGroup), "grips_AttachmentsGroup"},
            {bool(magazines_AttachmentsGroup), "magazines_AttachmentsGroup"},
            {bool(flashlights_AttachmentsGroup), "flashlights_AttachmentsGroup"},
            {bool(lasers_AttachmentsGroup), "lasers_AttachmentsGroup"}};
        for (auto& [set, field] : groups) need(set, field);
    }
}

// The menu wants the pointer: a mouse that was turning the view is freed while it is open,
// and the HUD goes above the touch controls so a tap on it reaches it.
void UIController::menuOpened(bool open) {
    // onFrame calls this every frame, so only a change may pass. A second pass while open would
    // find the pointer already freed and set `recapture_` to false, and closing would then not
    // capture the mouse again.
    if (open == menuOpen_) return;
    menuOpen_ = open;
    if (engine::InputSystem* in = engine::InputSystem::current()) {
        if (open) {
            // Remembers whether the pointer was captured, so that closing recaptures it only if
            // opening was what freed it.
            recapture_ = in->pointerCaptured();
            if (recapture_) in->setPointerCaptured(false);
        } else if (recapture_) {
            in->setPointerCaptured(true);
            recapture_ = false;
        }
    }
    // An `inspectionSortingOrder` of 0 means the canvas keeps its own order.
    if (inspectionSortingOrder != 0)
        if (auto* c = getComponent<engine::Canvas>()) c->sortingOrder = open ? inspectionSortingOrder : ownSortingOrder_;
}

void UIController::onFrame() {
    float dt = engine::Time::deltaTime();
    // 1. Damage flash.
    if (healthStatesEffect) {
        engine::Color c = healthStatesEffect->color;
        // The square drops the sign: the fade goes on while alpha is at least 0.00001 in size, and
        // below that the image is no longer written.
        if (c.a * c.a >= 1e-10f) {
            // Despite its name, `fadeOutTime` is alpha lost per second: at 2, a flash that starts
            // at alpha 1 is gone after 0.5 s.
            c.a = std::max(0.f, c.a - dt * fadeOutTime);
            healthStatesEffect->color = c;
        }
    }
    // 2. Attachment menu.
    if (inspectionUI) {
        bool inspecting = intManager && intManager->inspecting;
        if (!inspecting) {
            if (inspectionUI->sceneObject().activeSelf()) {
                // Fades out at 2 per second, so a full panel drops under 0.1 and is hidden after
                // about 0.45 s. Fading in, below, runs at 1 per second and takes a full second.
                inspectionUI->alpha -= 2 * dt;
                // Hidden, it reads as fully faded: the weapon states open a new inspection
                // only on a panel at alpha 0, and one left at 0.09 would never let them.
                if (inspectionUI->alpha < 0.1f) {
                    inspectionUI->alpha = 0;
                    inspectionUI->sceneObject().setActive(false);
                }
            }
        } else if (inspectionUI->alpha < 1) {
            // Activated on the way up, since the fade-out left the object inactive. An inspection
            // that resumes during the fade-out continues from the alpha reached so far.
            show(&inspectionUI->sceneObject(), true);
            inspectionUI->alpha = std::min(1.f, inspectionUI->alpha + dt);
        }
        // Follows the inspecting flag and not the panel's alpha: the pointer is freed as the
        // fade-in begins and captured again as the fade-out begins.
        menuOpened(inspecting);
        // Weapon states that arrive after the HUD's first frame still get the panel.
        if (WeaponStates* ws = WeaponStates::instance(); ws && !ws->inspectionUI) ws->inspectionUI = inspectionUI;
    }
    // 3. Inventory strip.
    if (inventoryContainer) {
        // Scrolling shows the strip at full strength at once, except during a reload; it then
        // fades over one second after the last scroll.
        if (InputManager::scrolling != 0 && !InputManager::reloading)
            inventoryContainer->alpha = 1;
        else if (inventoryContainer->alpha > 0)
            inventoryContainer->alpha = std::max(0.f, inventoryContainer->alpha - dt);
    }
}

// ---------------------------------------------------------------- health

void UIController::HealthSetUp(float health, float shield, float maxHealth, float maxShield) {
    // The maxima go in before the values, so that the values are set against the new range.
    if (healthSlider) healthSlider->setMaxValue(maxHealth);
    if (shieldSlider) shieldSlider->setMaxValue(maxShield);
    healthDisplayMethod(health, shield);
    // The test is on the current shield and not on the maximum, so a setup with 0 of 50 hides the
    // bar too.
    if (shield == 0) showOf(shieldSlider, false);
}

void UIController::UpdateHealthUI(float health, float shield, bool damaged) {
    // Runs whichever of the bar and numeric displays onEnable added.
    healthDisplayMethod(health, shield);
    // Assigning the whole colour also resets its alpha, which starts the fade in onFrame over
    // again. Anything not flagged as damage shows the heal colour.
    if (healthStatesEffect) healthStatesEffect->color = damaged ? damageColor : healColor;
}

void UIController::BarHealthDisplayMethod(float health, float shield) {
    if (healthSlider) healthSlider->setValue(health);
    if (shieldSlider) shieldSlider->setValue(shield);
}

void UIController::NumericHealthDisplayMethod(float health, float shield) {
    char b[32];
    // Rounds to a whole number without decimals: 99.6 reads \"100\" and 0.4 reads \"0\", although
    // some health is left.
    std::snprintf(b, sizeof b, "%.0f", static_cast<double>(health));
    setText(healthTextDisplay, b);
    std::snprintf(b, sizeof b, "%.0f", static_cast<double>(shield));
    setText(shieldTextDisplay, b);
}

void UIController::UpdateCoinsPanel() {
    // Uses the health overlay, so a pickup replaces a damage flash still fading, and onFrame fades
    // it at the same rate.
    if (healthStatesEffect) healthStatesEffect->color = coinCollectColor;
}
void UIController::UpdateXPPanel() {
    if (healthStatesEffect) healthStatesEffect->color = xpCollectColor;
}

// ---------------------------------------------------------------- prompt

void UIController::AllowedInteraction(const std::string& displayText) {
    // The allowed and forbidden prompts exclude each other; each handler hides the other's object,
    // and DisableInteractionUI hides both.
    show(forbiddenInteractionUI.get(), false);
    show(interactUI.get(), true);
    setText(interactText, displayText);
    if (interactUI) {
        if (auto* a = interactUI->getComponent<engine::Animator>()) {
            // Plays the state the animator is already in, so that the prompt's animation starts
            // over for each new prompt instead of staying at its end. An empty state name is
            // skipped.
            std::string state = a->currentStateName();
            if (!state.empty()) a->play(state, 0, 0);
        }
        if (auto* s = interactUI->getComponent<engine::AudioSource>()) s->play();
    }
}

void UIController::ForbiddenInteraction() {
    show(forbiddenInteractionUI.get(), true);
    show(interactUI.get(), false);
}

void UIController::DisableInteractionUI() {
    show(forbiddenInteractionUI.get(), false);
    show(interactUI.get(), false);
}

void UIController::InteractioProgressUpdate(float value) {
    if (!interactUIProgressDisplay) return;
    // The first progress value brings the indicator up, and FinishInteraction takes it down; no
    // separate start event is needed.
    showOf(interactUIProgressDisplay, true);
    interactUIProgressDisplay->setFillAmount(value);
}

void UIController::FinishInteraction() { showOf(interactUIProgressDisplay, false); }

// ---------------------------------------------------------------- kill feed, hit marker

void UIController::AddKillfeed(const std::string& name) {
    if (!killfeedObject || !killfeedContainer) return;
    engine::SceneObject* e = engine::instantiate(*killfeedObject, transform().position(), engine::Quaternion(),
                                                 &killfeedContainer->transform());
    // The label is looked up as \"Text\" under the entry's first child, so the template must keep
    // that layout. An entry without it stays in the feed, with its text unchanged.
    if (!e || e->transform().childCount() == 0) return;
    engine::Transform* t = e->transform().child(0)->find("Text");
    if (auto* label = t ? t->sceneObject().getComponent<engine::Text>() : nullptr) label->setText(engine::strings::format("hud.killed", {{"name", engine::strings::display(name)}}));
}

void UIController::Hitmarker() {
    // Loaded at the first hit and kept for the rest of the run. A failed load is kept as well:
    // later hits then show nothing and do not try again.
    static std::shared_ptr<engine::Template> marker = engine::loadTemplate("Hitmarker");
    if (marker) engine::instantiate(*marker, transform().position(), engine::Quaternion(), &transform());
}

// ---------------------------------------------------------------- attachment menu

void UIController::GenerateInspectionUI(WeaponController* wcon) {
    if (!wcon) return;
    // 1.
    bool only = false;
    // Read from the manager on the weapon controller's own object, which need not be the one in
    // `intManager`; without one, the full lists are shown.
    if (auto* im = wcon->getComponent<InteractManager>()) only = im->displayCurrentAttachmentsOnly;
    // 2.
    engine::SceneObject* groups[] = {barrels_AttachmentsGroup.get(),   scopes_AttachmentsGroup.get(),
                                     stocks_AttachmentsGroup.get(),    grips_AttachmentsGroup.get(),
                                     magazines_AttachmentsGroup.get(), flashlights_AttachmentsGroup.get(),
                                     lasers_AttachmentsGroup.get()};
    // Cleaned before the current weapon is looked up, so that an empty slot leaves no entries of
    // the previous weapon behind.
    for (auto* g : groups) CleanAttachmentGroup(g);
    // 3.
    if (wcon->weapon) setText(weaponDisplayText_AttachmentsUI, wcon->weapon->_name);
    // 4.
    WeaponIdentification* id = wcon->currentWeapon >= 0 && wcon->currentWeapon < static_cast<int>(wcon->inventory.size())
                                   ? wcon->inventory[static_cast<std::size_t>(wcon->currentWeapon)].get()
                                   : nullptr;
    // Covers an index outside the inventory as well as an empty slot. The groups stay without
    // entries and keep the visibility they had.
    if (!id) return;
    // Turns the typed references of each list into base pointers, so one function can handle all
    // the groups. Null entries are kept, because an entry's position in the list becomes its id.
    auto list = [](const auto& refs) {
        std::vector<Attachment*> v;
        for (auto& r : refs) v.push_back(r.get());
        return v;
    };
    const CompatibleAttachments& ca = id->compatibleAttachments;
    const DefaultAttachment& d = id->defaultAttachments;
    // The indices follow the order of `groups` above, from 0 for barrels to 6 for lasers. A new
    // kind needs its place in both, and its own field in reportMissing.
    GenerateAttachmentGroup(only, list(ca.barrels), groups[0], id->barrel.get(), d.defaultBarrel.get());
    GenerateAttachmentGroup(only, list(ca.scopes), groups[1], id->scope.get(), d.defaultScope.get());
    GenerateAttachmentGroup(only, list(ca.stocks), groups[2], id->stock.get(), d.defaultStock.get());
    GenerateAttachmentGroup(only, list(ca.grips), groups[3], id->grip.get(), d.defaultGrip.get());
    GenerateAttachmentGroup(only, list(ca.magazines), groups[4], id->magazine.get(), d.defaultMagazine.get());
    GenerateAttachmentGroup(only, list(ca.flashlights), groups[5], id->flashlight.get(), d.defaultFlashlight.get());
    GenerateAttachmentGroup(only, list(ca.lasers), groups[6], id->laser.get(), d.defaultLaser.get());
}

void UIController::CleanAttachmentGroup(engine::SceneObject* attachmentsGroup) {
    if (!attachmentsGroup) return;
    engine::Transform& t = attachmentsGroup->transform();
    // Child 0 belongs to the group and stays; the entries come after it. Counting up relies on
    // destroy() leaving the child list as it is during the loop: if children left it at once,
    // every second one would be skipped.
    for (int i = 1; i < t.childCount(); ++i) world().destroy(t.child(i)->sceneObject());
}

void UIController::GenerateAttachmentGroup(bool displayCurrentAttachments, const std::vector<Attachment*>& attachments,
                                           engine::SceneObject* attachmentsGroup, Attachment* atc,
                                           Attachment* defaultAttachment) {
    if (!attachmentsGroup) return;
    // 1.
    if (attachments.empty() || (displayCurrentAttachments && !atc)) {
        show(attachmentsGroup, false);
        return;
    }
    // 2.
    auto* group = attachmentsGroup->getComponent<AttachmentGroupUI>();
    if (group) {
        Attachment* first = attachments.front();
        // The group follows the fitted attachment, or the first compatible one when none is
        // fitted; that one may itself be null, which leaves the group without a target.
        group->target = atc ? &atc->transform() : (first ? &first->transform() : nullptr);
        // A rebuild while a group was open leaves it closed, as its new entries are.
        group->Disable(nullptr);
    }
    show(attachmentsGroup, true);
    // 3.
    if (!attachmentDisplay_UIElement) return;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        Attachment* a = attachments[i];
        // The default attachment gets no entry. With a list of A (default), B and C and C fitted,
        // the full menu shows B and C, and the current-only menu shows just C.
        if (!a || a == defaultAttachment) continue;
        if (displayCurrentAttachments && a != atc) continue;
        engine::SceneObject* o = engine::instantiate(*attachmentDisplay_UIElement, &attachmentsGroup->transform());
        if (!o) continue;
        o->setName(a->sceneObject().name());
        if (auto* e = o->getComponent<AttachmentUIElement>()) {
            const AttachmentIdentifier_SO* ident = a->attachmentIdentifier.get();
            if (ident && ident->attachmentIcon) e->SetIcon(ident->attachmentIcon);
            // An icon alone is hard to tell apart at a glance: the entry also names it.
            if (auto* label = o->getComponentInChildren<engine::Text>(true); label && ident)
                label->setText(ident->attachmentName);
            e->assignedColor = usingAttachmentColor;
            e->unAssignedColor = notUsingAttachmentColor;
            // Deselecting comes before the assigned mark, so the fitted entry ends up marked. The
            // index is passed in because the entry's `id` is set only afterwards.
            e->DeselectAll(atc, static_cast<int>(i));
            if (a == atc) e->SelectAsAssigned();
            // The position in the compatible list and not in the visible row: when A at 0 is the
            // default and skipped, B still gets id 1.
            e->id = static_cast<int>(i);
            e->atc = a;
        }
        // Entries start hidden, which matches the closed state the group was put in above.
        o->setActive(false);
    }
}

// ---------------------------------------------------------------- dashes

void UIController::spawnDash() {
    // Only elements that were really created enter the list, so its size is the number of icons,
    // which DashUsed checks against.
    if (!dashUIElement || !dashUIContainer) return;
    if (engine::SceneObject* o = engine::instantiate(*dashUIElement, dashUIContainer.get())) dashElements.push_back(o);
}

// Rebuilds the row from nothing. Elements already gone are skipped when destroying, and an amount
// of 0 or less leaves the row empty.
void UIController::DrawDashUI(int amountOfDashes) {
    for (auto& e : dashElements)
        if (e) world().destroy(*e);
    dashElements.clear();
    for (int i = 0; i < amountOfDashes; ++i) spawnDash();
}

// The regained dash is added at the end of the list, where DashUsed removes it again when given
// the count that is left.
void UIController::RegainDash() { spawnDash(); }

void UIController::DashUsed(int currentDashes) {
    // The argument is used as an index. With 3 icons, 2 removes the last one, while 3 is out of
    // range and is logged without changing the row.
    if (currentDashes < 0 || currentDashes >= static_cast<int>(dashElements.size())) {
        engine::log::error(sceneObject().path() + ": UIController.DashUsed(" + std::to_string(currentDashes) +
                           "): no dash element at that index (" + std::to_string(dashElements.size()) + " shown)");
        return;
    }
    auto it = dashElements.begin() + currentDashes;
    if (*it) world().destroy(**it);
    // Erased even if the element was already gone, so that the list keeps step with the number of
    // dashes.
    dashElements.erase(it);
}

// ---------------------------------------------------------------- weapon panel

void UIController::DetectReloadMethod(bool enable, bool useOverheat) {
    showOf(bulletsUI, enable);
    showOf(magazineUI, enable);
    // The parent is switched, so whatever surrounds the heat image appears and disappears with it;
    // an image without a parent is left alone. The two flags are independent, and a weapon may
    // show bullets, heat, both or neither.
    if (overheatUI && overheatUI->transform().parent()) show(&overheatUI->transform().parent()->sceneObject(), useOverheat);
}

void UIController::UpdateHeatRatio(float heatRatio) {
    if (overheatUI) overheatUI->setFillAmount(heatRatio);
}

void UIController::UpdateBullets(int bullets, int mag, bool activeReloadUI, bool activeLowAmmoUI) {
    setText(bulletsUI, std::to_string(bullets));
    // The separator is part of the magazine text: 12 bullets and a magazine of 30 give \"12\" and
    // \" / 30\" in two widgets side by side.
    setText(magazineUI, " / " + std::to_string(mag));
    // Both hints follow the flags sent with each update; nothing is worked out here from the
    // bullet count.
    showOf(reloadUI, activeReloadUI);
    showOf(lowAmmoUI, activeLowAmmoUI);
}

void UIController::DisableWeaponUI() {
    // Hides every part of the weapon panel. EnableDisplay brings back only the weapon's icon; the
    // counters and the heat display return through DetectReloadMethod, and the two hints through
    // UpdateBullets.
    if (overheatUI && overheatUI->transform().parent()) show(&overheatUI->transform().parent()->sceneObject(), false);
    showOf(bulletsUI, false);
    showOf(magazineUI, false);
    showOf(currentWeaponDisplay, false);
    showOf(reloadUI, false);
    showOf(lowAmmoUI, false);
}

void UIController::SetWeaponDisplay(const Weapon_SO* weapon) {
    // Changes the picture but not its visibility, which is left to EnableDisplay and
    // DisableWeaponUI. A null weapon keeps the last icon.
    if (currentWeaponDisplay && weapon) currentWeaponDisplay->setSprite(weapon->icon);
}

void UIController::EnableDisplay() { showOf(currentWeaponDisplay, true); }

// ---------------------------------------------------------------- coins, experience

// The experience levels come with the experience manager; until one exists nothing shows.
void UIController::UpdateXP() {
    ExperienceManager* xp = ExperienceManager::instance.get();
    if (!xp || !xp->useExperience) return;
    // `playerLevel` counts from 0 and the display from 1: at level 0 the two texts read \"1\" and
    // \"2\".
    setText(currentLevel, std::to_string(xp->playerLevel + 1));
    setText(nextLevel, std::to_string(xp->playerLevel + 2));
}

// The hub carries the coin total.
void UIController::UpdateCoins(int amount) { setText(coinsText, std::to_string(amount)); }

void UIController::ChangeScene(int scene) { world().loadScene(scene); }

}  // namespace holvane
