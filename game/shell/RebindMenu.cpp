/*
 * Lets the player rebind controls and adjust the touch layout. A RebindRow cell asks its parent
 * RebindMenu to listen; the menu picks the action asset, starts op_ on the row's binding and gets
 * the outcome in done, which stores changes and refreshes all rows. The asset is either the live
 * one from InputManager or a private copy, and both take their overrides from the same store.
 * Touch settings go to the preferences first and are then read back for display. RebindCell moves
 * the focus sideways within a row.
 */
#include "game/shell/RebindMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputActions.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerActions.h"
#include "game/player/TouchControls.h"

using namespace engine;

namespace {
// The shipped asset's scheme groups.
constexpr const char* kKeyboardGroup = "Keyboard";
constexpr const char* kGamepadGroup = "Controller";
// Tints for the three touch-size marks; showTouchLayout gives kChosen to the stored size.
const Color kChosen{0.16f, 0.36f, 0.32f, 1};
const Color kNotChosen{0.085f, 0.1f, 0.105f, 0.96f};
}  // namespace

NL_REGISTER(RebindMenu) {
    c.field("message", &RebindMenu::message)
        .field("list", &RebindMenu::list)
        .field("touchSmall", &RebindMenu::touchSmall)
        .field("touchMedium", &RebindMenu::touchMedium)
        .field("touchLarge", &RebindMenu::touchLarge)
        .field("touchOpacity", &RebindMenu::touchOpacity)
        .field("touchOpacityText", &RebindMenu::touchOpacityText)
        .op("ResetControls", &RebindMenu::ResetControls)
        .op("SetTouchButtonSize", &RebindMenu::SetTouchButtonSize)
        .op("SetTouchOpacity", &RebindMenu::SetTouchOpacity);
}

NL_REGISTER(RebindRow) {
    c.field("title", &RebindRow::title)
        .field("action", &RebindRow::action)
        .field("part", &RebindRow::part)
        .field("keyboardLabel", &RebindRow::keyboardLabel)
        .field("gamepadLabel", &RebindRow::gamepadLabel)
        .field("keyboardFixed", &RebindRow::keyboardFixed)
        .field("gamepadFixed", &RebindRow::gamepadFixed)
        .op("ListenKeyboard", &RebindRow::ListenKeyboard)
        .op("ListenGamepad", &RebindRow::ListenGamepad);
}

RebindMenu::RebindMenu() : op_(std::make_unique<InputRebindOperation>()) {}
RebindMenu::~RebindMenu() = default;

// Prefers the live asset and falls back to a private copy. A held live asset is replaced by a copy
// once InputManager has none, while an existing copy is kept.
void RebindMenu::pickAsset() {
    // A level's input manager holds the live actions: a change there applies at once. Its
    // manager may come after this panel (the player makes it), so this is asked again.
    using holvane::InputManager;
    if (InputManager::inputActions && InputManager::inputActions->ok()) {
        if (asset_ == InputManager::inputActions->asset) return;
        // A running rebind belongs to the old asset's action map, so it ends before the switch.
        op_->cancel();
        asset_ = InputManager::inputActions->asset;
    } else if (!asset_ || !ownCopy_) {
        std::string error;
        asset_ = InputActionAsset::loadNew(PlayerActions::kAssetPath, error);
        if (!asset_) log::error("RebindMenu: " + error);
        else loadStoredBindingOverrides(*asset_);
        // Set even when loading fails: asset_ is then null, so the next call tries again.
        ownCopy_ = true;
        return;
    } else {
        return;
    }
    ownCopy_ = false;
}

void RebindMenu::onEnable() {
    pickAsset();
    // Every change is stored as it is made, so the store is the truth: this also drops
    // what "Delete all data" wiped from the running actions.
    if (asset_) {
        // Clearing first matters, since an override that is gone from the store would otherwise
        // stay on the asset.
        asset_->removeAllBindingOverrides();
        loadStoredBindingOverrides(*asset_);
    }
    // hooked_ doubles as the guard against adding the listener twice; onDisable empties it so the
    // next onEnable can hook again.
    if (touchOpacity && !hooked_) {
        hooked_ = touchOpacity;
        opacityHook_ = touchOpacity->onValueChanged.addListener([this](float v) { SetTouchOpacity(v); });
    }
    if (message) message->text = "";
    std::vector<RebindRow*> rows;
    sceneObject().getComponentsInChildren(rows, true);
    // A row naming an unknown action is only reported; its cells show a dash unless they have
    // fixed text.
    for (RebindRow* r : rows)
        if (asset_ && !asset_->findAction(r->action))
            log::error("RebindMenu: " + r->sceneObject().path() + ": RebindRow \"action\": no action \"" + r->action +
                       "\" in \"" + asset_->name() + "\"");
    refresh();
    showTouchLayout();
}

void RebindMenu::onDisable() {
    // Leaving the panel while listening leaves the binding as it was.
    op_->cancel();
    if (hooked_) hooked_->onValueChanged.removeListener(opacityHook_);
    hooked_ = {};
}

