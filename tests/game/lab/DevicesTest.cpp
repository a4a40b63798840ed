// The scanner, the microscope and the small stations of the sample line.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/lab/ComputerObjects.h"
#include "game/lab/ConveyerBelt.h"
#include "game/lab/CounterScript.h"
#include "game/lab/MicroscopeCamera.h"
#include "game/lab/MicroscopeManager.h"
#include "game/lab/ObjectManager.h"
#include "game/lab/Scanner.h"
#include "game/lab/WrongOrRightManager.h"
#include "tests/game/lab/LabTestSupport.h"

using namespace engine;
using labtest::LabWorld;
using labtest::plain;

TEST(Scanner, PressedThenReadyRestoresTheButton) {
    LabWorld tw;
    // The object list is left open after the scanner: plain() adds the simple objects with their
    // starting visibility, and the last piece closes the list and the scene.
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Scanner", "components": [{"type": "Scanner",
        "ReadyButton": {"ref": "Ready"}, "PressedButton": {"ref": "Pressed"}, "ButtonCollider": {"ref": "Collider"},
        "GrabberButtonCollider": {"ref": "Grab"}}]}, )" +
                         plain({{"Ready", true}, {"Pressed", false}, {"Collider", true}, {"Grab", false}}) + "]}"));
    auto* s = tw.get<Scanner>("Scanner");
    s->ButtonPressed();
    EXPECT_TRUE(tw.shown("Pressed"));
    EXPECT_FALSE(tw.shown("Ready"));
    EXPECT_FALSE(tw.shown("Collider")) << "the button cannot be pressed again";
    s->ReadyScanner();
    EXPECT_TRUE(tw.shown("Ready"));
    EXPECT_FALSE(tw.shown("Pressed"));
    EXPECT_TRUE(tw.shown("Collider"));
    s->ReadyGrabber();
    EXPECT_TRUE(tw.shown("Grab"));
    s->DeactivateGrabber();
    EXPECT_FALSE(tw.shown("Grab"));
}

TEST(Scanner, ComputerTextsGoAtOnceAndTheDevicesTwoSecondsLaterSkippingUnsetEntries) {
    LabWorld tw;
    // The null stands in the middle of both lists, so H2 and C2 change only if the loop carries on
    // past an unset entry.
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Scanner", "components": [{"type": "Scanner",
        "HolderText": [{"ref": "H1"}, null, {"ref": "H2"}], "ComputerText": [{"ref": "C1"}, null, {"ref": "C2"}],
        "grabPlantObjects": [{"ref": "P1"}, {"ref": "P2"}]}]}, )" +
                         plain({{"H1", false}, {"H2", false}, {"C1", false}, {"C2", false}, {"P1", true}, {"P2", true}}) +
                         "]}"));
    auto* s = tw.get<Scanner>("Scanner");
    s->ActivateHolderText();
    for (auto* n : {"H1", "H2", "C1", "C2"}) EXPECT_TRUE(tw.shown(n)) << n;
    s->DeactivateHolderText();
    EXPECT_FALSE(tw.shown("C1"));
    EXPECT_FALSE(tw.shown("C2"));
    // Steps of 0.02 s up to just before the 2 s are over; the next advance goes to 2.1 s.
    tw.advance(1.9f, 0.02f);
    EXPECT_TRUE(tw.shown("H1"));
    tw.advance(0.2f, 0.02f);
    EXPECT_FALSE(tw.shown("H1"));
    EXPECT_FALSE(tw.shown("H2"));

    // A second clear within the 2 s: texts shown again in between go with the older one.
    s->ActivateHolderText();
    s->DeactivateHolderText();
    tw.advance(1.f, 0.02f);
    s->ActivateHolderText();
    s->DeactivateHolderText();
    // The first clear was at 0 s and the second at 1 s. At 2.1 s the first one's wait has run out
    // and hides the texts, although the second one's would last until 3 s.
    tw.advance(1.1f, 0.02f);
    EXPECT_FALSE(tw.shown("H1"));

    s->DisableAllGrabPlantObjects();
    EXPECT_FALSE(tw.shown("P1"));
    EXPECT_FALSE(tw.shown("P2"));
    s->EnableAllGrabPlantObjects();
    EXPECT_TRUE(tw.shown("P1"));
    EXPECT_TRUE(tw.shown("P2"));
}

