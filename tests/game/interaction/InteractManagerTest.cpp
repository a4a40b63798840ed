/*
 * Plays the interaction manager through simulated frames and checks what the player would see and
 * set off. The Reach fixture builds the scene, stands in for the interact key through the static
 * IM::interacting flag, and turns UI events and the box's own onInteract into counters. A test
 * first steps once so that the manager finds its target, then turns the camera, holds or releases
 * for some seconds, and compares the counters with the manager's flags. The door is tested apart
 * from the manager, by calling Interact() on it directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/handling/Interactable.h"
#include "game/interaction/DoorInteractable.h"
#include "game/interaction/InteractManager.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/UIEvents.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using IM = InputManager;

namespace {

// A player whose camera looks along +z at a box 2 m away on the interactable layer, with
// a plain wall (no interactable) to its left and nothing to its right. Reach: 3 m.
class Reach : public player_test::PlayerWorld {
public:
    InteractManager* im = nullptr;
    Transform* cam = nullptr;
    // The first three count UI events and the last counts calls of the box's onInteract, so a
    // prompt and a real use can be told apart.
    int prompts = 0, hides = 0, finishes = 0, used = 0;
    std::vector<float> progress;
    std::string shown;

    // Both arguments are spliced into the JSON as they are: 1.f becomes 1.000000, and a quote or
    // backslash in the text would break the scene. The box's near face is at 2 - 0.1 = 1.9 m, well
    // within the reach of 3 m.
    explicit Reach(float holdTime, std::string text = "Open") {
        std::string scene = R"({"objects": [
          {"name": "Player", "tag": "Player", "components": [
             {"type": "InteractManager", "mask": 512, "detectInteractionDistance": 3,
              "progressRequiredToInteract": )" + std::to_string(holdTime) + R"(,
              "mainCamera": {"ref": "cam", "component": "Camera"}}],
           "children": [{"name": "Cam", "id": "cam", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]}]},
          {"name": "Box", "layer": "Interactable", "position": [0, 1.6, 2],
           "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]},
                          {"type": "holvane::Interactable", "interactText": ")" + text + R"("}]},
          {"name": "Wall", "layer": "Interactable", "position": [-2, 1.6, 0],
           "components": [{"type": "BoxCollider", "size": [0.2, 3, 3]}]}]})";
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. After a failed build the lines below still run.
        EXPECT_TRUE(build(scene));
        im = get<InteractManager>("Player");
        cam = &find("Player/Cam")->transform();
        // The subscribers capture this, so the fixture must stay where it was built. They are
        // added before the first step, which already raises a prompt.
        UIEvents::allowedInteraction.add([this](const std::string& s) { ++prompts; shown = s; });
        UIEvents::disableInteractionUI.add([this] { ++hides; });
        UIEvents::onFinishInteractionProgress.add([this] { ++finishes; });
        UIEvents::onInteractionProgressChanged.add([this](float v) { progress.push_back(v); });
        get<holvane::Interactable>("Box")->onInteract.addListener([this](Transform*) { ++used; });
    }
    // Sets the yaw instead of adding to it, so look(0) faces the box again from wherever the
    // camera was.
    void look(float yaw) { cam->setLocalEulerAngles({0, yaw, 0}); }
    // The key stays down after the call returns: a later step() or look() still happens with it
    // held, until release().
    void hold(float seconds) { IM::interacting = true; advance(seconds); }
    // The default is one frame at 60 Hz, enough for the manager to see the key up once.
    void release(float seconds = 1.f / 60.f) { IM::interacting = false; advance(seconds); }
};

}  // namespace

// Hold timing with a 1 s hold at 60 frames a second.
TEST(InteractManager, HoldTiming) {
    struct Case {
        const char* name;
        void (*play)(Reach&);
        int used;
    } cases[] = {
        {"tap", [](Reach& r) { r.hold(1.f / 60.f); r.release(0.5f); }, 0},
        {"short hold, released, held again short", [](Reach& r) { r.hold(0.6f); r.release(); r.hold(0.6f); }, 0},
        {"full hold", [](Reach& r) { r.hold(1.05f); }, 1},
        {"held on into the cool-down uses it once", [](Reach& r) { r.hold(1.05f + 0.3f); }, 1},
        {"looking away mid-hold restarts it",
         [](Reach& r) { r.hold(0.6f); r.look(90); r.hold(0.1f); r.look(0); r.hold(0.6f); }, 0},
        {"object destroyed mid-hold", [](Reach& r) {
             r.hold(0.6f);
             // 0.6 s before and 1 s after add up to more than the hold, so progress that outlived
             // its target would show up as a use.
             r.world().destroy(*r.find("Box"));
             r.hold(1.f);
         }, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, so neither progress nor a cool-down carries over. The step
        // lets the manager find the box before the row is played.
        Reach r(1.f);
        r.step();
        c.play(r);
        EXPECT_EQ(r.used, c.used);
        EXPECT_EQ(r.log().count("Interacted with Box"), c.used);
        // Checked just for the rows without a use: the flag stands during the cool-down, which a
        // used row may still be in.
        if (c.used == 0) {
            EXPECT_FALSE(r.im->alreadyInteracted);
        }
    }
}

TEST(InteractManager, FullHoldRaisesProgressThenUsesAndCoolsDown) {
    Reach r(1.f);
    r.step();
    EXPECT_EQ(r.prompts, 1);
    EXPECT_EQ(r.shown, "Open");
    r.hold(0.5f);
    ASSERT_FALSE(r.progress.empty());
    // With a 1 s hold, the seconds held and the share of the hold are the same number. The
    // tolerance is a little under two frames.
    EXPECT_NEAR(r.progress.back(), 0.5f, 0.03f);
    EXPECT_EQ(r.prompts, 1) << "the prompt is raised once per new target";
    // 0.5 + 0.55 = 1.05 s, about three frames past the end of the hold.
    r.hold(0.55f);
    EXPECT_EQ(r.used, 1);
    EXPECT_TRUE(r.im->alreadyInteracted);
    EXPECT_FALSE(r.im->lookingAt);
    // How often these are raised on a use is left open, so the cool-down is compared with a
    // snapshot and not with a fixed number.
    int hides = r.hides, finishes = r.finishes;
    EXPECT_GE(hides, 1);
    EXPECT_GE(finishes, 1);
    // During the cool-down nothing changes; after it the box is a new target again.
    r.release(0.3f);
    // About 0.35 s after the use. The next release brings that to about 0.55 s, so the cool-down
    // has to end between the two.
    EXPECT_EQ(r.prompts, 1);
    EXPECT_EQ(r.finishes, finishes);
    r.release(0.2f);
    EXPECT_FALSE(r.im->alreadyInteracted);
    EXPECT_EQ(r.prompts, 2);
}

TEST(InteractManager, ZeroHoldUsesAtOnceWithoutProgressAndSaysSo) {
    Reach r(0.f);
    r.step();
    // A hold of 0 s is already complete with the key up, so this shows that the key is still
    // required.
    r.release(0.2f);
    EXPECT_EQ(r.used, 0) << "never while released";
    r.hold(1.f / 60.f);
    EXPECT_EQ(r.used, 1);
    EXPECT_TRUE(r.progress.empty());
    EXPECT_EQ(r.log().count("Player: InteractManager.progressRequiredToInteract is"), 1);
}

TEST(InteractManager, ReachAndWalls) {
    Reach r(1.f);
    r.step();
    EXPECT_TRUE(r.im->lookingAt);
    // Turned to the wall: a collider without an interactable keeps the old prompt.
    r.look(-90);
    r.step();
    EXPECT_TRUE(r.im->lookingAt);
    // Taken after the wall, so that the increase checked below can come from nothing but the turn
    // into empty space.
    int hides = r.hides;
    // Into empty space: the prompt goes.
    r.look(90);
    r.step();
    EXPECT_FALSE(r.im->lookingAt);
    EXPECT_GT(r.hides, hides);
    EXPECT_FALSE(r.get<holvane::Interactable>("Box")->interactable);
    // Back, but stepped out of reach.
    r.look(0);
    // The near face is now at 3.4 m, beyond the reach of 3 m, though the camera looks straight at
    // the box.
    r.find("Box")->transform().setPosition({0, 1.6f, 3.5f});
    r.step();
    EXPECT_FALSE(r.im->lookingAt);
}

TEST(InteractManager, NothingWhileTheStatsTakeControlAway) {
    Reach r(0.5f);
    r.step();
    // A static flag that outlives this scene; it has to be set back to true before the test ends.
    PlayerStats::Controllable = false;
    // Twice the hold time, so a use here could not be missed for lack of time.
    r.hold(1.f);
    EXPECT_EQ(r.used, 0);
    PlayerStats::Controllable = true;
    r.hold(0.55f);
    EXPECT_EQ(r.used, 1);
}

TEST(InteractManager, AnInteractableWithoutPromptTextIsNamedOnce) {
    Reach r(1.f, "");
    r.step();
    r.look(90);
    r.step();
    r.look(0);
    r.step();
    // One prompt for each time the box became the target, while the log line below stays at one.
    EXPECT_EQ(r.prompts, 2);
    EXPECT_EQ(r.log().count("Box: holvane::Interactable.interactText is empty"), 1);
    r.hold(1.05f);
    EXPECT_EQ(r.used, 1) << "it still works";
}

// The hand-cursor player's class keeps its name beside the kit's.
TEST(InteractManager, BothInteractableClassesLoadByTheirNames) {
    player_test::PlayerWorld w;
    ASSERT_TRUE(w.build(R"({"objects": [{"name": "A", "components": [{"type": "Interactable"}]},
                                        {"name": "B", "components": [{"type": "holvane::Interactable"}]}]})"));
    // The qualifier is needed: with holvane opened by a using directive, the plain name would be
    // ambiguous.
    EXPECT_TRUE(w.get<::Interactable>("A"));
    EXPECT_TRUE(w.get<holvane::Interactable>("B"));
    EXPECT_FALSE(w.get<holvane::Interactable>("A"));
}

TEST(DoorInteractable, OpensAwayFromThePlayerClosesAndStaysShutWhileLocked) {
    player_test::PlayerWorld w;
    ASSERT_TRUE(w.build(R"({"objects": [
      {"name": "Player", "tag": "Player", "rotation": [0, 45, 0]},
      {"name": "Door", "components": [{"type": "DoorInteractable", "openInteractionText": "Open",
         "closeInteractionText": "Close", "lockedInteractionText": "Locked", "openedDoorRotation": 90, "speed": 4,
         "doorPivot": {"ref": "pivot"}}],
       "children": [{"name": "Pivot", "id": "pivot"}]}]})"));
    auto* d = w.get<DoorInteractable>("Door");
    Transform& pivot = w.find("Door/Pivot")->transform();
    w.step();
    EXPECT_EQ(d->interactText, "Open");
    d->Interact();  // the player faces right of the door's forward: it swings to +90
    EXPECT_TRUE(d->isOpened);
    EXPECT_EQ(d->interactText, "Close");
    EXPECT_EQ(d->side, 1);
    w.advance(3.f);
    EXPECT_NEAR(pivot.localEulerAngles().y, 90.f, 1.f);
    d->Interact();
    w.advance(3.f);
    // The dot product with the identity is the cosine of half the angle, so 0.999 allows about 5
    // degrees from shut.
    EXPECT_NEAR(Quaternion::dot(pivot.rotation(), Quaternion()), 1.f, 1e-3f);
    d->Lock();
    w.step();
    EXPECT_EQ(d->interactText, "Locked");
    d->Interact();
    EXPECT_FALSE(d->isOpened);
}