bool RebindMenu::listening() const { return op_->listening(); }

void RebindMenu::onFrame() {
    // Each frame of holding pushes the quiet period one frame ahead. If the last such frame is
    // 100, listen refuses through frame 101 and accepts again from 102.
    if (op_->holding()) quietFrame_ = Time::frameCount() + 1;
    RectTransform* content = list ? list->content.get() : nullptr;
    Selectable* s = UiSystem::of(world()).selected();
    // From here on the selected cell is scrolled into view, but only when it lies inside the list.
    if (!content || !s || !s->transform().isChildOf(content->transform())) return;
    auto* rt = s->getComponent<RectTransform>();
    float px = content->pixelScale();
    if (!rt || px <= 0) return;
    Rect view = list->viewRect(), r = rt->rect();
    float dy = 0;  // screen pixels, y down
    // The top edge is tested first, so a cell taller than the view lines up at its top.
    if (r.y < view.y) dy = view.y - r.y;
    else if (r.yMax() > view.yMax()) dy = view.yMax() - r.yMax();
    // Screen y runs down and anchored y runs up, hence the minus; px turns pixels into canvas
    // units. With a view ending at 500, a cell ending at 540 and px 2, dy is -40 and the content
    // rises by 20.
    content->anchoredPosition.y -= dy / px;
}

void RebindMenu::listen(RebindRow& row, bool gamepad) {
    if (op_->holding() || Time::frameCount() <= quietFrame_) return;
    pickAsset();
    if (!asset_) return;
    // A fixed cell gives -1 and so never starts listening.
    int b = row.binding(gamepad);
    InputAction* action = asset_->findAction(row.action);
    if (b < 0 || !action) return;
    // Ends an earlier rebind before the new row is stored, because done clears listeningRow_ and a
    // late call would wipe the new one.
    op_->cancel();
    // Must be set before start, since done takes the action's title from this row.
    listeningRow_ = &row;
    listeningGamepad_ = gamepad;
    if (!op_->start(action->actionMap(), b, [this](const InputRebindResult& r) { done(r); })) {
        listeningRow_ = {};
        return;
    }
    if (message)
        message->text = strings::format(gamepad ? "controls.listenButton" : "controls.listenKey",
                                        {{"action", strings::display(row.title)}});
    refresh();
}

// Names the other side of a swap or a reserved key in the player's terms. The binding index is
// compared as well as the action, because rows can share an action and differ by part. Without a
// matching row the action's own name is used.
std::string RebindMenu::actionTitle(const InputAction* action, int binding) const {
    if (!action) return strings::tr("controls.anotherAction");
    std::vector<RebindRow*> rows;
    sceneObject().getComponentsInChildren(rows, true);
    for (RebindRow* r : rows)
        if (asset_ && asset_->findAction(r->action) == action && (r->binding(false) == binding || r->binding(true) == binding))
            return strings::display(r->title);
    return action->name();
}

void RebindMenu::done(const InputRebindResult& r) {
    using O = InputRebindResult::Outcome;
    std::string key = controlDisplayName(r.path);
    // The title is read before the row is cleared; clearing it makes the refresh below show the
    // binding again instead of the prompt.
    std::string title = listeningRow_ ? strings::display(listeningRow_->title) : "";
    listeningRow_ = {};
    std::string text;
    switch (r.outcome) {
        case O::Bound: text = strings::format("controls.bound", {{"action", title}, {"key", key}}); break;
        case O::Swapped:
            text = strings::format("controls.swapped", {{"key", key}, {"other", actionTitle(r.other, r.otherBinding)}});
            break;
        case O::Unchanged: text = strings::format("controls.unchanged", {{"action", title}, {"key", key}}); break;
        case O::Reserved:
            text = strings::format("controls.reserved", {{"key", key}, {"other", actionTitle(r.other, r.otherBinding)}});
            break;
        case O::Canceled: text = strings::tr("controls.canceled"); break;
        case O::Invalid: text = strings::format("controls.invalid", {{"key", key}}); break;
    }
    if (message) message->text = text;
    // Only these two outcomes change bindings, so only they are written to the store.
    if (asset_ && (r.outcome == O::Bound || r.outcome == O::Swapped)) storeBindingOverrides(*asset_);
    refresh();
}

void RebindMenu::ResetControls() {
    pickAsset();
    if (!asset_) return;
    op_->cancel();
    asset_->removeAllBindingOverrides();
    // Storing the emptied set is what makes the reset last: onEnable reloads from the store and
    // would otherwise restore the old overrides.
    storeBindingOverrides(*asset_);
    if (message) message->text = "Controls reset to the defaults";
    refresh();
}