namespace {
// The rig starts inactive, so the eyepiece has its first frame only after the manager has switched
// over. The slider's 0.5 is a value that the eyepiece has to replace, and the position (1, 2, -3)
// is the one from which panning is measured.
const char* kMicroscope = R"({"objects": [
  {"name": "Manager", "components": [{"type": "MicroscopeManager", "Microscope": {"ref": "rig"}, "Player": {"ref": "player"},
     "MicroscopeObj": {"ref": "scope"}, "ani": {"ref": "fade"}}]},
  {"name": "Fade", "id": "fade", "components": [{"type": "Animator"}]},
  {"name": "Player", "id": "player"},
  {"name": "Scope", "id": "scope"},
  {"name": "Rig", "id": "rig", "active": false, "components": [{"type": "DeactivateMicroscope", "microscopeManager": {"ref": "Manager"}}],
   "children": [{"name": "Eyepiece", "position": [1, 2, -3], "components": [
       {"type": "Camera", "fieldOfView": 60},
       {"type": "MicroscopeCamera", "zoomSlider": {"ref": "zoom"}, "moveSound": {"ref": "pan"}, "zoomSound": {"ref": "whirr"}}]},
     {"name": "Zoom", "id": "zoom", "components": [{"type": "Slider", "value": 0.5}]},
     {"name": "Pan sound", "id": "pan", "components": [{"type": "AudioSource", "clip": "sounds/hum.ogg", "loop": true, "playOnAwake": false}]},
     {"name": "Zoom sound", "id": "whirr", "components": [{"type": "AudioSource", "clip": "sounds/hum.ogg", "loop": true, "playOnAwake": false}]}]}]})";

// The smallest controller that knows the Fade trigger. Its single state has no transition that
// could use the trigger up, so a test can still read it after a frame.
std::shared_ptr<AnimatorController> fadeController() {
    std::string error;
    auto c = AnimatorController::parse(
        R"({"parameters": [{"name": "Fade", "type": "Trigger"}], "layers": [{"name": "Base", "entry": "Idle", "states": [{"name": "Idle"}]}]})",
        "test", error);
    // A parse error is reported with its text, but the null pointer is returned all the same.
    EXPECT_TRUE(c) << error;
    return c;
}

class Microscope : public ::testing::Test {
protected:
    void SetUp() override {
        std::string scene = kMicroscope;
        // Swaps the rig's reference to the manager for a path. 18 is the length of the text being
        // replaced, so it has to change along with that text. If the text were not found,
        // replace() would throw.
        auto at = scene.find("{\"ref\": \"Manager\"}");
        scene.replace(at, 18, "{\"path\": \"/Manager\"}");
        ASSERT_TRUE(tw.build(scene));
        // Set before the first step, so the animator has its parameter by the time a routine sets
        // it.
        tw.any("Fade")->getComponent<Animator>()->controller = fadeController();
        tw.step(0.02f);
    }
    // Looks at the three objects together, as inPlayer() does. A half-finished switch satisfies
    // neither, so the two are not simply opposites.
    bool inMicroscope() { return tw.shown("Rig") && !tw.shown("Player") && !tw.shown("Scope"); }
    bool inPlayer() { return !tw.shown("Rig") && tw.shown("Player") && tw.shown("Scope"); }
    // Leaves the test inside the microscope with the eyepiece started. A failed ASSERT in here
    // returns from this function only, and the test goes on.
    void enter() {
        tw.get<MicroscopeManager>("Manager")->ActivateMicroscope();
        // 26 frames of 0.02 s, one more than the half second needs.
        tw.advance(0.52f, 0.02f);
        ASSERT_TRUE(inMicroscope());
        tw.step(0.02f);  // the eyepiece's first frame
    }
    MicroscopeCamera* cam() { return tw.comp<MicroscopeCamera>("Eyepiece"); }
    float fov() { return tw.comp<Camera>("Eyepiece")->fieldOfView; }
    // The world position; the rig stands at the origin, so it equals the eyepiece's local one.
    Vector3 pos() { return tw.any("Eyepiece")->transform().position(); }

