/*
 * Puts a player with two weapon slots and one pick-up into a small scene, interacts with the
 * pick-up and checks the slots, ammunition, attachments and log lines that result. `Pickups`
 * pastes JSON fragments into the scene and gives the tests the controller, the slots and the
 * pick-up's components. The slot rules run as a table with a fresh world for each row, while the
 * later tests drive the controller, a thrown weapon and the attachment menu directly. Where a
 * result depends on the world updating, frames are run before it is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "game/interaction/UIEvents.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/AttachmentMenu.h"
#include "game/weapons/AttachmentPickeable.h"
#include "game/weapons/BulletsPickeable.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/weapons/WeaponPickeable.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;

namespace {

// A player with two slots, carrying the range's records named in `initial`, and one
// pick-up ("Pickup") built from `pickup`.
class Pickups : public player_test::PlayerWorld {
public:
    // Borrowed from the world and valid only once the constructor has built the scene.
    WeaponController* wc = nullptr;

    // `initial` is the inside of a JSON array: quoted paths joined by commas, or nothing for empty
    // hands. `pickup` must be a component object without its closing brace, because the
    // constructor appends the "graphics" reference and closes it. A fatal gtest assertion cannot
    // be used in a constructor, so a failed build is recorded without stopping here.
    Pickups(const std::string& initial, const std::string& pickup) {
        EXPECT_TRUE(build(R"({"objects": [
          {"name": "Player", "tag": "Player", "layer": "Player", "components": [
             {"type": "PlayerStats", "maxHealth": 100},
             {"type": "WeaponController", "inventorySize": 2, "initialWeapons": [)" +
                          initial + R"(],
              "mainCamera": {"ref": "cam", "component": "Camera"}, "weaponHolder": {"ref": "holder"}}],
           "children": [{"name": "Cam", "id": "cam", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
             "children": [{"name": "Holder", "id": "holder"}]}]},
          {"name": "Pickup", "position": [0, 1, 2], "components": [{"type": "BoxCollider"},
             {"type": "Rigidbody", "useGravity": false}, )" +
                          pickup + R"(, "graphics": {"ref": "gfx"}}],
           "children": [{"name": "Graphics", "id": "gfx"}]}]})"));
        wc = get<WeaponController>("Player");
        // The cases read filled slots and a held weapon straight after construction, so the world
        // runs briefly first.
        frames(2);
    }
    // Null means the slot is empty; cases that expect a new weapon in slot 1 assert it before
    // dereferencing.
    WeaponIdentification* slot(int i) const { return wc->inventory[static_cast<std::size_t>(i)].get(); }
    std::string held() const { return wc->weapon ? wc->weapon->_name : "(none)"; }
    // Looked up again on each call, so no case has to keep a pointer to a pick-up that may be gone
    // after Interact.
    template <class T> T* pickup() const { return get<T>("Pickup"); }
};

// The quotes belong to the value, which lets `rifle + "," + shotgun` form two array elements.
const std::string rifle = R"("weapons/Rifle.weapon.json")";
const std::string shotgun = R"("weapons/Shotgun.weapon.json")";

// Leaves the object open for the constructor to finish: "Sidearm" ends at the quoted path
// weapons/Sidearm.weapon.json, with no brace after it.
std::string weaponPickup(const char* rec) {
    return std::string(R"({"type": "WeaponPickeable", "weapon": "weapons/)") + rec + R"(.weapon.json")";
}
std::string attachmentPickup(const char* id) {
    return std::string(R"({"type": "AttachmentPickeable", "attachmentIdentifier": "weapons/attachments/)") + id +
           R"(.attachment.json")";
}

TEST(KitPickups, SlotRules) {
    // One row of the table. `initial` and `pickup` go to the constructor unchanged, so `pickup`
    // has to follow its open-object rule.
    struct Case {
        const char* what;
        std::string initial, pickup;
        // Optional set-up after the world is built. It also decides whether a pick-up that stays
        // is used a second time: only rows without it are, so the swap row is not undone by
        // swapping back.
        std::function<void(Pickups&)> before;
        bool pickupStays;
        std::function<void(Pickups&)> check;
    };
    // Expected names come from the records, not from their file names: the Rifle record is called
    // "Carbine" and the Shotgun record "Twin-barrel". The ammunition row starts with a reserve of
    // 10 and picks up 30, so it expects 40.
    const Case cases[] = {
        {"a weapon goes hidden into the free slot", rifle, weaponPickup("Sidearm"), nullptr, false,
         [](Pickups& p) {
             ASSERT_TRUE(p.slot(1));
             EXPECT_EQ(p.slot(1)->weapon->_name, "Sidearm");
             // The new weapon waits in its slot inactive; the carbine stays in hand.
             EXPECT_FALSE(p.slot(1)->sceneObject().activeSelf());
             EXPECT_EQ(p.slot(1)->bulletsLeftInMagazine, 12);
             // With 12 rounds to a magazine, 36 means three magazines, and the loaded 12 are not
             // subtracted from the reserve.
             EXPECT_EQ(p.slot(1)->totalBullets, 36) << "magazineSize x totalMagazines";
             EXPECT_EQ(p.held(), "Carbine");
         }},
        {"with every slot taken it swaps with the weapon in hand", rifle + "," + shotgun, weaponPickup("Sidearm"),
         [](Pickups& p) {
             // Counts set by hand, so that finding 7 and 20 on the pick-up later proves the held
             // copy's rounds moved with it and were not refilled from the record.
             p.slot(0)->bulletsLeftInMagazine = 7;
             p.slot(0)->totalBullets = 20;
         },
         true,
         [](Pickups& p) {
             EXPECT_EQ(p.held(), "Sidearm");
             // The weapon taken up starts with its own full magazine rather than the 7 rounds of
             // the one given away.
             EXPECT_EQ(p.wc->id->bulletsLeftInMagazine, 12);
             EXPECT_EQ(p.slot(1)->weapon->_name, "Twin-barrel") << "the other slot is untouched";
             auto* w = p.pickup<WeaponPickeable>();
             EXPECT_EQ(w->weapon->_name, "Carbine");
             EXPECT_EQ(w->interactText, "Carbine");
             EXPECT_EQ(w->currentBullets, 7);
             EXPECT_EQ(w->totalBullets, 20);
             ASSERT_TRUE(w->graphics && w->graphics->childCount() > 0) << "it shows the carbine now";
         }},
        {"the same weapon twice takes a second slot", rifle, weaponPickup("Rifle"), nullptr, false,
         [](Pickups& p) {
             ASSERT_TRUE(p.slot(1));
             EXPECT_EQ(p.slot(1)->weapon->_name, "Carbine");
             // Both slots share a record name but must be separate objects, otherwise their
             // ammunition counts would be tied together.
             EXPECT_NE(p.slot(0), p.slot(1));
         }},
        {"a pick-up without a record offers nothing and takes nothing", rifle + "," + shotgun,
         R"({"type": "WeaponPickeable")", nullptr, true,
         [](Pickups& p) {
             EXPECT_EQ(p.held(), "Carbine");
             EXPECT_TRUE(p.slot(0) && p.slot(1));
             // This row has no `before` and its pick-up stays, so Interact runs twice; the count
             // of 1 shows the message is not repeated.
             EXPECT_EQ(p.log().count("WeaponPickeable.weapon: no record"), 1) << "placed and used twice, said once";
         }},
        {"ammunition fills the reserve of the weapon in hand without a cap", rifle,
         R"({"type": "BulletsPickeable", "amountOfBullets": 30)", [](Pickups& p) { p.slot(0)->totalBullets = 10; },
         false, [](Pickups& p) { EXPECT_EQ(p.slot(0)->totalBullets, 40); }},
        {"ammunition with no weapon in hand stays", "", R"({"type": "ShotgunBulletsPickeable", "amountOfBullets": 8)",
         nullptr, true, [](Pickups& p) { EXPECT_EQ(p.held(), "(none)"); }},
        {"an attachment the weapon accepts is fitted and shown", rifle, attachmentPickup("Suppressor"), nullptr, false,
         [](Pickups& p) {
             ASSERT_TRUE(p.wc->id->barrel);
             EXPECT_EQ(p.wc->id->barrel->attachmentIdentifier->attachmentName, "Suppressor");
             EXPECT_TRUE(p.wc->id->barrel->sceneObject().activeInHierarchy());
             // Fitting the suppressor replaces the controller's firing sound, which would
             // otherwise match the record's.
             EXPECT_NE(p.wc->fireSFX, p.wc->weapon->audioSFX.firing) << "the suppressed shot";
         }},
        {"an attachment the weapon does not accept stays", shotgun, attachmentPickup("Suppressor"), nullptr, true,
         [](Pickups& p) {
             EXPECT_FALSE(p.wc->id->barrel);
             // The second Interact must not log the refusal again.
             EXPECT_EQ(p.log().count("does not fit the Twin-barrel"), 1) << "said once, though tried twice";
         }},
        {"the sidearm takes a laser", R"("weapons/Sidearm.weapon.json")", attachmentPickup("Laser"), nullptr, false,
         [](Pickups& p) {
             ASSERT_TRUE(p.wc->id->laser);
             EXPECT_TRUE(p.wc->id->laser->sceneObject().activeInHierarchy());
         }},
        {"but not the carbine's long scope", R"("weapons/Sidearm.weapon.json")", attachmentPickup("LongScope"),
         nullptr, true,
         [](Pickups& p) {
             EXPECT_FALSE(p.wc->id->scope);
             EXPECT_EQ(p.log().count("does not fit the Sidearm"), 1);
         }},
        {"an attachment without an identifier says so and stays", rifle, R"({"type": "AttachmentPickeable")", nullptr,
         true,
         [](Pickups& p) { EXPECT_TRUE(p.log().contains("Attachment Identifier not set-up!")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row keeps slots, ammunition and the log from leaking between cases.
        Pickups p(c.initial, c.pickup);
        if (c.before) c.before(p);
        auto* pk = p.pickup<Pickeable>();
        ASSERT_TRUE(pk);
        pk->Interact();
        // A refused pick-up is tried once more; a swap would swap back.
        if (c.pickupStays && !c.before && p.find("Pickup")) p.pickup<Pickeable>()->Interact();
        // Gives a taken pick-up time to leave the world before the lookup below decides whether it
        // stayed.
        p.frames(2);
        EXPECT_EQ(p.find("Pickup") != nullptr, c.pickupStays);
        c.check(p);
    }
}

TEST(KitPickups, MagazinesAndScopesChangeTheWeapon) {
    Pickups p(rifle, attachmentPickup("DrumMagazine"));
    // The starting size matters because the drum adds to it: 30 + 20 = 50.
    EXPECT_EQ(p.wc->id->magazineSize, 30);
    p.pickup<Pickeable>()->Interact();
    p.frames(2);
    EXPECT_EQ(p.wc->id->magazineSize, 50) << "the drum holds 20 more";
    EXPECT_GT(p.wc->reloadTime, p.wc->weapon->reloadTime) << "and takes longer to load";
    // A long scope narrows the aimed view below the record's.
    auto* scope = p.wc->id->compatibleAttachments.scopes[2].get();
    ASSERT_TRUE(scope);
    // The second argument is the attachment's index in its compatible list, so 2 goes with
    // `scopes[2]`, as 0 goes with `flashlights[0]` further down.
    p.wc->AssignNewAttachment(scope, 2);
    p.wc->isAiming = true;
    // The view moves to the aimed angle over time; two seconds let it settle within the
    // half-degree tolerance.
    p.advance(2.f);
    EXPECT_NEAR(p.wc->mainCamera->fieldOfView, scope->aimingFOV, 0.5f);
    EXPECT_LT(scope->aimingFOV, p.wc->weapon->aimingFOV);
    // A fitted flashlight lights up with the toggle.
    auto* torch = p.wc->id->compatibleAttachments.flashlights[0].get();
    p.wc->AssignNewAttachment(torch, 0);
    ASSERT_TRUE(torch->lightSource);
    // Fitting alone leaves the light off; only the toggle turns it on.
    EXPECT_FALSE(torch->lightSource->sceneObject().activeInHierarchy());
    p.wc->ToggleFlashLight();
    EXPECT_TRUE(torch->lightSource->sceneObject().activeInHierarchy());
}

TEST(KitPickups, ADroppedWeaponIsThrownAndCarriesTheHeldCopy) {
    // The pick-up starts without a weapon record, so the name and rounds checked below can only
    // come from the weapon in hand when Drop is called.
    Pickups p(rifle, R"({"type": "WeaponPickeable", "dropped": true)");
    p.slot(0)->bulletsLeftInMagazine = 3;
    auto* w = p.pickup<WeaponPickeable>();
    w->Drop(p.wc, &p.find("Player")->transform());
    p.frames(2);
    EXPECT_EQ(w->weapon->_name, "Carbine");
    EXPECT_EQ(w->currentBullets, 3);
    EXPECT_EQ(w->interactText, "Carbine");
    // The rigidbody has gravity switched off in the fixture, so the downward speed comes from the
    // throw itself. The player is not rotated, which makes +z its forward direction.
    Vector3 v = p.get<Rigidbody>("Pickup")->velocity();
    EXPECT_GT(v.z, 1.f) << "forward";
    EXPECT_LT(v.y, 0.f) << "and down";
}

TEST(KitAttachmentMenu, ClickingFitsRemovesAndFitsAgain) {
    // The ammunition pick-up only satisfies the fixture and plays no part; the menu element is
    // added to the same world by a second build.
    Pickups p(rifle, R"({"type": "BulletsPickeable")");
    ASSERT_TRUE(p.build(R"({"name": "Element", "components": [{"type": "Image"},
        {"type": "AttachmentUIElement", "background": {"ref": "self", "component": "Image"}}], "id": "self"})"));
    auto* e = p.get<AttachmentUIElement>("Element");
    auto* laser = p.wc->id->compatibleAttachments.lasers[0].get();
    // The element is given its attachment and list index by hand; `id` 0 matches `lasers[0]`.
    e->atc = laser;
    e->id = 0;
    // Removal is observed through the event's argument, which must name the attachment that was
    // fitted by the first click.
    Attachment* removed = nullptr;
    UIEvents::onAttachmentUIElementClicked.add([&](Attachment* a, bool) { removed = a; });
    e->onPointerClick({});
    EXPECT_EQ(p.wc->id->laser.get(), laser) << "fitted";
    EXPECT_TRUE(e->assigned);
    EXPECT_EQ(p.get<Image>("Element")->color, e->assignedColor);
    e->onSubmit();  // the gamepad's submit is the same click
    EXPECT_EQ(removed, laser) << "asked to take it off";
    EXPECT_FALSE(e->assigned);
    e->onPointerClick({});
    EXPECT_TRUE(e->assigned) << "and fitted again";
}

}  // namespace

namespace {

TEST(KitAttachmentMenu, TheGamepadMovesToAGroupAndOpensIt) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scope", "components": [{"type": "RectTransform", "sizeDelta": [120, 40]}, {"type": "Image"},
           {"type": "AttachmentGroupUI"}],
         "children": [{"name": "Header"}, {"name": "Entry", "active": false}]}]})"));
    tw.step();
    // Feeds one event and runs a step, so a press and its release land in different frames. South
    // is the default button and acts as the submit press below.
    auto pad = [&](InputEvent::Type t, GamepadButton b = GamepadButton::South) {
        InputEvent e;
        e.type = t;
        e.gamepadButton = b;
        InputSystem::of(tw.world()).feed(e);
        tw.step();
    };
    // The gamepad is announced before any of its buttons are used.
    pad(InputEvent::Type::GamepadAdded);
    pad(InputEvent::Type::GamepadDown, GamepadButton::DpadRight);
    pad(InputEvent::Type::GamepadUp, GamepadButton::DpadRight);
    auto* g = tw.get<AttachmentGroupUI>("Menu/Scope");
    ASSERT_TRUE(g);
    // Taken by child index, which reaches the entry while it is still inactive.
    SceneObject& header = g->transform().child(0)->sceneObject();
    SceneObject& entry = g->transform().child(1)->sceneObject();
    ASSERT_TRUE(g->isSelected()) << "the d-pad reaches the group";
    pad(InputEvent::Type::GamepadDown);
    pad(InputEvent::Type::GamepadUp);
    EXPECT_TRUE(g->active);
    EXPECT_TRUE(entry.activeSelf()) << "its entries show";
    // The entry is checked right after the press, without a release, so the group toggles on the
    // way down.
    pad(InputEvent::Type::GamepadDown);
    EXPECT_FALSE(entry.activeSelf()) << "a second press closes it";
    EXPECT_TRUE(header.activeSelf()) << "the header stays";
}

}  // namespace
