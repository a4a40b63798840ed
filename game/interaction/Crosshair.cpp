/*
 * Draws a crosshair of up to four bars and a centre square, whose spacing follows how the player
 * moves. onCreate gathers the player's components, onFrame eases spread toward the value for the
 * current state, and onDraw, when visible allows it, scales the sizes by the canvas and draws the
 * parts the shape turns on. Resize and SpotEnemy let other code change the spread, width and
 * colour. Apart from a reset, spread and width change through toward, which covers a fraction of
 * the remaining difference per call.
 */
#include "game/interaction/Crosshair.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/InteractManager.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "game/player/RegisterAs.h"
#include "game/shell/PauseMenu.h"
#include "game/weapons/WeaponController.h"

namespace holvane {

NL_REGISTER_AS(CrosshairShape::Parts, "CrosshairShapeParts") {
    using P = CrosshairShape::Parts;
    c.field("topPart", &P::topPart)
        .field("downPart", &P::downPart)
        .field("leftPart", &P::leftPart)
        .field("rightPart", &P::rightPart)
        .field("center", &P::center);
}

NL_REGISTER(CrosshairShape) {
    c.field("parts", &CrosshairShape::parts).field("presetName", &CrosshairShape::presetName);
}

NL_REGISTER(Crosshair) {
    using C = Crosshair;
    c.field("player", &C::player)
        .field("hideCrosshairOnPaused", &C::hideCrosshairOnPaused)
        .field("hideCrosshairOnInspecting", &C::hideCrosshairOnInspecting)
        .field("size", &C::size)
        .field("width", &C::width)
        .field("enemySpottedWidth", &C::enemySpottedWidth)
        .field("defaultSpread", &C::defaultSpread)
        .field("walkSpread", &C::walkSpread)
        .field("runSpread", &C::runSpread)
        .field("crouchSpread", &C::crouchSpread)
        .field("jumpSpread", &C::jumpSpread)
        .field("color", &C::color)
        .field("defaultColor", &C::defaultColor)
        .field("enemySpottedColor", &C::enemySpottedColor)
        .field("resizeSpeed", &C::resizeSpeed)
        .field("spread", &C::spread)
        .op("ResetCrosshair", &C::ResetCrosshair)
        .op("Resize", &C::Resize)
        .op("SpotEnemy", &C::SpotEnemy);
}

namespace {
// The clamp stops a long frame from overshooting: from 10 to 50, a rate of 0.25 gives 20, and a
// rate of 1 or more lands on 50.
void toward(float& x, float y, float rate) { x += (y - x) * std::clamp(rate, 0.f, 1.f); }
}  // namespace

void Crosshair::onCreate() {
    // A HUD copied in beside the player finds it by its tag.
    if (!player)
        if (engine::SceneObject* p = world().findWithTag("Player")) player = p->getComponent<PlayerMovement>();
    if (player) {
        engine::SceneObject& p = player->sceneObject();
        playerStats = p.getComponent<PlayerStats>();
        weaponController = p.getComponent<WeaponController>();
        interactManager = p.getComponent<InteractManager>();
        rb = p.getComponent<engine::Rigidbody>();
    }
    crosshairShape = getComponent<CrosshairShape>();
    ResetCrosshair();
}

void Crosshair::ResetCrosshair() {
    spread = defaultSpread;
    color = defaultColor;
    // Remembers the width in force now as the one SpotEnemy goes back to.
    originalWidth = width;
}

void Crosshair::onFrame() {
    float rate = resizeSpeed * engine::Time::deltaTime();
    // (a) Holding the trigger relaxes the gap slowly.
    if (InputManager::shooting && weaponController && weaponController->canShoot && spread != defaultSpread)
        toward(spread, defaultSpread, rate / 10);
    if (!player) return;
    // (b)
    if (!player->grounded) {
        // Being in the air comes first, so a running jump uses jumpSpread and not runSpread.
        toward(spread, jumpSpread, rate);
        return;
    }
    // (c)
    if (player->currentSpeed == player->runSpeed) {
        // The speeds are compared exactly: while currentSpeed lies between the presets, no
        // movement case matches and spread is left as it is.
        toward(spread, runSpread, rate);
        return;
    }
    // (d)
    if (player->currentSpeed == player->walkSpeed)
        toward(spread, rb && rb->velocity().magnitude() >= 0.2f ? walkSpread : defaultSpread, rate);
    // (e)
    if (player->currentSpeed == player->crouchSpeed) toward(spread, crouchSpread, rate);
}

void Crosshair::Resize(float newSize) { toward(spread, newSize, resizeSpeed * engine::Time::deltaTime()); }

// The colour switches at once. The width rate has no frame time in it, so a resizeSpeed of 1 or
// more reaches the target width in one call.
void Crosshair::SpotEnemy(bool condition) {
    color = condition ? enemySpottedColor : defaultColor;
    toward(width, condition ? enemySpottedWidth : originalWidth, resizeSpeed);
}

bool Crosshair::visible() const {
    if (playerStats && playerStats->isDead) return false;
    if (weaponController && weaponController->weapon && weaponController->isAiming &&
        weaponController->removeCrosshairOnAiming)
        return false;
    if (PauseMenu::Instance && PauseMenu::isPaused && hideCrosshairOnPaused) return false;
    if (interactManager && interactManager->inspecting && hideCrosshairOnInspecting) return false;
    return true;
}

void Crosshair::onDraw() {
    if (!visible()) return;
    engine::Vector2 screen = engine::UiSystem::screenSize();
    // Cut to a whole pixel: a screen width of 1365 gives a centre of 682, not 682.5.
    float cx = static_cast<float>(static_cast<int>(screen.x / 2)), cy = static_cast<float>(static_cast<int>(screen.y / 2));
    // Sizes are reference pixels of the HUD's canvas, so the crosshair keeps its look on
    // every screen.
    float k = 1;
    if (auto* canvas = getComponentInParent<engine::Canvas>()) k = canvas->scale();
    // These locals hide the members of the same name, so scaling them does not alter the stored
    // values.
    float size = this->size * k, width = this->width * k, spread = this->spread * k;
    CrosshairShape::Parts p;
    if (crosshairShape) p = crosshairShape->parts;
    using engine::Rect;
    // Spread is the distance between the centres of opposite bars, so the gap is spread minus
    // size: with size 10 and spread 30, the right bar runs from cx + 10 to cx + 20 and the left
    // from cx - 20 to cx - 10. At spread equal to size they meet.
    if (p.downPart) engine::ui::drawRect(Rect(cx - width / 2, cy - size / 2 + spread / 2, width, size), color);
    if (p.topPart) engine::ui::drawRect(Rect(cx - width / 2, cy - size / 2 - spread / 2, width, size), color);
    if (p.rightPart) engine::ui::drawRect(Rect(cx - size / 2 + spread / 2, cy - width / 2, size, width), color);
    if (p.leftPart) engine::ui::drawRect(Rect(cx - size / 2 - spread / 2, cy - width / 2, size, width), color);
    if (p.center) {
        float m = std::min(size, width) / 2;
        engine::ui::drawRect(Rect(cx - m, cy - m, 2 * m, 2 * m), color);
    }
}

}  // namespace holvane