    LabWorld tw;
};
}  // namespace

TEST_F(Microscope, EntersAfterHalfASecondAndLeavesBehindTheFade) {
    tw.get<MicroscopeManager>("Manager")->ActivateMicroscope();
    // 23 frames, or 0.46 s, which is just short of the switch; the next three frames carry it past
    // 0.5 s.
    tw.advance(0.46f, 0.02f);
    EXPECT_TRUE(inPlayer());
    tw.advance(0.06f, 0.02f);
    EXPECT_TRUE(inMicroscope());

    // R twice in quick succession: two leaving routines, one end state.
    tw.tap(Key::R);
    tw.step(0.02f);
    EXPECT_TRUE(tw.any("Fade")->getComponent<Animator>()->getBool("Fade")) << "the fade starts at once";
    EXPECT_TRUE(tw.log().contains("显微镜管理"));
    tw.step(0.02f);
    // The second R comes from the on-screen button, so both ways of leaving are used.
    VirtualInput::setButton("R", true);
    tw.step(0.02f);
    // Let go again by hand, or the button would count as held for the rest of the test.
    VirtualInput::setButton("R", false);
    // One log line for each routine started, which proves that the second press was not ignored.
    EXPECT_EQ(tw.log().count("显微镜管理"), 2);
    // Still within the half second after the first R, so the rig must be showing.
    tw.advance(0.4f, 0.02f);
    EXPECT_TRUE(inMicroscope());
    tw.advance(0.2f, 0.02f);
    EXPECT_TRUE(inPlayer());
    // Goes well past the end of both routines, to show that the later one does not undo the
    // switch.
    tw.advance(1.f, 0.02f);
    EXPECT_TRUE(inPlayer());
}

TEST_F(Microscope, PanStaysWithinTheRangesAndLaterKeysWin) {
    enter();
    // Read after enter(), whose last step gave the eyepiece the frame in which it notes its
    // position.
    Vector3 start = cam()->startPosition;
    EXPECT_EQ(start, Vector3(1, 2, -3));
    // One row of input and its result. The delta is measured from the start position and not from
    // the row before, because the camera is not put back between rows.
    struct Row {
        std::vector<Key> keys;
        std::vector<const char*> buttons;
        float seconds;
        Vector3 delta;
        const char* why;
    };
    // The camera pans 10 units a second, so 0.1 s moves it by 1. In the third row a second upwards
    // from -1 would reach +9 and is stopped at +2; in the fourth, x goes from -1 to its limit of
    // +2 in the same way.
    for (const Row& r : {Row{{Key::A, Key::D}, {}, 0.1f, {-1, 0, 0}, "A and D together: D wins, towards -x"},
                         Row{{Key::W, Key::S}, {}, 0.1f, {-1, -1, 0}, "W and S together: S wins"},
                         Row{{}, {"W"}, 1.f, {-1, 2, 0}, "the on-screen W; the climb stops at +2"},
                         Row{{Key::A}, {}, 1.f, {2, 2, 0}, "A goes towards +x, stopping at +2"}}) {
        SCOPED_TRACE(r.why);
        for (Key k : r.keys) tw.key(k, true);
        for (auto* b : r.buttons) VirtualInput::setButton(b, true);
        tw.advance(r.seconds, 0.02f);
        EXPECT_TRUE(tw.comp<AudioSource>("Pan sound")->isPlaying()) << "plays while held, even against a limit";
        for (Key k : r.keys) tw.key(k, false);
        // Both kinds of input are released before the next row, which would otherwise mix them
        // with its own.
        for (auto* b : r.buttons) VirtualInput::setButton(b, false);
        tw.step(0.02f);
        EXPECT_FALSE(tw.comp<AudioSource>("Pan sound")->isPlaying());
        Vector3 d = pos() - start;
        // One frame of 0.02 s moves 0.2 units, so the tolerance forgives one frame more or less.
        EXPECT_NEAR(d.x, r.delta.x, 0.21f);
        EXPECT_NEAR(d.y, r.delta.y, 0.21f);
        EXPECT_FLOAT_EQ(d.z, 0);
    }
}

