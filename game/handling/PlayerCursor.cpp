/*
 * Shows a canvas while the player's current selection asks for a pointer and is far enough away.
 * OnSelect starts a routine that rechecks the selection and its distance every 0.2 s; the routine
 * ends itself once nothing is selected, and disabling the component stops it and hides the canvas.
 */
#include "game/handling/PlayerCursor.h"

#include "game/handling/PlayerInteractions.h"

using namespace engine;

NL_REGISTER(PlayerCursor) {
    c.field("cursorCanvas", &PlayerCursor::cursorCanvas)
        .field("minShowDistance", &PlayerCursor::minShowDistance)
        .op("ActiveCursor", &PlayerCursor::ActiveCursor)
        .op("DesactiveCursor", &PlayerCursor::DesactiveCursor);
}

void PlayerCursor::onEnable() {
    playerInteractions = Ref<PlayerInteractions>(sceneObject().getComponent<PlayerInteractions>());
    if (auto* p = playerInteractions.get()) listener_ = p->OnSelect.addListener([this] { ActiveCursor(); });
}

void PlayerCursor::onDisable() {
    if (auto* p = playerInteractions.get()) p->OnSelect.removeListener(listener_);
    DesactiveCursor();
}

void PlayerCursor::ActiveCursor() {
    auto* p = playerInteractions.get();
    Interactable* s = p ? p->SelectedObject() : nullptr;
    if (s && s->ShowPointerOnInterract) cursorUpdater = startRoutine(CursorUpdater());
}

Routine PlayerCursor::CursorUpdater() {
    if (!cursorCanvas) co_return;
    while (true) {
        auto* p = playerInteractions.get();
        Interactable* s = p ? p->SelectedObject() : nullptr;
        if (!s) {
            // The handle is cleared first, so DesactiveCursor only hides the canvas and does not
            // try to stop the routine that is calling it.
            cursorUpdater = {};
            DesactiveCursor();
            co_return;
        }
        float d = (s->transform().position() - transform().position()).magnitude();
        if (cursorCanvas) cursorCanvas->setActive(d >= minShowDistance);
        co_await seconds(0.2f);
    }
}

void PlayerCursor::DesactiveCursor() {
    if (cursorCanvas) cursorCanvas->setActive(false);
    if (cursorUpdater) {
        stopRoutine(cursorUpdater);
        cursorUpdater = {};
    }
}
