/*
 * Raises the static UI events as the game would and reads back what the HUD's widgets show. Hud
 * builds a world around the PlayerHUD template and steps it once, so that the UIController is
 * listening before a test raises anything. Texts, bars and visibility are read straight after an
 * event, while entries that are created or destroyed are mostly counted after a further step.
 * InspectingHud adds a player with a weapon and an InteractManager for the attachment menu. Other
 * tests put a player or an experience manager beside the HUD, or take widgets away from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/interaction/Crosshair.h"
#include "game/interaction/ExperienceManager.h"
#include "game/interaction/UIController.h"
#include "game/interaction/UIEvents.h"
#include "game/player/PlayerMovement.h"
#include "game/interaction/InteractManager.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/AttachmentMenu.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/weapons/Weapon_SO.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using E = UIEvents;

namespace {

// The shipped HUD template, alone in a world.
class Hud : public player_test::PlayerWorld {
public:
    UIController* ui = nullptr;

    // Uses EXPECT because a fatal ASSERT cannot be used in a constructor. If the build fails, the
    // test is marked as failed but its body still runs. A test may pass its own scene, as long as
    // it has an object called PlayerHUD.
    explicit Hud(std::string json = R"({"objects": [{"template": "PlayerHUD"}]})") {
        EXPECT_TRUE(build(json));
        ui = get<UIController>("PlayerHUD");
        step();
    }
    // Looks at the whole chain of parents, so a widget inside a hidden panel counts as hidden. A
    // path that names nothing also reads as hidden.
    bool shown(std::string_view path) const {
        SceneObject* o = find(std::string("PlayerHUD/") + std::string(path));
        return o && o->activeInHierarchy();
    }
    // A missing widget gives "(none)", so the comparison in the test fails with a readable message
    // and there is no null pointer to trip over.
    std::string text(std::string_view path) const {
        auto* t = get<Text>(std::string("PlayerHUD/") + std::string(path));
        return t ? t->text : "(none)";
    }
    // Skips children that are marked for destruction but still attached, so the count is right
    // before they are really gone. A path that is not found counts as 0.
    int children(std::string_view path) const {
        SceneObject* o = find(std::string("PlayerHUD/") + std::string(path));
        int n = 0;
        if (o)
            for (int i = 0; i < o->transform().childCount(); ++i)
                if (!o->transform().child(i)->sceneObject().destroyRequested()) ++n;
        return n;
    }
};

}  // namespace

TEST(Hud, HealthBarsNumbersAndTheFlash) {
    Hud h;
    // The shield value is 0, which is what hides its bar below.
    E::basicHealthUISetUp(80, 0, 100, 50);
    auto* health = h.get<Slider>("PlayerHUD/Status/Health");
    Slider* shield = h.ui->shieldSlider.get();
    EXPECT_EQ(health->maxValue, 100);
    EXPECT_EQ(health->value, 80);
    EXPECT_EQ(h.text("Status/Health value"), "80");
    EXPECT_FALSE(h.shown("Status/Shield")) << "no shield: its bar hides";
    // Both displays follow one change; 99.6 rounds to 100; a hidden shield bar still takes its value.
    E::onHealthChanged(99.6f, 10, true);
    // The bar keeps the exact 99.6, while the number beside it is rounded to 100.
    EXPECT_EQ(health->value, 99.6f);
    EXPECT_EQ(shield->value, 10);
    EXPECT_EQ(h.text("Status/Health value"), "100");
    EXPECT_EQ(h.ui->shieldTextDisplay->text, "10");
    auto* flash = h.get<Image>("PlayerHUD/Flash");
    // The last argument of onHealthChanged picks the colour: true flashes in the damage colour,
    // false, as further down, in the heal colour.
    EXPECT_EQ(flash->color, h.ui->damageColor);
    h.advance(1.f);
    EXPECT_EQ(flash->color.a, 0.f) << "the flash fades out";
    E::onHealthChanged(100, 10, false);
    EXPECT_EQ(flash->color, h.ui->healColor);
}

TEST(Hud, PromptAndHoldProgress) {
    Hud h;
    EXPECT_FALSE(h.shown("Prompt"));
    E::allowedInteraction("Open the door");
    EXPECT_TRUE(h.shown("Prompt"));
    EXPECT_EQ(h.text("Prompt/Text"), "Open the door");
    // The prompt alone does not bring up the progress bar. It appears with the first progress
    // value and goes again when the progress is finished, while the interaction is still offered.
    EXPECT_FALSE(h.shown("Prompt/Progress"));
    E::onInteractionProgressChanged(0.4f);
    EXPECT_TRUE(h.shown("Prompt/Progress"));
    EXPECT_FLOAT_EQ(h.ui->interactUIProgressDisplay->fillAmount, 0.4f);
    E::onFinishInteractionProgress();
    EXPECT_FALSE(h.shown("Prompt/Progress"));
    E::forbiddenInteraction();
    // The forbidden sign takes the place of the prompt with no disable call in between, so the two
    // are not seen together.
    EXPECT_TRUE(h.shown("Forbidden"));
    EXPECT_FALSE(h.shown("Prompt"));
    E::disableInteractionUI();
    EXPECT_FALSE(h.shown("Forbidden"));
    EXPECT_FALSE(h.shown("Prompt"));
}

TEST(Hud, WeaponPanel) {
    Hud h;
    // Tells the panel which kind of weapon it shows: (true, false) gives the bullet counters,
    // (false, true) the heat bar.
    E::onDetectReloadMethod(true, false);
    // The two flags are the reload hint and the low ammo hint. The next call swaps them, so each
    // hint is seen both on and off.
    E::onBulletsChanged(7, 21, false, true);
    EXPECT_EQ(h.text("Weapon/Bullets"), "7");
    EXPECT_EQ(h.text("Weapon/Magazine"), " / 21");
    EXPECT_FALSE(h.shown("Weapon/Reload"));
    EXPECT_TRUE(h.shown("Weapon/Low ammo"));
    E::onBulletsChanged(0, 21, true, false);
    EXPECT_TRUE(h.shown("Weapon/Reload"));
    EXPECT_FALSE(h.shown("Weapon/Low ammo"));
    EXPECT_FALSE(h.shown("Weapon/Overheat"));
    // An overheating weapon: no counters, the heat bar.
    E::onDetectReloadMethod(false, true);
    E::onHeatRatioChanged(0.4f);
    EXPECT_FALSE(h.shown("Weapon/Bullets"));
    EXPECT_FALSE(h.shown("Weapon/Magazine"));
    EXPECT_TRUE(h.shown("Weapon/Overheat"));
    EXPECT_FLOAT_EQ(h.ui->overheatUI->fillAmount, 0.4f);
    // The icon.
    Weapon_SO w;
    w.icon = std::make_shared<Sprite>();
    E::setWeaponDisplay(&w);
    E::enableWeaponDisplay();
    EXPECT_TRUE(h.shown("Weapon/Icon"));
    EXPECT_EQ(h.ui->currentWeaponDisplay->sprite, w.icon);
    // The icon and the heat bar were showing until now, so one call has to clear the whole panel
    // whichever kind of weapon was in use.
    E::disableWeaponUI();
    for (const char* p : {"Weapon/Icon", "Weapon/Bullets", "Weapon/Magazine", "Weapon/Overheat", "Weapon/Reload"})
        EXPECT_FALSE(h.shown(p)) << p;
}

TEST(Hud, DashChargesKillFeedAndHitMarkers) {
    Hud h;
    E::onInitializeDashUI(3);
    E::onDashUsed(2);
    E::onDashUsed(1);
    h.step();
    // Three charges less two used leaves one. After the gain there are two.
    EXPECT_EQ(h.children("Status/Dashes"), 1);
    E::onDashGained();
    EXPECT_EQ(h.ui->dashElements.size(), 2u);
    // There is no such charge among the two that are left, so the call is logged and the row stays
    // as it is.
    E::onDashUsed(5);
    EXPECT_EQ(h.log().count("UIController.DashUsed(5)"), 1);
    EXPECT_EQ(h.ui->dashElements.size(), 2u);

    E::onEnemyKilled("Dummy");
    E::onEnemyKilled("Knife post");
    h.step();
    EXPECT_EQ(h.children("Kill feed"), 2);
    // Both entries have the same name, and the lookup finds the first one, which is the Dummy's.
    EXPECT_EQ(h.text("Kill feed/KillfeedEntry/Line/Text"), "You killed: Dummy");
    E::onEnemyHit();
    h.step();
    EXPECT_TRUE(h.find("PlayerHUD/Hitmarker"));
    h.advance(4.5f);
    EXPECT_EQ(h.children("Kill feed"), 0) << "entries remove themselves";
    EXPECT_FALSE(h.find("PlayerHUD/Hitmarker"));

    E::onCoinsChange(120);
    EXPECT_EQ(h.text("Status/Coins"), "120");
}

// Switching the HUD off has to take its own listeners off the events without clearing the coin
// event for others. The test puts a listener of its own there and checks that it is still called.
TEST(Hud, DisabledItDropsItsEventsButNotTheCoinListeners) {
    Hud h;
    int others = 0;
    E::onCoinsChange.add([&](int) { ++others; });
    SceneObject* hud = h.find("PlayerHUD");
    hud->setActive(false);
    E::onBulletsChanged(3, 9, false, false);
    E::onCoinsChange(5);
    EXPECT_EQ(others, 1);
    // The size of 0 shows that the HUD was the only one listening for bullets and that it left no
    // listener behind. Switched on again, it must add itself back, which the counter showing 3
    // proves.
    EXPECT_EQ(E::onBulletsChanged.size(), 0u);
    hud->setActive(true);
    E::onBulletsChanged(3, 9, false, false);
    EXPECT_EQ(h.text("Weapon/Bullets"), "3");
}

// A HUD whose health bar and bullet counter were never linked: each is named once, the
// rest keeps working.
TEST(Hud, MissingWidgetsAreNamedOnceAndTheRestWorks) {
    // Starts from the real template on disk and takes out two references, so the test keeps up
    // with changes to the template.
    std::ifstream f(std::string(NIGHTLAB_SOURCE_DIR) + "/assets/templates/PlayerHUD.json");
    nlohmann::json t = nlohmann::json::parse(f);
    for (auto& c : t["components"])
        if (c["type"] == "UIController") {
            c.erase("healthSlider");
            c.erase("bulletsUI");
        }
    Hud h(nlohmann::json{{"objects", {t}}}.dump());
    E::onHealthChanged(50, 0, true);
    E::onBulletsChanged(4, 12, false, false);
    // Three more frames give a repeated message the chance to appear, and the counts below must
    // still be one.
    h.frames(3);
    EXPECT_EQ(h.log().count("PlayerHUD: UIController.healthSlider is not set"), 1);
    EXPECT_EQ(h.log().count("PlayerHUD: UIController.bulletsUI is not set"), 1);
    // The number is written although its bar is missing, and the magazine although the bullet
    // counter is. One missing widget must not end the handler early.
    EXPECT_EQ(h.text("Status/Health value"), "50");
    EXPECT_EQ(h.ui->magazineUI->text, " / 12");
}

TEST(Crosshair, GrowsPerShotRelaxesAndHidesWhenDead) {
    Hud h(R"({"objects": [{"name": "Player", "tag": "Player", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "PlayerStats", "maxHealth": 100},
        {"type": "PlayerMovement", "walkSpeed": 4, "currentSpeed": 4}]},
        {"template": "PlayerHUD"}]})");
    auto* c = h.ui->crosshair.get();
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->player);
    // Puts the player into a known state, on the ground and at walking speed, before the resting
    // spread is read. The body is kinematic, so it does not fall in the meantime.
    c->player->grounded = true;
    c->player->currentSpeed = c->player->walkSpeed;
    c->ResetCrosshair();
    float rest = c->defaultSpread;
    EXPECT_EQ(c->spread, rest);
    for (int i = 0; i < 5; ++i) {
        // A step follows each shot, so the spread already relaxes between them. The check
        // therefore asks for clear growth and not for an exact sum.
        c->Resize(60);
        h.step();
    }
    float grown = c->spread;
    EXPECT_GT(grown, rest + 5);
    h.advance(2.f);
    EXPECT_NEAR(c->spread, rest, 0.5f) << "standing still it relaxes";
    EXPECT_TRUE(c->visible());
    h.get<PlayerStats>("Player")->isDead = true;
    EXPECT_FALSE(c->visible());
}

// The level read-out follows the experience manager, and only while it uses experience.
TEST(Hud, LevelsFollowTheExperienceManager) {
    Hud h(R"({"objects": [{"template": "PlayerHUD"},
                          {"name": "XP", "components": [{"type": "ExperienceManager", "experienceRequirements": [10, 20]}]}]})");
    auto* xp = h.get<ExperienceManager>("XP");
    ASSERT_TRUE(xp && h.ui);
    xp->playerLevel = 1;
    UIController::addXP();
    // The stored level counts from zero: a playerLevel of 1 is shown as 2, and the next level as
    // 3.
    EXPECT_EQ(h.text("Status/Level"), "2");
    EXPECT_EQ(h.text("Status/Next level"), "3");
    xp->useExperience = false;
    xp->playerLevel = 2;
    UIController::addXP();
    // Level 2 would be shown as 3. The text keeps its old value, so the update was skipped.
    EXPECT_EQ(h.text("Status/Level"), "2") << "not shown while experience is off";
}

namespace {

// The HUD beside a player holding the carbine, with the interaction manager's switch.
class InspectingHud : public Hud {
public:
    WeaponController* wc = nullptr;
    // hudChanges is put inside the template's object and so has to start with a comma. The two
    // extra frames give the controller time to bring out its initial weapon, whose id the tests
    // read.
    explicit InspectingHud(bool currentOnly, const std::string& hudChanges = "")
        : Hud(R"({"objects": [{"template": "PlayerHUD")" + hudChanges + R"(},
          {"name": "Player", "tag": "Player", "layer": "Player", "components": [
             {"type": "PlayerStats", "maxHealth": 100},
             {"type": "WeaponController", "inventorySize": 2, "initialWeapons": ["weapons/Rifle.weapon.json"],
              "mainCamera": {"ref": "cam", "component": "Camera"}, "weaponHolder": {"ref": "holder"}},
             {"type": "InteractManager", "realtimeAttachmentCustomization": true, "canInspect": true,
              "displayCurrentAttachmentsOnly": )" + std::string(currentOnly ? "true" : "false") + R"(}],
           "children": [{"name": "Cam", "id": "cam", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
             "children": [{"name": "Holder", "id": "holder"}]}]}]})") {
        wc = get<WeaponController>("Player");
        frames(2);
    }
    // The entries of a group, by the attachment each offers, and whether it is fitted.
    std::vector<std::pair<std::string, bool>> entries(SceneObject* group) const {
        std::vector<std::pair<std::string, bool>> out;
        for (Transform* t : group->transform().children())
            if (auto* e = t->sceneObject().getComponent<AttachmentUIElement>(); e && !t->sceneObject().destroyRequested())
                out.emplace_back(e->atc ? e->atc->attachmentIdentifier->attachmentName : "(none)", e->assigned);
        return out;
    }
    Attachment* compatibleScope(int i) const { return wc->id->compatibleAttachments.scopes[i].get(); }
};

using Entries = std::vector<std::pair<std::string, bool>>;

}  // namespace

TEST(Hud, TheAttachmentMenuOffersWhatTheWeaponTakes) {
    InspectingHud h(false);
    ASSERT_TRUE(h.wc->id);
    // The index passed along is the scope's place in the weapon's list of compatible scopes, the
    // same one used to look it up.
    h.wc->AssignNewAttachment(h.compatibleScope(1), 1);  // the red dot
    h.ui->GenerateInspectionUI(h.wc);
    h.step();
    EXPECT_EQ(h.ui->weaponDisplayText_AttachmentsUI->text, "Carbine");
    // The default (iron sight, standard stock and magazine) is never offered; the fitted one is marked.
    EXPECT_EQ(h.entries(h.ui->scopes_AttachmentsGroup.get()), (Entries{{"Red dot", true}, {"Long scope", false}}));
    // An unfitted attachment is still offered in this mode, with its mark off.
    EXPECT_EQ(h.entries(h.ui->stocks_AttachmentsGroup.get()), (Entries{{"Heavy stock", false}}));
    EXPECT_EQ(h.entries(h.ui->barrels_AttachmentsGroup.get()), (Entries{{"Suppressor", false}}));
    SceneObject* scopes = h.ui->scopes_AttachmentsGroup.get();
    EXPECT_TRUE(scopes->activeSelf());
    EXPECT_EQ(scopes->getComponent<AttachmentGroupUI>()->target.get(), &h.compatibleScope(1)->transform())
        << "kept over the fitted scope";
    // Entries wait hidden for their group to open; each shows its icon and name.
    SceneObject* dot = &scopes->transform().child(1)->sceneObject();
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_EQ(dot->getComponent<AttachmentUIElement>()->iconDisplay->sprite,
              h.compatibleScope(1)->attachmentIdentifier->attachmentIcon);
    // The argument true includes inactive objects. It is needed here, because the entry is still
    // hidden.
    EXPECT_EQ(dot->getComponentInChildren<Text>(true)->text, "Red dot");
    // Built again, the old entries go: no doubles.
    h.ui->GenerateInspectionUI(h.wc);
    h.step();
    EXPECT_EQ(h.entries(scopes).size(), 2u);
}

// Two cases look alike but differ. With no barrel fitted, the barrel group is switched off; with
// the default stock fitted, its group stays on but has no entries.
TEST(Hud, TheMenuOfFittedAttachmentsOnlyHidesWhatIsNotFitted) {
    InspectingHud h(true);
    h.wc->AssignNewAttachment(h.compatibleScope(2), 2);  // the long scope
    h.ui->GenerateInspectionUI(h.wc);
    h.step();
    EXPECT_FALSE(h.ui->barrels_AttachmentsGroup->activeSelf()) << "no barrel fitted";
    EXPECT_EQ(h.entries(h.ui->scopes_AttachmentsGroup.get()), (Entries{{"Long scope", true}}));
    EXPECT_TRUE(h.ui->stocks_AttachmentsGroup->activeSelf());
    EXPECT_TRUE(h.entries(h.ui->stocks_AttachmentsGroup.get()).empty()) << "the fitted default is not listed";
}

TEST(Hud, AMissingMenuGroupIsNamedOnceAndTheOthersWork) {
    // The template's own settings are overridden, with null for the one group, and the rest of the
    // HUD stays as shipped.
    InspectingHud h(false, R"(, "set": [{"path": "", "component": "UIController", "scopes_AttachmentsGroup": null}])");
    h.ui->GenerateInspectionUI(h.wc);
    h.frames(3);
    EXPECT_EQ(h.log().count("UIController.scopes_AttachmentsGroup is not set"), 1);
    EXPECT_EQ(h.entries(h.ui->barrels_AttachmentsGroup.get()), (Entries{{"Suppressor", false}}));
}

TEST(Hud, TheOpenMenuTakesThePointerAndGivesItBack) {
    InspectingHud h(false);
    auto& in = InputSystem::of(h.world());
    in.setPointerCaptured(true);
    auto* canvas = h.ui->getComponent<Canvas>();
    // The canvas's normal order is kept, to compare with once the menu has closed.
    int own = canvas->sortingOrder;
    auto* im = h.get<InteractManager>("Player");
    // The flag is set directly, and the HUD picks it up in its next step. The pointer was captured
    // beforehand, so letting it go and taking it back can both be seen.
    im->inspecting = true;
    h.step();
    EXPECT_FALSE(in.pointerCaptured()) << "the mouse points at the menu";
    EXPECT_EQ(canvas->sortingOrder, h.ui->inspectionSortingOrder) << "above the touch controls' slide pad";
    EXPECT_GT(canvas->sortingOrder, own);
    im->inspecting = false;
    h.step();
    EXPECT_TRUE(in.pointerCaptured()) << "and looks again after";
    EXPECT_EQ(canvas->sortingOrder, own);
}