TEST_F(Microscope, ZoomTakesFourSecondsFromSixtyToTwentyAndQWins) {
    enter();
    auto* slider = tw.comp<Slider>("Zoom");
    // The eyepiece has set the range and value from the field of view, in place of the 0.5 in the
    // scene.
    EXPECT_EQ(slider->minValue, 20);
    EXPECT_EQ(slider->maxValue, 60);
    EXPECT_EQ(slider->value, 60);
    // The slider just shows the zoom and cannot be dragged; the keys and buttons change it.
    EXPECT_FALSE(slider->interactable);
    tw.key(Key::E, true);
    tw.advance(2.f, 0.02f);
    // 40 degrees in 4 s is 10 a second: 60 - 2 * 10 = 40. The tolerance covers one frame of 0.2
    // degrees.
    EXPECT_NEAR(fov(), 40, 0.3f);
    EXPECT_TRUE(tw.comp<AudioSource>("Zoom sound")->isPlaying());
    // 4.05 s in total, slightly beyond the end, so the exact 20 below comes from the limit and not
    // from the timing.
    tw.advance(2.05f, 0.02f);
    EXPECT_FLOAT_EQ(fov(), 20);
    tw.advance(1.f, 0.02f);
    EXPECT_FLOAT_EQ(fov(), 20) << "stops at the closest zoom";
    EXPECT_FLOAT_EQ(slider->value, 20);
    VirtualInput::setButton("BtnSmall", true);  // with E still held: zoom out wins
    tw.advance(1.f, 0.02f);
    // One second outwards from 20. If E won, the value would stay at 20, and if the two cancelled
    // out as well.
    EXPECT_NEAR(fov(), 30, 0.3f);
    tw.key(Key::E, false);
    VirtualInput::setButton("BtnSmall", false);
    tw.step(0.02f);
    EXPECT_FALSE(tw.comp<AudioSource>("Zoom sound")->isPlaying());
    // Takes effect within the call, for the camera and the slider alike; no frame is run before
    // the checks.
    cam()->ResetZoom();
    EXPECT_FLOAT_EQ(fov(), 60);
    EXPECT_FLOAT_EQ(slider->value, 60);
}

TEST(MicroscopeCamera, ZoomsWithoutASliderAndSaysWhenThereIsNoCamera) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Eyepiece", "components": [{"type": "Camera"}, {"type": "MicroscopeCamera"}]},
                                        {"name": "Blind", "components": [{"type": "MicroscopeCamera"}]}]})"));
    tw.step(0.02f);
    // The eyepiece without a camera names itself in the log, and the other one goes on working
    // beside it.
    EXPECT_TRUE(tw.log().contains("MicroscopeCamera on Blind: no camera found on this object."));
    tw.key(Key::E, true);
    tw.advance(1.f, 0.02f);
    // One second at 10 degrees a second from the camera's starting 60, with no slider to report
    // to.
    EXPECT_NEAR(tw.get<Camera>("Eyepiece")->fieldOfView, 50, 0.3f);
}

TEST(ObjectLists, ObjectManagerWrapsBothWays) {
    LabWorld tw;
    // The starting visibility is the reverse of what is wanted, so the first frame has to show A
    // and also hide B and C.
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Pages", "components": [{"type": "ObjectManager",
        "objects": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}]}]}, )" +
                         plain({{"A", false}, {"B", true}, {"C", true}}) + "]}"));
    tw.step(0.02f);
    // Joins the names of the visible pages, so a single letter also proves that the other two are
    // hidden.
    auto shownNow = [&] { return std::string(tw.shown("A") ? "A" : "") + (tw.shown("B") ? "B" : "") + (tw.shown("C") ? "C" : ""); };
    EXPECT_EQ(shownNow(), "A");
    auto* m = tw.get<ObjectManager>("Pages");
    // One back from the first page goes to the last, and the next call forward wraps round to A.
    m->ActivateObjectBefore();
    EXPECT_EQ(shownNow(), "C");
    m->ActivateNextObject();
    EXPECT_EQ(shownNow(), "A");
    m->ActivateNextObject();
    EXPECT_EQ(shownNow(), "B");
}