void RebindMenu::refresh() {
    std::vector<RebindRow*> rows;
    sceneObject().getComponentsInChildren(rows, true);
    for (RebindRow* r : rows) {
        // Both tests are needed: the row must be the one being rebound and the operation still
        // running. At most one cell shows the prompt.
        bool mine = listeningRow_.get() == r && op_->listening();
        r->show(asset_.get(), mine && !listeningGamepad_, mine && listeningGamepad_);
    }
}

void RebindMenu::SetTouchButtonSize(int size) {
    // Sizes are 0 to 2, matching the three marks, so a 5 from the scene is stored as 2.
    size = std::clamp(size, 0, 2);
    prefs().setInt(holvane::TouchControls::kSizeKey, size);
    prefs().save();
    showTouchLayout();
}

void RebindMenu::SetTouchOpacity(float opacity) {
    opacity = holvane::TouchControls::clampOpacity(opacity);
    prefs().setFloat(holvane::TouchControls::kOpacityKey, opacity);
    prefs().save();
    showTouchLayout();
}

// Reads the store rather than taking arguments, so the panel shows the values as they were stored.
void RebindMenu::showTouchLayout() {
    int size = holvane::TouchControls::storedSize();
    float opacity = holvane::TouchControls::storedOpacity();
    Image* marks[3] = {touchSmall.get(), touchMedium.get(), touchLarge.get()};
    for (int i = 0; i < 3; ++i)
        if (marks[i]) marks[i]->color = i == size ? kChosen : kNotChosen;
    // SetTouchOpacity listens to this slider and calls this method, so a notifying setter would
    // lead back into it.
    if (touchOpacity) touchOpacity->setValueWithoutNotify(opacity);
    // Rounds instead of cutting off: 0.456 shows as 46%.
    if (touchOpacityText) touchOpacityText->text = std::to_string(static_cast<int>(std::lround(opacity * 100))) + "%";
}

// ------------------------------------------------------------------ rows

NL_REGISTER(RebindCell) {}

// Returns false for vertical moves, leaving them to the caller, and true once a sideways move has
// been dealt with, even if the focus stays put.
bool RebindCell::onMove(Vector2 direction) {
    if (direction.x == 0) return false;
    Transform* row = transform().parent();
    if (!row) return false;
    auto* mine = getComponent<RectTransform>();
    RebindCell* best = nullptr;
    float bestDistance = 1e30f;
    for (int i = 0; i < row->childCount(); ++i) {
        auto* other = row->child(i)->sceneObject().getComponent<RebindCell>();
        auto* rt = other ? other->getComponent<RectTransform>() : nullptr;
        if (!rt || other == this || !other->isActiveAndEnabled() || !mine) continue;
        // Multiplying by the direction makes distances ahead positive. Moving left from 500, a
        // cell at 300 gives 200 and qualifies, while one at 700 gives -200 and is skipped. The
        // smallest positive distance wins.
        float along = (rt->rect().center().x - mine->rect().center().x) * direction.x;
        if (along > 0 && along < bestDistance) bestDistance = along, best = other;
    }
    // At the row's end the focus stays where it is.
    if (best) UiSystem::of(world()).setSelected(best);
    return true;
}

void RebindRow::ListenKeyboard() {
    if (auto* m = getComponentInParent<RebindMenu>()) m->listen(*this, false);
}

void RebindRow::ListenGamepad() {
    if (auto* m = getComponentInParent<RebindMenu>()) m->listen(*this, true);
}

// Returns an index into the action map's bindings, or -1 for a fixed cell, a row without a menu or
// asset, or an unknown action. Callers must test for it before indexing.
int RebindRow::binding(bool gamepad) const {
    if (!(gamepad ? gamepadFixed : keyboardFixed).empty()) return -1;
    auto* m = getComponentInParent<RebindMenu>();
    InputActionAsset* asset = m ? m->asset() : nullptr;
    InputAction* a = asset ? asset->findAction(action) : nullptr;
    if (!a) return -1;
    return a->actionMap().findBinding(*a, gamepad ? kGamepadGroup : kKeyboardGroup,
                            gamepad ? InputDeviceKind::Gamepad : InputDeviceKind::KeyboardMouse, part);
}

void RebindRow::show(const InputActionAsset* asset, bool listeningKeyboard, bool listeningGamepad) {
    InputAction* a = asset ? asset->findAction(action) : nullptr;
    // The first match decides the text: the listening prompt, then the fixed label, then a dash
    // for no binding, and last the name of the path now in effect.
    auto cell = [&](bool gamepad) -> std::string {
        if (gamepad ? listeningGamepad : listeningKeyboard)
            return strings::tr(gamepad ? "controls.pressButton" : "controls.pressKey");
        const std::string& fixed = gamepad ? gamepadFixed : keyboardFixed;
        if (!fixed.empty()) return fixed;
        int b = binding(gamepad);
        if (!a || b < 0) return "—";
        return controlDisplayName(a->actionMap().bindings()[static_cast<std::size_t>(b)].effectivePath());
    };
    if (keyboardLabel) keyboardLabel->text = cell(false);
    if (gamepadLabel) gamepadLabel->text = cell(true);
}
