// The range's kit stations played by input only: the player walks to the plinths, takes
// an attachment, ammunition and a weapon through the interaction prompt, fits and takes
// off attachments through the HUD's menu with taps, the mouse and a gamepad, then fires a
// grenade at a barrel beside a crate.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/Application.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/VirtualButton.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/InteractManager.h"
#include "game/player/PlayerMovement.h"
#include "game/shell/PauseMenu.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/AttachmentMenu.h"
#include "game/weapons/AttachmentPickeable.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/interaction/UIController.h"
#include "game/interaction/UISlot.h"
#include "game/weapons/WeaponPickeable.h"
#include "engine/ui/Image.h"
#include "tests/e2e/PlayerWalk.h"

namespace {

using namespace engine;
using namespace holvane;

class KitRange : public e2e::PlayerWalk {
protected:
    WeaponController* wc = nullptr;

    void SetUp() override {
        startIn("Training");
        wc = tw.world().findWithTag("Player")->getComponent<WeaponController>();
        ASSERT_TRUE(wc);
    }
    std::string held() const { return wc->weapon ? wc->weapon->_name : "(none)"; }
    // Looks at a pick-up and holds the interact key until the prompt's hold is over.
    void use(const char* pickup) {
        std::string path = std::string("Kit stations/Pickup ") + pickup;
        ASSERT_TRUE(aimAt(path.c_str())) << pickup;
        tw.step(dt);
        auto* hud = UIController::instance.get();
        ASSERT_TRUE(hud && hud->interactUI->activeInHierarchy()) << "the prompt shows for " << pickup;
        EXPECT_FALSE(hud->interactText->text.empty());
        key(Key::E, true);
        tw.advance(0.5f, dt);
        key(Key::E, false);
        tw.advance(0.5f, dt);  // the interaction's cool-down
    }
    void tap(Vector2 at) {
        feed(InputEvent::Type::TouchDown, at, Key::None, 3);
        tw.step(dt);
        feed(InputEvent::Type::TouchUp, at, Key::None, 3);
        tw.step(dt);
    }
    void play();
    void dpadThroughTheMenu();
    void click(Vector2 at) {
        feed(InputEvent::Type::MouseMove, at);
        feed(InputEvent::Type::MouseDown, at);
        tw.step(dt);
        feed(InputEvent::Type::MouseUp, at);
        tw.step(dt);
    }
    // The left stick pushed (y down is +1) for a frame and let go.
    void stick(float y) {
        padAxis(GamepadAxis::LeftY, y);
        tw.step(dt);
        padAxis(GamepadAxis::LeftY, 0);
        tw.step(dt);
    }
    // Whether the attachment is what the weapon in hand has fitted in its kind.
    bool fitted(Attachment& a) const {
        WeaponIdentification& id = *wc->id;
        for (Attachment* f : std::initializer_list<Attachment*>{id.barrel.get(), id.scope.get(), id.stock.get(), id.grip.get(), id.magazine.get(),
                              id.flashlight.get(), id.laser.get()})
            if (f == &a) return true;
        return false;
    }
    Vector2 centreOf(SceneObject* o) {
        Rect r = o->getComponent<RectTransform>()->rect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

// Pick up, fit through the menu and set off the barrels at 30, 60 and 120 frames a second.
TEST_F(KitRange, At30Fps) {
    dt = 1 / 30.f;
    play();
}
TEST_F(KitRange, At60Fps) {
    dt = 1 / 60.f;
    play();
}
TEST_F(KitRange, At120Fps) {
    dt = 1 / 120.f;
    play();
}

// A gamepad opens the menu with the d-pad's Inspect and moves up and down through it with
// the same d-pad: the menu stays open past its first second, until the trigger fires.
TEST_F(KitRange, TheDpadMovesThroughTheOpenMenuWithoutEndingItAt30Fps) {
    dt = 1 / 30.f;
    dpadThroughTheMenu();
}
TEST_F(KitRange, TheDpadMovesThroughTheOpenMenuWithoutEndingItAt60Fps) {
    dt = 1 / 60.f;
    dpadThroughTheMenu();
}
TEST_F(KitRange, TheDpadMovesThroughTheOpenMenuWithoutEndingItAt120Fps) {
    dt = 1 / 120.f;
    dpadThroughTheMenu();
}

void KitRange::dpadThroughTheMenu() {
    auto* im = tw.world().findWithTag("Player")->getComponent<InteractManager>();
    ASSERT_TRUE(im);
    feed(InputEvent::Type::GamepadAdded);
    padPress(GamepadButton::DpadUp);
    tw.advance(1.2f, dt);
    ASSERT_TRUE(im->inspecting) << "d-pad up inspects";
    auto* ui = UiSystem::current();
    ASSERT_TRUE(ui);
    std::vector<Selectable*> seen;
    for (GamepadButton b : {GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::DpadUp, GamepadButton::DpadUp}) {
        padPress(b);
        tw.advance(0.3f, dt);
        ASSERT_TRUE(im->inspecting) << "still open after a d-pad move";
        seen.push_back(ui->selected());
    }
    ASSERT_TRUE(seen[0] && seen[1] && seen[2]) << "the d-pad reaches the menu";
    EXPECT_NE(seen[1], seen[0]) << "down moves";
    EXPECT_NE(seen[2], seen[1]) << "up moves";
    // Held up for a while, it still only moves.
    padButton(GamepadButton::DpadUp, true);
    tw.advance(1.5f, dt);
    padButton(GamepadButton::DpadUp, false);
    tw.advance(0.2f, dt);
    ASSERT_TRUE(im->inspecting);
    padAxis(GamepadAxis::RightTrigger, 1);
    tw.advance(0.2f, dt);
    padAxis(GamepadAxis::RightTrigger, 0);
    tw.advance(0.5f, dt);
    EXPECT_FALSE(im->inspecting) << "the trigger ends the inspection";
    // Closed, d-pad up is Inspect again.
    padPress(GamepadButton::DpadUp);
    tw.advance(0.3f, dt);
    EXPECT_TRUE(im->inspecting);
}

// A gamepad's d-pad right dashes, once per press, when no menu is open.
TEST_F(KitRange, DpadRightDashes) {
    dt = 1 / 60.f;
    auto* pm = tw.world().findWithTag("Player")->getComponent<PlayerMovement>();
    ASSERT_TRUE(pm && pm->canDash);
    tw.advance(0.5f, dt);
    int before = pm->currentDashes;
    ASSERT_GT(before, 0);
    feed(InputEvent::Type::GamepadAdded);
    key(Key::W, true);
    tw.advance(0.3f, dt);
    padPress(GamepadButton::DpadRight);
    tw.advance(0.3f, dt);
    key(Key::W, false);
    EXPECT_EQ(pm->currentDashes, before - 1);
    // Moving through the pause menu with it spends no dash, then or on the way back.
    tw.advance(0.5f, dt);
    key(Key::Escape, true);
    tw.step(dt);
    key(Key::Escape, false);
    tw.advance(0.3f, dt);
    ASSERT_TRUE(PauseMenu::isPaused);
    for (int i = 0; i < 3; ++i) padPress(GamepadButton::DpadRight);
    tw.advance(6, dt);  // the pause's advertisement goes
    for (int i = 0; i < 3 && PauseMenu::isPaused; ++i) {  // back out of whatever the d-pad reached
        key(Key::Escape, true);
        tw.step(dt);
        key(Key::Escape, false);
        tw.advance(0.3f, dt);
    }
    tw.advance(0.5f, dt);
    ASSERT_FALSE(PauseMenu::isPaused);
    EXPECT_EQ(pm->currentDashes, before - 1);
}

void KitRange::play() {
    ASSERT_EQ(held(), "Carbine");
    auto* im = tw.world().findWithTag("Player")->getComponent<InteractManager>();
    ASSERT_TRUE(im) << "the player carries one";
    auto* hud = UIController::instance.get();
    ASSERT_TRUE(hud && hud->inspectionUI);
    // The plinths stand along the right wall.
    ASSERT_TRUE(walkTo(2.6f, 3.0f));
    // Each pick-up shows its icon over it from a few steps away; the far end of the row
    // shows none yet.
    tw.step(dt);
    auto* suppPickup = tw.find("Kit stations/Pickup Suppressor")->getComponent<AttachmentPickeable>();
    ASSERT_TRUE(suppPickup->image && suppPickup->attachmentIdentifier);
    EXPECT_EQ(suppPickup->image->sprite, suppPickup->attachmentIdentifier->attachmentIcon);
    EXPECT_TRUE(suppPickup->image->sceneObject().activeInHierarchy());
    auto* ammo = tw.find("Kit stations/Pickup Ammunition")->getComponent<Pickeable>();
    EXPECT_TRUE(ammo->image && ammo->image->sprite) << "the ammunition's icon";
    auto* far = tw.find("Kit stations/Pickup Laser")->getComponent<Pickeable>();
    EXPECT_FALSE(far->image->sceneObject().activeInHierarchy());
    // An attachment the carbine takes: fitted at once.
    use("Suppressor");
    EXPECT_EQ(tw.find("Kit stations/Pickup Suppressor"), nullptr);
    ASSERT_TRUE(wc->id && wc->id->barrel);
    EXPECT_EQ(wc->id->barrel->attachmentIdentifier->attachmentName, "Suppressor");

    // Ammunition for the weapon in hand.
    int reserve = wc->id->totalBullets;
    use("Ammunition");
    EXPECT_EQ(wc->id->totalBullets, reserve + 60);

    // Inspect the carbine and fit the red dot through the menu: a tap on the scopes, a tap
    // on the red dot.
    key(Key::I, true);
    tw.step(dt);
    key(Key::I, false);
    tw.advance(0.6f, dt);
    ASSERT_TRUE(im->inspecting);
    EXPECT_TRUE(hud->inspectionUI->sceneObject().activeInHierarchy()) << "the HUD's menu is open";
    EXPECT_GT(hud->inspectionUI->alpha, 0.4f) << "and fading in";
    EXPECT_EQ(hud->weaponDisplayText_AttachmentsUI->text, "Carbine");
    SceneObject* scopes = hud->scopes_AttachmentsGroup.get();
    ASSERT_TRUE(scopes && scopes->activeInHierarchy());
    tap(centreOf(scopes));
    SceneObject* redDot = nullptr;
    for (Transform* c : scopes->transform().children())
        if (auto* e = c->sceneObject().getComponent<AttachmentUIElement>();
            e && e->atc && e->atc->attachmentIdentifier->attachmentName == "Red dot")
            redDot = &c->sceneObject();
    ASSERT_TRUE(redDot && redDot->activeInHierarchy()) << "the scopes opened";
    tw.advance(0.3f, dt);  // the opened group settles over the weapon
    tap(centreOf(redDot));
    ASSERT_TRUE(wc->id->scope);
    EXPECT_EQ(wc->id->scope->attachmentIdentifier->attachmentName, "Red dot");
    EXPECT_TRUE(redDot->getComponent<AttachmentUIElement>()->assigned);
    EXPECT_EQ(wc->id->barrel->attachmentIdentifier->attachmentName, "Suppressor") << "the barrel stays";
    // The mouse swaps the red dot for the long scope, a second on: the click on the menu
    // is not the fire input that would end the inspection.
    tw.advance(1.0f, dt);
    SceneObject* longScope = nullptr;
    for (Transform* c : scopes->transform().children())
        if (auto* e = c->sceneObject().getComponent<AttachmentUIElement>();
            e && e->atc && e->atc->attachmentIdentifier->attachmentName == "Long scope")
            longScope = &c->sceneObject();
    ASSERT_TRUE(longScope && longScope->activeInHierarchy());
    click(centreOf(longScope));
    EXPECT_EQ(wc->id->scope->attachmentIdentifier->attachmentName, "Long scope");
    EXPECT_FALSE(redDot->getComponent<AttachmentUIElement>()->assigned) << "the red dot lets go";
    tw.advance(0.3f, dt);
    ASSERT_TRUE(im->inspecting) << "still inspecting";
    // Take the suppressor off: a tap on the barrels, a tap on the fitted suppressor. It is
    // thrown into the world as a pick-up.
    SceneObject* barrels = hud->barrels_AttachmentsGroup.get();
    ASSERT_TRUE(barrels && barrels->activeInHierarchy());
    tap(centreOf(barrels));
    ASSERT_GE(barrels->transform().childCount(), 2);
    SceneObject* supp = &barrels->transform().child(1)->sceneObject();
    ASSERT_TRUE(supp->activeInHierarchy());
    tw.advance(0.2f, dt);
    tap(centreOf(supp));
    EXPECT_FALSE(wc->id->barrel) << "taken off";
    SceneObject* thrown = tw.find("AttachmentPickup");
    ASSERT_TRUE(thrown) << "and thrown into the world";
    auto* thrownPickup = thrown->getComponent<AttachmentPickeable>();
    EXPECT_EQ(thrownPickup->interactText, "Suppressor");
    ASSERT_TRUE(thrownPickup->image) << "it carries its icon";
    EXPECT_EQ(thrownPickup->image->sprite, thrownPickup->attachmentIdentifier->attachmentIcon);
    tw.advance(0.6f, dt);
    key(Key::I, true);
    tw.advance(0.1f, dt);
    key(Key::I, false);
    tw.advance(0.5f, dt);
    EXPECT_FALSE(im->inspecting);
    tw.advance(0.6f, dt);
    EXPECT_FALSE(hud->inspectionUI->sceneObject().activeInHierarchy()) << "the menu faded out";

    // A weapon with every slot taken: the sidearm replaces the carbine, which stays on the
    // plinth with what was fitted to it.
    use("Sidearm");
    EXPECT_EQ(held(), "Sidearm");
    auto* left = tw.find("Kit stations/Pickup Sidearm");
    ASSERT_TRUE(left);
    // The HUD's inventory strip shows the weapon now in that slot.
    ASSERT_GT(wc->slots.size(), static_cast<std::size_t>(wc->currentWeapon));
    UISlot* slot = wc->slots[static_cast<std::size_t>(wc->currentWeapon)].get();
    ASSERT_TRUE(slot && slot->image);
    EXPECT_EQ(slot->image->sprite, wc->weapon->icon);
    EXPECT_NE(wc->weapon->icon, left->getComponent<WeaponPickeable>()->weapon->icon) << "not the carbine's";

    // The sidearm takes the laser from the end of the row, and its menu offers what a
    // pistol takes: the red dot, fitted with a tap, but no long scope.
    ASSERT_TRUE(walkTo(2.6f, 9.0f));
    use("Laser");
    ASSERT_TRUE(wc->id->laser) << "fitted to the sidearm";
    EXPECT_EQ(tw.find("Kit stations/Pickup Laser"), nullptr);
    key(Key::I, true);
    tw.step(dt);
    key(Key::I, false);
    tw.advance(0.6f, dt);
    ASSERT_TRUE(im->inspecting);
    EXPECT_EQ(hud->weaponDisplayText_AttachmentsUI->text, "Sidearm");
    EXPECT_FALSE(hud->stocks_AttachmentsGroup->activeSelf()) << "a pistol has no stock to change";
    SceneObject* lasers = hud->lasers_AttachmentsGroup.get();
    ASSERT_EQ(lasers->transform().childCount(), 2);
    EXPECT_TRUE(lasers->transform().child(1)->sceneObject().getComponent<AttachmentUIElement>()->assigned);
    scopes = hud->scopes_AttachmentsGroup.get();
    tap(centreOf(scopes));
    ASSERT_EQ(scopes->transform().childCount(), 2) << "the red dot only";
    SceneObject* sidearmDot = &scopes->transform().child(1)->sceneObject();
    tw.advance(0.3f, dt);
    tap(centreOf(sidearmDot));
    ASSERT_TRUE(wc->id->scope);
    EXPECT_EQ(wc->id->scope->attachmentIdentifier->attachmentName, "Red dot");
    // With a gamepad: the stick moves to a part, south opens it, the stick goes down to its
    // attachment and south fits it (or takes it off, if it was fitted), and again.
    feed(InputEvent::Type::GamepadAdded);
    stick(1);
    auto* ui = UiSystem::current();
    auto* group = ui && ui->selected() ? dynamic_cast<AttachmentGroupUI*>(ui->selected()) : nullptr;
    ASSERT_TRUE(group) << "the stick reaches a part of the menu";
    padPress(GamepadButton::South);
    ASSERT_TRUE(group->active) << "south opens it";
    ASSERT_GE(group->transform().childCount(), 2);
    auto* entry = group->transform().child(1)->sceneObject().getComponent<AttachmentUIElement>();
    stick(1);
    ASSERT_EQ(ui->selected(), entry) << "down, to its attachment";
    bool wasFitted = entry->assigned;
    padPress(GamepadButton::South);
    EXPECT_NE(entry->assigned, wasFitted) << "south fits or takes off";
    EXPECT_EQ(fitted(*entry->atc), !wasFitted);
    padPress(GamepadButton::South);
    EXPECT_EQ(fitted(*entry->atc), wasFitted) << "and back";
    tw.advance(0.6f, dt);
    key(Key::I, true);
    tw.advance(0.1f, dt);
    key(Key::I, false);
    tw.advance(0.5f, dt);
    ASSERT_FALSE(im->inspecting);

    // The launcher (key 3), at a barrel beside a crate, from the middle of the lane.
    key(Key::Alpha3, true);
    tw.step(dt);
    key(Key::Alpha3, false);
    tw.advance(0.8f, dt);
    ASSERT_EQ(held(), "Grenade launcher");
    ASSERT_TRUE(walkTo(-0.6f, 12.5f));
    Vector3 loose = tw.find("Kit stations/Loose box 1")->transform().position();
    ASSERT_TRUE(aimAt("Kit stations/Barrel 1"));
    feed(InputEvent::Type::MouseDown, {640, 360});
    tw.advance(0.6f, dt);
    feed(InputEvent::Type::MouseUp, {640, 360});
    tw.advance(2.5f, dt);
    EXPECT_EQ(tw.find("Kit stations/Barrel 1"), nullptr) << "the barrel went off";
    EXPECT_EQ(tw.find("Kit stations/Crate 1"), nullptr) << "the crate beside it broke";
    EXPECT_TRUE(tw.find("CratePieces")) << "into pieces";
    EXPECT_EQ(tw.find("Kit stations/Barrel 2"), nullptr) << "its neighbour went off too";
    SceneObject* box = tw.find("Kit stations/Loose box 1");
    EXPECT_TRUE(!box || (box->transform().position() - loose).magnitude() > 0.2f) << "the loose box was pushed";
}

}  // namespace

namespace {

using namespace engine;
using namespace holvane;

// Every part of the attachment menu opened in turn, at a 16:9 desktop size, full HD and a
// 20:9 phone: nothing of it lies under a touch control, and every word fits its box.
TEST_F(KitRange, TheOpenMenuCoversNoTouchControlAndItsTextsFit) {
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        if (s.w != 1280) {
            TearDown();
            startIn("Training");
            wc = tw.world().findWithTag("Player")->getComponent<WeaponController>();
        }
        Screen::setResolution(s.w, s.h, false);
        tw.step(dt);
        key(Key::I, true);
        tw.step(dt);
        key(Key::I, false);
        tw.advance(1.2f, dt);
        auto* hud = UIController::instance.get();
        ASSERT_TRUE(hud && hud->inspectionUI->sceneObject().activeInHierarchy());
        SceneObject* groups[] = {hud->barrels_AttachmentsGroup.get(), hud->scopes_AttachmentsGroup.get(),
                                 hud->stocks_AttachmentsGroup.get(),  hud->grips_AttachmentsGroup.get(),
                                 hud->magazines_AttachmentsGroup.get(), hud->flashlights_AttachmentsGroup.get(),
                                 hud->lasers_AttachmentsGroup.get()};
        int opened = 0;
        for (SceneObject* g : groups) {
            if (!g->activeInHierarchy()) continue;
            tap(centreOf(g));
            tw.advance(0.2f, dt);
            ASSERT_TRUE(g->getComponent<AttachmentGroupUI>()->active) << g->name() << " opens with a tap";
            ++opened;
            // The tap brought up the touch controls.
            std::vector<std::pair<std::string, Rect>> controls;
            for (auto* b : tw.world().findObjectsOfType<VirtualButton>())
                controls.emplace_back(b->sceneObject().path(), b->getComponent<RectTransform>()->rect());
            for (auto* j : tw.world().findObjectsOfType<FixedJoystick>())
                controls.emplace_back(j->sceneObject().path(), j->getComponent<RectTransform>()->rect());
            ASSERT_GE(controls.size(), 8u);
            std::vector<Transform*> todo{&hud->inspectionUI->transform()};
            while (!todo.empty()) {
                Transform* t = todo.back();
                todo.pop_back();
                SceneObject& o = t->sceneObject();
                if (!o.activeInHierarchy()) continue;
                for (Transform* c : t->children()) todo.push_back(c);
                auto* rt = o.getComponent<RectTransform>();
                auto* text = o.getComponent<Text>();
                bool drawn = (text && !text->text.empty()) || o.getComponent<Image>();
                if (!rt || !drawn) continue;
                for (auto& [name, r] : controls) {
                    Rect i = r.intersect(rt->rect());
                    EXPECT_FALSE(i.width > 1 && i.height > 1) << name << " covers " << o.path();
                }
                if (text && !text->text.empty())
                    EXPECT_LE(text->preferredWidth(), rt->size().x + 1) << o.path() << ": \"" << text->text << "\"";
            }
        }
        EXPECT_EQ(opened, 7) << "the carbine takes every kind";
    }
    Screen::setResolution(1280, 720, false);
}

}  // namespace