TEST(ObjectLists, EmptyListsSayTheirLineAndChangeNothing) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Pages", "components": [{"type": "ObjectManager"}]},
                                        {"name": "Screen", "components": [{"type": "ComputerObjects"}]}]})"));
    tw.step(0.02f);
    EXPECT_TRUE(tw.log().contains("No objects assigned to the ObjectManager."));
    tw.get<ObjectManager>("Pages")->ActivateNextObject();
    // Once from the start of the component and once from this call: the line is repeated for each
    // attempt.
    EXPECT_EQ(tw.log().count("No objects assigned to the ObjectManager."), 2);
    auto* screen = tw.get<ComputerObjects>("Screen");
    screen->ActivateNextObject();
    EXPECT_TRUE(tw.log().contains("The objects list is empty or null."));
    // Still at -1, the value before a first object is chosen.
    EXPECT_EQ(screen->currentIndex, -1);
}

TEST(ObjectLists, ComputerObjectsStartsAtTheFirstAndWraps) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Screen", "components": [{"type": "ComputerObjects",
        "objects": [{"ref": "A"}, {"ref": "B"}]}]}, )" + plain({{"A", true}, {"B", true}}) + "]}"));
    auto* screen = tw.get<ComputerObjects>("Screen");
    // The index starts at -1, so the first call shows A; it then runs 0, 1 and wraps back to 0. No
    // frame is needed, since the change happens in the call.
    for (auto [shownA, index] : {std::pair{true, 0}, std::pair{false, 1}, std::pair{true, 0}}) {
        screen->ActivateNextObject();
        EXPECT_EQ(screen->currentIndex, index);
        EXPECT_EQ(tw.shown("A"), shownA);
        EXPECT_EQ(tw.shown("B"), !shownA);
    }
}

namespace {
// Records the order in which the counter's reactions ran.
class Order : public Behaviour {
    NL_CLASS(Order, Behaviour)
public:
    // Collects the marks in the order in which they arrive, so one string shows order, repeats and
    // gaps.
    std::string seen;
    void Mark(std::string s) { seen += s; }
};
// Makes Mark callable by name, which is how the reactions in the scene files below reach it, with
// "arg" as its text.
NL_REGISTER(Order) { c.op("Mark", &Order::Mark); }
}  // namespace

TEST(CounterScript, ThreeReactionsOnceEachAndTheSoundTwoSecondsAfterTheFirst) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Counter", "components": [{"type": "CounterScript", "Sound": {"ref": "Beep"},
        "onCountOne": [{"target": {"ref": "log"}, "component": "Order", "op": "Mark", "arg": "1"}],
        "onCounttwo": [{"target": {"ref": "log"}, "component": "Order", "op": "Mark", "arg": "2"}],
        "onCountThree": [{"target": {"ref": "log"}, "component": "Order", "op": "Mark", "arg": "3"}]}]},
      {"name": "Log", "id": "log", "components": [{"type": "Order"}]}, )" +
                         plain({{"Beep", false}}) + "]}"));
    auto* counter = tw.get<CounterScript>("Counter");
    counter->IncrementCount();
    // The wait for the sound begins with the first count; the next advance takes it from 1.9 to
    // 2.1 s.
    tw.advance(1.9f, 0.02f);
    EXPECT_FALSE(tw.shown("Beep"));
    tw.advance(0.2f, 0.02f);
    EXPECT_TRUE(tw.shown("Beep"));
    // Counts to two, three and four. The fourth has no reaction of its own and must not set off an
    // earlier one again, so the marks end at 3.
    for (int i = 0; i < 3; ++i) counter->IncrementCount();
    EXPECT_EQ(tw.get<Order>("Log")->seen, "123");
    EXPECT_TRUE(tw.log().contains("Current Count: 4"));
    EXPECT_EQ(tw.log().count("Count reached 3, triggering another function!"), 1);
}

