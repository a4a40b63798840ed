/*
 * Builds small scenes from JSON text, drives them with simulated time and checks what the story
 * behaviours leave behind: which objects are shown, which Animator triggers are set, where things
 * stand and what was logged. The usual path is to build the world, give an Animator its controller
 * in code, call the behaviour or move a visitor into a volume, step time and read the state back.
 * Time limits are tested by looking shortly before and shortly after the expected moment. The
 * checks within a test therefore depend on their order, since one world runs on through all of
 * them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "game/story/AlienCrawlingAround.h"
#include "game/story/BloodSpray.h"
#include "game/story/ChangePositionAfterDelay.h"
#include "game/story/DoorController.h"
#include "game/story/LookAtActivator.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;
using kittest::shown;
using kittest::until;

namespace {
// The layer has one state and no transitions, so nothing uses up a trigger once it is set. That is
// what lets the tests read a trigger with getBool() many frames later.
std::shared_ptr<AnimatorController> storyTriggers() {
    std::string error;
    auto c = AnimatorController::parse(R"({"parameters": [{"name": "Door", "type": "Trigger"}, {"name": "Fade", "type": "Trigger"},
        {"name": "Open", "type": "Trigger"}], "layers": [{"name": "Base", "entry": "Idle", "states": [{"name": "Idle"}]}]})",
                                       "test", error);
    // A parse failure is reported here but does not end the test: gtest's ASSERT macros need a
    // void function, so the helper goes on and returns the empty pointer.
    EXPECT_TRUE(c) << error;
    return c;
}

// Each lamp and screen starts in its powered state and its counterpart starts hidden, so a check
// for the dark room cannot pass before something has switched them. The Breaker has no position of
// its own; its volume is 2 units wide, so a visitor at the origin is inside it.
const char* kPowerRoom = R"({"objects": [
  {"name": "Alien", "id": "alien", "components": [{"type": "AlienCrawlingAround",
     "objectsToDeactivate": [{"ref": "tank"}], "objectsToActivate": [{"ref": "slime"}, {"ref": "claws"}],
     "LampOn": {"ref": "lon"}, "LampOff": {"ref": "loff"}, "RoofLampOn": {"ref": "ron"}, "RoofLampOff": {"ref": "roff"},
     "Screen1": {"ref": "s1"}, "Screen2": {"ref": "s2"}, "Screen3": {"ref": "s3"}, "BlackLifeformScreen": {"ref": "black"},
     "Door5": {"ref": "door"}}]},
  {"name": "Tank", "id": "tank"}, {"name": "Slime", "id": "slime", "active": false}, {"name": "Claws", "id": "claws", "active": false},
  {"name": "LampOn", "id": "lon"}, {"name": "LampOff", "id": "loff", "active": false},
  {"name": "RoofLampOn", "id": "ron"}, {"name": "RoofLampOff", "id": "roff", "active": false},
  {"name": "Screen1", "id": "s1"}, {"name": "Screen2", "id": "s2"}, {"name": "Screen3", "id": "s3"},
  {"name": "BlackScreen", "id": "black", "active": false},
  {"name": "Door5", "id": "door", "components": [{"type": "Animator"}]},
  {"name": "Breaker", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                     {"type": "TriggerPowerOff", "alienScript": {"ref": "alien"}}]}]})";

// True only when all eight objects have switched. A half finished power cut also reads as false,
// so a false result does not prove that the lamps are untouched.
bool powerOff(test::TestWorld& tw) {
    return shown(tw, "LampOff") && !shown(tw, "LampOn") && shown(tw, "RoofLampOff") && !shown(tw, "RoofLampOn") &&
           !shown(tw, "Screen1") && !shown(tw, "Screen2") && !shown(tw, "Screen3") && shown(tw, "BlackScreen");
}
}  // namespace

TEST(AlienCrawlingAround, PowerFails14sAndTheDoorOpens24sAfterTheCall) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kPowerRoom));
    auto* door = any(tw, "Door5")->getComponent<Animator>();
    door->controller = storyTriggers();
    until(tw, 1.0);
    // Starting at 1 s rather than 0 shows that the delays count from the call. The changes are
    // then due at 2 s for the props, 1 + 14 = 15 s for the power and 1 + 24 = 25 s for the door.
    tw.get<AlienCrawlingAround>("Alien")->AlienActivate();  // at 1 s
    struct Row {
        double at;
        bool propsChanged, power, door;
    };
    // Each pair of rows encloses one change by 0.05 s on either side. The rows must stay in rising
    // order of time because the same world runs on from one to the next.
    for (Row r : {Row{1.95, false, false, false}, Row{2.05, true, false, false}, Row{14.95, true, false, false},
                  Row{15.05, true, true, false}, Row{24.95, true, true, false}, Row{25.05, true, true, true}}) {
        until(tw, r.at, 0.05f);
        SCOPED_TRACE(r.at);
        // A false row is met as soon as one of the three props is unchanged; a true row needs all
        // three.
        EXPECT_EQ(!shown(tw, "Tank") && shown(tw, "Slime") && shown(tw, "Claws"), r.propsChanged);
        EXPECT_EQ(powerOff(tw), r.power);
        // LampOn is checked by itself because powerOff() would also be false if this lamp went out
        // too early while a screen was still lit.
        EXPECT_EQ(shown(tw, "LampOn"), !r.power);
        EXPECT_EQ(door->getBool("Door"), r.door);
    }
}

TEST(AlienCrawlingAround, PowerOffTwiceChangesNothingMore) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kPowerRoom));
    auto* a = tw.get<AlienCrawlingAround>("Alien");
    a->PowerOff();
    ASSERT_TRUE(powerOff(tw));
    // The second call meets a room that is already dark. If PowerOff() flipped the objects instead
    // of setting them, the lamps would come back on here.
    a->PowerOff();
    EXPECT_TRUE(powerOff(tw));
}

TEST(TriggerPowerOff, OnlyThePlayerCutsThePower) {
    test::TestWorld tw;
    std::string scene = kPowerRoom;
    // The last "]}" in the text closes the object list and the scene, so inserting in front of it
    // appends the two visitors to that list. The leading comma separates them from the Breaker.
    scene.insert(scene.rfind("]}"), ", " + kittest::visitor("Cat", "Untagged") + ", " + kittest::visitor("Player", "Player", 60));
    ASSERT_TRUE(tw.build(scene));
    tw.frames(2, 0.02f);
    kittest::moveTo(tw, "Cat", {0, 0, 0});
    EXPECT_FALSE(powerOff(tw)) << "an untagged collider is ignored";
    // The Cat is still at the centre of the volume when the Player enters. An x of 0.5 is inside
    // as well, since the box reaches 1 unit from its centre.
    kittest::moveTo(tw, "Player", {0.5f, 0, 0});
    EXPECT_TRUE(powerOff(tw));
}

namespace {
// Watches the spoon scene at the end of every frame, where a requested load is still pending.
class LoadProbe : public Behaviour {
    NL_CLASS(LoadProbe, Behaviour)
public:
    // The three flags about the spoons and the cup start at the opposite of what the test expects,
    // so a probe that never ran, or never found its objects, cannot pass.
    bool seen = false, spoon = true, spoonTwo = false, kinematic = true;
    Vector3 position;
    void onAfterFrame() override {
        // Only the first frame with a pending load is recorded. Later frames return at once and
        // leave the snapshot as it was.
        if (seen || !world().sceneLoadPending()) return;
        seen = true;
        SceneObject* cup = nullptr;
        // The walk has to reach inactive objects too, because Spoon is expected to be hidden and
        // its flag starts as true. The scene must hold a Cup with a Rigidbody, which are both read
        // directly after the loop.
        for (auto& o : world().objects()) {
            if (o->name() == "Spoon") spoon = o->activeSelf();
            if (o->name() == "SpoonOnTableTwo") spoonTwo = o->activeSelf();
            if (o->name() == "Cup") cup = o.get();
        }
        position = cup->transform().position();
        kinematic = cup->getComponent<Rigidbody>()->isKinematic;
    }
};
NL_REGISTER(LoadProbe) {}
}  // namespace

TEST(ChangePositionAfterDelay, SpoonSceneMovesThenRestoresInTheFrameOfTheLoadRequest) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Scene", "components": [{"type": "ChangePositionAfterDelay", "objectToMove": {"ref": "cup"},
            "newPositionTransform": {"ref": "mouth"}, "delay": 1, "Spoon": {"ref": "sp"}, "SpoonOnTable": {"ref": "t1"},
            "SpoonOnTableTwo": {"ref": "t2"}, "ani": {"ref": "fade"}}, {"type": "LoadProbe"}]},
        {"name": "Cup", "id": "cup", "position": [1, 0, 0], "rotation": [0, 30, 0],
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Mouth", "id": "mouth", "position": [0, 1.6, 0.2]},
        {"name": "Spoon", "id": "sp", "active": false}, {"name": "SpoonOnTable", "id": "t1"},
        {"name": "SpoonOnTableTwo", "id": "t2", "active": false},
        {"name": "Fade", "id": "fade", "components": [{"type": "Animator"}]}]})"));
    auto* fade = any(tw, "Fade")->getComponent<Animator>();
    fade->controller = storyTriggers();
    auto* s = tw.get<ChangePositionAfterDelay>("Scene");
    auto* probe = tw.get<LoadProbe>("Scene");
    s->Eat();
    EXPECT_EQ(s->originalPosition, Vector3(1, 0, 0));
    // With a delay of 1 s from Eat() at time 0, the looks at 0.95 s and 1.05 s fall on either side
    // of the move.
    until(tw, 0.95);
    EXPECT_FALSE(shown(tw, "Spoon"));
    until(tw, 1.05);
    EXPECT_EQ(any(tw, "Cup")->transform().position(), Vector3(0, 1.6f, 0.2f));
    // Mouth has no rotation of its own, so the kept 30 degrees show that the Cup takes over the
    // position alone.
    EXPECT_TRUE(any(tw, "Cup")->transform().rotation() == Quaternion::euler(0, 30, 0)) << "rotation unchanged";
    EXPECT_TRUE(shown(tw, "Spoon"));
    EXPECT_FALSE(shown(tw, "SpoonOnTable"));

    // The rest of the timeline counts from here: Fade is due about 2 s later, at 3.05 s, which
    // lies between the looks at 3.0 s and 3.1 s, and the load request about 3 s later, at 4.05 s.
    s->StopEat();  // at about 1.05 s
    until(tw, 3.0);
    EXPECT_FALSE(fade->getBool("Fade"));
    until(tw, 3.1);
    EXPECT_TRUE(fade->getBool("Fade"));
    EXPECT_FALSE(probe->seen);
    // The frame of the load request still shows the restored room; then the scene changes.
    while (!probe->seen && tw.world().clock().time < 5) tw.step(0.01f);
    // The loop above also ends when the clock reaches 5 s, so this separates a recorded request
    // from a timeout before the snapshot is read.
    ASSERT_TRUE(probe->seen);
    EXPECT_NEAR(tw.world().clock().time, 4.05, 0.05) << "3 s after StopEat()";
    EXPECT_EQ(probe->position, Vector3(1, 0, 0));
    // The scene starts the Cup as kinematic, so false means the body had been released by the time
    // the load was requested.
    EXPECT_FALSE(probe->kinematic);
    EXPECT_FALSE(probe->spoon);
    EXPECT_TRUE(probe->spoonTwo);
}

TEST(DoorController, LockedOnlyLogsUnlockedSetsOpen) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Door", "id": "d", "components": [{"type": "Animator"}, {"type": "DoorController", "anim": {"ref": "d"}, "lockedByPassword": true}]}]})"));
    auto* anim = tw.get<Animator>("Door");
    anim->controller = storyTriggers();
    auto* door = tw.get<DoorController>("Door");
    door->OpenClose();
    EXPECT_EQ(tw.log().count("Locked by password"), 1);
    EXPECT_FALSE(anim->getBool("Open"));
    door->lockedByPassword = false;
    door->OpenClose();
    EXPECT_TRUE(anim->getBool("Open"));
    // The count is still the 1 from the locked attempt, so the unlocked call opened the door
    // without logging the message again.
    EXPECT_EQ(tw.log().count("Locked by password"), 1);
}

TEST(DoorController, TheShippedDoorSwingsOpenAndClosed) {
    test::TestWorld tw;
    // The door comes from the project's own template instead of inline JSON, so this test also
    // depends on the child names and the animation in that template.
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Lab door", "template": "Door"}]})"));
    auto* door = tw.get<DoorController>("Lab door");
    ASSERT_NE(door, nullptr);
    Transform* hinge = any(tw, "Lab door")->transform().find("Hinge");
    ASSERT_NE(hinge, nullptr);
    ASSERT_NE(hinge->find("DoorMesh"), nullptr) << "the keypad's aim looks for this name";
    tw.frames(3);
    door->OpenClose();
    // Two seconds let the swing finish before the angle is read. OpenClose() takes no direction,
    // so the same call must bring the hinge from 95 degrees back to 0.
    tw.advance(2.f);
    EXPECT_NEAR(hinge->localEulerAngles().y, 95.f, 1.f);
    door->OpenClose();
    tw.advance(2.f);
    EXPECT_NEAR(hinge->localEulerAngles().y, 0.f, 1.f);
}

TEST(BloodSpray, SpawnsTheEffectWhereItStandsUnparented) {
    test::TestWorld tw;
    // Body has neither position nor rotation, so the local values of Wound are also its world
    // values and can be compared directly with those of the spawned copy.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Body", "children": [{"name": "Wound", "position": [0, 1, 0], "rotation": [0, 90, 0],
            "components": [{"type": "BloodSpray", "bloodEffectTemplate": "BloodSpray"}]}]},
        {"name": "Empty", "components": [{"type": "BloodSpray"}]}]})"));
    tw.step();
    tw.get<BloodSpray>("Body/Wound")->StartBloodSpray();
    tw.get<BloodSpray>("Body/Wound")->StartBloodSpray();
    std::vector<SceneObject*> copies;
    // Nothing in the scene text has a ParticleSystem, so each object found here was spawned. Two
    // calls must give two separate copies.
    for (auto& o : tw.world().objects())
        if (o->getComponent<ParticleSystem>()) copies.push_back(o.get());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->transform().parent(), nullptr);
    EXPECT_EQ(copies[0]->transform().position(), Vector3(0, 1, 0));
    EXPECT_TRUE(copies[0]->transform().rotation() == Quaternion::euler(0, 90, 0));
    tw.frames(5);
    EXPECT_GT(copies[0]->getComponent<ParticleSystem>()->particleCount(), 0) << "the spray plays by itself";
    tw.get<BloodSpray>("Empty")->StartBloodSpray();
    EXPECT_TRUE(tw.log().contains("no bloodEffectTemplate"));
}

namespace {
// The Eye starts out facing +z, where Far stands 8 m away, beyond the maxDistance of 6. Poster is
// 5 m away along +x, so a turn of 90 degrees about y brings it into view and into range.
// ObjectLookAt is given no range, so its default has to reach the poster.
const char* kLookRoom = R"({"objects": [
    {"name": "Eye", "id": "eye", "tag": "MainCamera", "position": [0, 1, 0], "components": [{"type": "Camera"},
        {"type": "LookAtActivator", "playerCamera": {"ref": "eye"}, "targetObject": {"ref": "poster"},
         "objectToActivate": {"ref": "secret"}, "maxDistance": 6}]},
    {"name": "Poster", "id": "poster", "position": [5, 1, 0], "components": [{"type": "BoxCollider"},
        {"type": "ObjectLookAt", "ActivateObject": {"ref": "hint"}, "DeactivateObject": {"ref": "old"}}]},
    {"name": "Far", "position": [0, 1, 8], "components": [{"type": "BoxCollider"}]},
    {"name": "Secret", "id": "secret", "active": false},
    {"name": "Hint", "id": "hint", "active": false}, {"name": "OldHint", "id": "old"}]})";
}  // namespace

TEST(LookTriggers, LookAtActivatorRevealsForGoodObjectLookAtEveryFrame) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kLookRoom));
    Transform& eye = any(tw, "Eye")->transform();
    tw.frames(3);  // looking along +z, at nothing within range
    EXPECT_FALSE(shown(tw, "Secret"));
    EXPECT_FALSE(shown(tw, "Hint"));
    eye.setRotation(Quaternion::euler(0, 90, 0));  // towards the poster
    tw.frames(3);
    EXPECT_TRUE(shown(tw, "Secret"));
    EXPECT_TRUE(shown(tw, "Hint"));
    EXPECT_FALSE(shown(tw, "OldHint"));
    EXPECT_EQ(tw.log().count("Object Looked At!"), 3) << "once per frame looked at";
    eye.setRotation(Quaternion::identity());
    tw.frames(3);
    EXPECT_TRUE(shown(tw, "Secret")) << "never hidden again";
    EXPECT_EQ(tw.log().count("Object Looked At!"), 3);
}

TEST(LookTriggers, RangesAndAMissingCamera) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kLookRoom));
    auto* look = tw.get<ObjectLookAt>("Poster");
    // A range of 3 ends short of the poster at 5 m. Both components get it, so facing the poster
    // must now trigger neither of them.
    look->detectionRange = 3;
    any(tw, "Eye")->transform().setRotation(Quaternion::euler(0, 90, 0));
    any(tw, "Eye")->getComponent<LookAtActivator>()->maxDistance = 3;
    tw.frames(3);
    EXPECT_FALSE(shown(tw, "Secret"));
    EXPECT_FALSE(shown(tw, "Hint"));

    // This world has no camera at all. Three frames run but one message is expected, so the
    // complaint must not repeat each frame.
    test::TestWorld bare;
    ASSERT_TRUE(bare.build(R"({"name": "Poster", "components": [{"type": "BoxCollider"}, {"type": "ObjectLookAt"}]})"));
    bare.frames(3);
    EXPECT_EQ(bare.log().count("Main camera not found. Please assign the main camera to the script."), 1);
}