TEST(CounterScript, AReactionThatCountsAgainIsSeenByTheLaterChecks) {
    LabWorld tw;
    // The second reaction first marks 2 and then calls IncrementCount on the counter that is still
    // busy raising it.
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Counter", "id": "c", "components": [{"type": "CounterScript",
        "onCountOne": [{"target": {"ref": "log"}, "component": "Order", "op": "Mark", "arg": "1"}],
        "onCounttwo": [{"target": {"ref": "log"}, "component": "Order", "op": "Mark", "arg": "2"},
                       {"target": {"ref": "c"}, "component": "CounterScript", "op": "IncrementCount"}],
        "onCountThree": [{"target": {"ref": "log"}, "component": "Order", "op": "Mark", "arg": "3"}]}]},
      {"name": "Log", "id": "log", "components": [{"type": "Order"}]}]})"));
    auto* counter = tw.get<CounterScript>("Counter");
    counter->IncrementCount();
    counter->IncrementCount();  // two, which counts to three inside
    // The inner call takes the count to 3 before the outer one has finished. The 3 must still
    // appear once; "1233" would mean that both calls had raised the third reaction.
    EXPECT_EQ(tw.get<Order>("Log")->seen, "123");
    EXPECT_EQ(counter->count, 3);
}

TEST(Stations, ConveyorButtonLocksWhileTheBeltRunsAndTheSortingLampsReset) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Belt", "components": [{"type": "ConveyerBelt", "ButtonPressed": {"ref": "Pressed"},
           "ButtonReady": {"ref": "Ready"}, "ButtonCollider": {"ref": "Collider"}}]},
        {"name": "Sorting", "components": [{"type": "Animator", "id": "anim"}, {"type": "WrongOrRightManager",
           "CorrectButtonObj": {"ref": "Right lamp"}, "WrongButtonObj": {"ref": "Wrong lamp"}, "animator": {"ref": "anim"}}]}, )" +
                         plain({{"Pressed", false}, {"Ready", true}, {"Collider", true}, {"Right lamp", false},
                                {"Wrong lamp", false}}) +
                         "]}"));
    auto* belt = tw.get<ConveyerBelt>("Belt");
    // The ready button and its collider go together, so the belt cannot be started again until
    // ReadyMoveObjects().
    belt->MoveObjects();
    EXPECT_TRUE(tw.shown("Pressed") && !tw.shown("Ready") && !tw.shown("Collider"));
    belt->ReadyMoveObjects();
    EXPECT_TRUE(!tw.shown("Pressed") && tw.shown("Ready") && tw.shown("Collider"));

    std::string error;
    // A single state without transitions, so nothing uses up the Reset trigger before it is read.
    tw.get<Animator>("Sorting")->controller = AnimatorController::parse(
        R"({"parameters": [{"name": "Reset", "type": "Trigger"}], "layers": [{"name": "B", "entry": "I", "states": [{"name": "I"}]}]})",
        "t", error);
    auto* judge = tw.get<WrongOrRightManager>("Sorting");
    // Each verdict lights its own lamp and puts the other one out, which the two calls in a row
    // show for both directions.
    judge->Organism7Wrong();
    EXPECT_TRUE(!tw.shown("Right lamp") && tw.shown("Wrong lamp"));
    judge->Organism7Correct();
    EXPECT_TRUE(tw.shown("Right lamp") && !tw.shown("Wrong lamp"));
    // Runs both answer buttons through the same checks: either one puts out the wrong-answer lamp
    // and sets Reset.
    for (auto answer : {&WrongOrRightManager::CorrectButton, &WrongOrRightManager::WrongButton}) {
        // Lit again on each pass, as otherwise the second button would find the lamp already dark.
        judge->Organism7Wrong();
        (judge->*answer)();
        EXPECT_FALSE(tw.shown("Wrong lamp"));
        EXPECT_TRUE(tw.get<Animator>("Sorting")->getBool("Reset"));
        // Cleared by hand, so that the second pass cannot succeed on the trigger left by the
        // first.
        tw.get<Animator>("Sorting")->resetTrigger("Reset");
    }
    judge->Organism7Correct();
    judge->WrongButton();
    EXPECT_TRUE(tw.shown("Right lamp")) << "the right-answer lamp is left as it is";
}
