// Hover and click, the gaze ray and press-and-hold, turntables, the grabber and the
// plant-placing station.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/lab/ClickAction.h"
#include "game/lab/Grabber.h"
#include "game/lab/HoverManager.h"
#include "game/lab/HoverObject.h"
#include "game/lab/PlacingManager.h"
#include "game/lab/RotateManager.h"
#include "game/lab/RotateObject.h"
#include "game/lab/RotatingObject.h"
#include "tests/game/lab/LabTestSupport.h"

using namespace engine;
using labtest::LabWorld;
using labtest::plain;

namespace {
// Two hover objects side by side in front of the main camera, each with its four looks.
std::string hoverPair() {
    // plain() uses each name as the id as well, so the refs resolve by name: for A they are "A
    // lit", "A plain", "A pressed" and "A text". Only the plain look starts shown.
    auto one = [](const char* n, float x) {
        std::string s = n;
        return R"({"name": ")" + s + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 5], "components": [{"type": "BoxCollider"}, {"type": "HoverObject", "hoverObject": {"ref": ")" + s +
               R"( lit"}, "NormalObject": {"ref": ")" + s + R"( plain"}, "ClickedObject": {"ref": ")" + s +
               R"( pressed"}, "TextObject": {"ref": ")" + s + R"( text"}}]}, )" +
               plain({{(s + " lit").c_str(), false}, {(s + " plain").c_str(), true}, {(s + " pressed").c_str(), false},
                      {(s + " text").c_str(), false}});
    };
    return R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                           {"name": "Hover", "components": [{"type": "HoverManager"}]}, )" +
           one("A", -1.5f) + ", " + one("B", 1.5f) + "]}";
}

Vector2 screenOf(LabWorld& tw, const char* name) {
    Vector3 p = tw.get<Camera>("Cam")->worldToScreenPoint(tw.any(name)->transform().position());
    return {p.x, p.y};
}
}  // namespace

// The steps share one world and depend on each other: A is clicked, B is refused, the rest runs
// out, B is free. The flag is static, which is how a click on A holds back B.
TEST(HoverObject, AClickRestsEveryHoverObjectForItsCooldown) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(hoverPair()));
    tw.pointerAt(screenOf(tw, "A"));
    tw.frames(2, 0.02f);
    EXPECT_TRUE(tw.shown("A lit"));
    EXPECT_FALSE(tw.shown("A plain"));

    // mouse() moves the pointer before it feeds the button, by default to the middle of the
    // screen, so A's place is passed for both press and release.
    tw.mouse(true, screenOf(tw, "A"));
    tw.step(0.02f);
    // The release is only fed here. No frame runs before the next checks, so they see what the
    // press alone brought about.
    tw.mouse(false, screenOf(tw, "A"));
    EXPECT_TRUE(tw.log().contains("currentlyHoveredObject"));
    EXPECT_TRUE(tw.shown("A pressed"));
    EXPECT_FALSE(tw.shown("A lit") || tw.shown("A plain"));
    EXPECT_FALSE(tw.shown("A text"));
    tw.advance(0.32f, 0.02f);
    EXPECT_TRUE(tw.shown("A text")) << "the text pops up 0.3 s after the click";

    // B neither lights up nor takes a click (E here) while A rests.
    tw.pointerAt(screenOf(tw, "B"));
    tw.frames(2, 0.02f);
    EXPECT_FALSE(tw.shown("B lit"));
    tw.tap(Key::E);
    tw.frames(2, 0.02f);
    EXPECT_TRUE(tw.log().contains("Click on B is on global cooldown."));
    EXPECT_FALSE(tw.shown("B pressed"));

    // Since the frame of the click, 0.32 + 0.04 + 0.04 + 2.7 = 3.1 s have now passed. A longer
    // cool-down in HoverObject would need a longer wait here.
    tw.advance(2.7f, 0.02f);
    EXPECT_FALSE(HoverObject::globalCooldown);
    EXPECT_TRUE(tw.shown("A plain") && !tw.shown("A pressed") && !tw.shown("A text"));
    // The pointer stayed on B through the rest, so it goes to A and back to give B a new entry and
    // A a leave.
    tw.pointerAt(screenOf(tw, "A"));
    tw.frames(2, 0.02f);
    tw.pointerAt(screenOf(tw, "B"));
    tw.frames(2, 0.02f);
    EXPECT_TRUE(tw.shown("B lit")) << "hover works again";
    EXPECT_TRUE(tw.shown("A plain") && !tw.shown("A lit"));
}

TEST(HoverObject, DestroyingTheClickedObjectEndsTheCooldown) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(hoverPair()));
    tw.get<HoverObject>("A")->OnClick();
    ASSERT_TRUE(HoverObject::globalCooldown);
    tw.world().destroy(tw.any("A"));
    // This frame lets the destroy take effect. Only 0.02 s go by, so the rest cannot have ended by
    // simply running out.
    tw.step(0.02f);
    EXPECT_FALSE(HoverObject::globalCooldown) << "nothing else could ever end it";
    // B's click starts a new rest that nothing here waits for. LabWorld's destructor clears the
    // flag, so the next test does not begin inside it.
    tw.get<HoverObject>("B")->OnClick();
    EXPECT_TRUE(tw.shown("B pressed"));
}

TEST(ClickAction, HighlightsUnderThePointerAndClicksOnAPress) {
    LabWorld tw;
    // Button is straight ahead of the camera, under the middle of the screen. Blind has no
    // raycastCamera and is there to bring up the warning. Done is shown by the onClick entry
    // alone, so seeing it proves the event ran.
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Cam", "id": "cam", "components": [{"type": "Camera"}]},
        {"name": "Button", "position": [0, 0, 4], "components": [{"type": "BoxCollider"}, {"type": "ClickAction",
          "raycastCamera": {"ref": "cam"}, "hoverOverObject": {"ref": "Glow"},
          "onClick": [{"target": {"ref": "Done"}, "op": "SetActive", "arg": true}]}]},
        {"name": "Blind", "components": [{"type": "ClickAction"}]}, )" +
                         plain({{"Glow", false}, {"Done", false}}) + "]}"));
    tw.pointerAt({10, 10});
    tw.frames(2, 0.02f);
    EXPECT_FALSE(tw.shown("Glow"));
    EXPECT_TRUE(tw.log().contains("Raycast camera is not assigned!"));
    tw.pointerAt({640, 360});
    tw.step(0.02f);
    EXPECT_TRUE(tw.shown("Glow"));
    EXPECT_FALSE(tw.shown("Done"));
    tw.mouse(true);
    tw.step(0.02f);
    EXPECT_TRUE(tw.shown("Done"));
    EXPECT_TRUE(tw.log().contains("点击时间"));
}

// As the keys do: a slow click runs `onClick` once, and the prompt's use after it is let go.
TEST(ClickAction, APromptsUseUnderTheClickThatUsedItWaitsForTheButton) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Cam", "id": "cam", "components": [{"type": "Camera"}]},
        {"name": "Button", "position": [0, 0, 4], "components": [{"type": "BoxCollider"}, {"type": "ClickAction",
          "raycastCamera": {"ref": "cam"}}]}]})"));
    auto* button = tw.get<ClickAction>("Button");
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    tw.mouse(true);
    tw.step(0.02f);
    EXPECT_EQ(clicks, 1);
    // The mouse button is still down from the click just counted, so this use is swallowed and the
    // count stays 1.
    button->Use();
    EXPECT_EQ(clicks, 1) << "still the same click";
    tw.mouse(false);
    tw.step(0.02f);
    button->Use();
    EXPECT_EQ(clicks, 2);
}

namespace {
// Shared by the probes so that the order of messages between objects shows. It outlives a world,
// so a test that reads it has to clear it first.
std::string gazeLog;
// Hears the gaze messages and notes them as "<object>:<message> ".
class GazeProbe : public Behaviour {
    NL_CLASS(GazeProbe, Behaviour)
public:
    void OnGazeEnter() { gazeLog += sceneObject().name() + ":enter "; }
    void OnGazeExit() { gazeLog += sceneObject().name() + ":exit "; }
};
NL_REGISTER(GazeProbe) { c.op("OnGazeEnter", &GazeProbe::OnGazeEnter).op("OnGazeExit", &GazeProbe::OnGazeExit); }

// Eyes turns on the spot at the origin: yaw 0 faces A, 90 faces B, -90 faces Wall and 180 faces
// nothing. The targets are 4 away, inside the ray's 10, so distance does not decide a result; Wall
// stays silent for its layer. The tests turn the two Log refs into paths before building.
const char* kGaze = R"({"objects": [
  {"name": "Eyes", "components": [{"type": "RaycastHandler", "raycastDistance": 10}]},
  {"name": "A", "layer": "Interactable", "position": [0, 0, 4], "components": [{"type": "BoxCollider"}, {"type": "GazeProbe"},
     {"type": "OnHold", "onInteractHold": [{"target": {"ref": "Log"}, "component": "HoldLog", "op": "Mark", "arg": "hold "}],
      "onInteractRelease": [{"target": {"ref": "Log"}, "component": "HoldLog", "op": "Mark", "arg": "release "}]}]},
  {"name": "B", "layer": "Interactable", "position": [4, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "GazeProbe"}]},
  {"name": "Wall", "position": [-4, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Log", "id": "Log", "components": [{"type": "HoldLog"}]}]})";

class HoldLog : public Behaviour {
    NL_CLASS(HoldLog, Behaviour)
public:
    std::string seen;
    void Mark(std::string s) { seen += s; }
};
NL_REGISTER(HoldLog) { c.op("Mark", &HoldLog::Mark); }

void look(LabWorld& tw, float yaw) {
    tw.any("Eyes")->transform().setEulerAngles({0, yaw, 0});
    tw.step(0.02f);
}
}  // namespace

TEST(RaycastHandler, LeavingOneObjectForAnotherSendsTheExitFirst) {
    LabWorld tw;
    gazeLog.clear();
    std::string scene = kGaze;
    // The searched text is 14 characters long. Each call changes the first ref still left, so two
    // calls cover onInteractHold and then onInteractRelease. If kGaze is reworded and find fails,
    // replace throws std::out_of_range.
    scene.replace(scene.find("{\"ref\": \"Log\"}"), 14, "{\"path\": \"/Log\"}");
    scene.replace(scene.find("{\"ref\": \"Log\"}"), 14, "{\"path\": \"/Log\"}");
    ASSERT_TRUE(tw.build(scene));
    tw.frames(2, 0.02f);
    EXPECT_EQ(gazeLog, "A:enter ");
    look(tw, 90);
    EXPECT_EQ(gazeLog, "A:enter A:exit B:enter ");
    look(tw, -90);
    EXPECT_EQ(gazeLog, "A:enter A:exit B:enter B:exit ") << "the wall is not on the interactable layer";
    // Nothing was gazed at before this turn, so no further exit is sent.
    look(tw, 180);
    EXPECT_EQ(gazeLog, "A:enter A:exit B:enter B:exit ");
}

TEST(OnHold, HoldingWhileGazedAndLookingAwayEndsTheHold) {
    LabWorld tw;
    std::string scene = kGaze;
    scene.replace(scene.find("{\"ref\": \"Log\"}"), 14, "{\"path\": \"/Log\"}");
    scene.replace(scene.find("{\"ref\": \"Log\"}"), 14, "{\"path\": \"/Log\"}");
    ASSERT_TRUE(tw.build(scene));
    auto& seen = tw.get<HoldLog>("Log")->seen;
    tw.frames(2, 0.02f);
    tw.key(Key::E, true);
    tw.step(0.02f);
    EXPECT_EQ(seen, "hold ");
    // E is still down, so the turn to B alone has to bring the release, once.
    look(tw, 90);
    EXPECT_EQ(seen, "hold release ") << "looking away while holding ends the hold";
    tw.key(Key::E, false);
    tw.step(0.02f);
    EXPECT_EQ(seen, "hold release ") << "releasing afterwards does nothing";

    // Holding first and then looking at it starts the hold; the pointer works like E.
    tw.mouse(true);
    // The eyes are still on B, which has no OnHold, so the press adds nothing yet; the hold comes
    // with the turn back to A.
    tw.step(0.02f);
    look(tw, 0);
    EXPECT_EQ(seen, "hold release hold ");
    tw.mouse(false);
    tw.step(0.02f);
    EXPECT_EQ(seen, "hold release hold release ");
}

TEST(Turntables, DisabledObjectsStayStillUntilEnabledAgain) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Station", "components": [{"type": "RotateManager",
        "rotatingObjects": [{"ref": "T1"}, {"ref": "T2"}], "rotateSound": {"ref": "Motor"}}]},
      {"name": "Motor", "id": "Motor", "components": [{"type": "AudioSource", "clip": "sounds/hum.ogg", "playOnAwake": false}]},
      {"name": "T1", "id": "T1", "components": [{"type": "RotatingObject"}]},
      {"name": "T2", "id": "T2", "components": [{"type": "RotatingObject", "rotationSpeed": 50}]}]})"));
    tw.step(0.02f);
    auto* t1 = tw.get<RotatingObject>("T1");
    auto* station = tw.get<RotateManager>("Station");
    auto* motor = tw.get<AudioSource>("Motor");
    EXPECT_TRUE(motor->loop);
    auto yaw = [&](const char* n) { return tw.any(n)->transform().eulerAngles().y; };

    station->StartAllRotations();
    EXPECT_TRUE(motor->isPlaying());
    // T1 sets no speed and is expected to run at 100 degrees per second: 100 * 0.5 = 50, and T2
    // gives 50 * 0.5 = 25. The tolerance of 1.5 is below the 2 degrees T1 turns in one frame.
    tw.advance(0.5f, 0.02f);
    EXPECT_NEAR(yaw("T1"), 50, 1.5f);
    EXPECT_NEAR(yaw("T2"), 25, 1.5f);
    t1->DisableRotation();
    station->StopAllRotations();
    EXPECT_FALSE(motor->isPlaying());
    station->StartAllRotations();
    // T2 goes on from 25 to 50, while T1 keeps the 50 it had reached when it was disabled.
    tw.advance(0.5f, 0.02f);
    EXPECT_NEAR(yaw("T1"), 50, 1.5f) << "disabled: not started again";
    EXPECT_NEAR(yaw("T2"), 50, 1.5f);
    t1->EnableRotation();
    t1->StartRotation(nullptr);
    tw.advance(0.5f, 0.02f);
    EXPECT_NEAR(yaw("T1"), 100, 1.5f);
    t1->StopRotation(nullptr);
    t1->ResetRotation();
    EXPECT_NEAR(yaw("T1"), 0, 0.01f);
}

TEST(RotateObject, DAndATogetherTurnOnlyByPlusThirty) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Specimen", "rotation": [0, 10, 0], "components": [{"type": "RotateObject"}]})"));
    tw.step(0.02f);
    auto yaw = [&] { return tw.any("Specimen")->transform().eulerAngles().y; };
    tw.key(Key::D, true);
    tw.key(Key::A, true);
    // D wins and A is ignored: 10 + 30 = 40. If both counted, they would cancel out and leave 10.
    tw.step(0.02f);
    EXPECT_NEAR(yaw(), 40, 0.01f);
    tw.step(0.02f);
    EXPECT_NEAR(yaw(), 40, 0.01f) << "a held key turns once";
    tw.key(Key::D, false);
    tw.key(Key::A, false);
    tw.tap(Key::LeftArrow);
    tw.frames(2, 0.02f);
    EXPECT_NEAR(yaw(), 10, 0.01f);
}

TEST(Grabber, CarriesTheGlassAndPutsItBackWhereItWas) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Arm", "position": [0, 2, 0], "components": [{"type": "Grabber", "Glass": {"ref": "Glass"},
           "grabPlantObjects": [{"ref": "Plant"}], "GreenButton": {"ref": "Green"}, "PressedButton": {"ref": "Pressed"},
           "GrabButton": {"ref": "GrabBtn"}, "ReleaseButton": {"ref": "ReleaseBtn"}, "ScannerButton": {"ref": "ScanBtn"}}]},
        {"name": "Turntable", "id": "table", "position": [1, 1, 0], "children": [{"name": "Glass", "id": "Glass", "position": [0, 0.5, 0]}]},
        )" + plain({{"Plant", false}, {"Green", true}, {"Pressed", false}, {"GrabBtn", false}, {"ReleaseBtn", false},
                    {"ScanBtn", false}}) +
                         "]}"));
    tw.step(0.02f);
    auto* g = tw.get<Grabber>("Arm");
    Transform& glass = tw.any("Glass")->transform();
    // The arm has noted the glass's parent by the end of the first frame, before taking it, and
    // UnparentGlass returns it there.
    EXPECT_EQ(g->originalParent.get(), &tw.any("Turntable")->transform());

    g->MakeGlassChild();
    EXPECT_EQ(glass.parent(), &tw.any("Arm")->transform());
    EXPECT_EQ(glass.position(), Vector3(1, 1.5f, 0)) << "keeps its place in the world";
    // Under the arm at (0, 2, 0) the glass at (1, 1.5, 0) has the offset (1, -0.5, 0), so an arm
    // at y = 3 puts it at y = 2.5.
    tw.any("Arm")->transform().setPosition({0, 3, 0});
    EXPECT_EQ(glass.position(), Vector3(1, 2.5f, 0)) << "follows the arm";
    g->UnparentGlass();
    EXPECT_EQ(glass.parent(), &tw.any("Turntable")->transform());
    EXPECT_TRUE(tw.shown("Plant"));

    g->ButtonPressed();
    EXPECT_TRUE(tw.shown("Pressed") && !tw.shown("Green"));
    g->ReadyGrab();
    EXPECT_TRUE(tw.shown("GrabBtn") && tw.shown("Green") && !tw.shown("Pressed"));
    g->ButtonPressed();
    g->ReadyRelease();
    EXPECT_TRUE(tw.shown("ReleaseBtn") && tw.shown("Green") && !tw.shown("Pressed"));
    g->ScannerButtonActivate();
    EXPECT_TRUE(tw.shown("ScanBtn"));
    g->ScannerButtonDeactivate();
    EXPECT_FALSE(tw.shown("ScanBtn"));
}

TEST(Grabber, WithoutGlassItWarnsAndStillFreesThePlants) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Arm", "components": [{"type": "Grabber", "grabPlantObjects": [{"ref": "Plant"}]}]}, )" +
                         plain({{"Plant", false}}) + "]}"));
    tw.step(0.02f);
    EXPECT_EQ(tw.log().count("Glass object is not assigned."), 1);
    tw.get<Grabber>("Arm")->MakeGlassChild();
    tw.get<Grabber>("Arm")->UnparentGlass();
    // The count adds up over the whole test: one warning from the start and two more from these
    // two calls.
    EXPECT_EQ(tw.log().count("Glass object is not assigned."), 3);
    EXPECT_TRUE(tw.shown("Plant"));
}

TEST(PlacingManager, MovesTheContainerBetweenItsThreePlaces) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Station", "components": [{"type": "PlacingManager",
        "Take1": {"ref": "Take1"}, "Place1": {"ref": "Place1"}, "PlaceBack1": {"ref": "PlaceBack1"}, "GrabPlant1": {"ref": "GrabPlant1"},
        "PlantContainerOnConveyor": {"ref": "Conveyor"}, "PlantContainerOnRotater": {"ref": "Rotater"},
        "PlantContainerInHand": {"ref": "Hand"}, "NextButtons": {"ref": "Next"}}]}, )" +
                         plain({{"Take1", true}, {"Place1", false}, {"PlaceBack1", false}, {"GrabPlant1", false},
                                {"Conveyor", true}, {"Rotater", false}, {"Hand", false}, {"Next", true}}) +
                         "]}"));
    // No frame is run in this test, so each operation has to show and hide its objects before it
    // returns.
    auto* p = tw.get<PlacingManager>("Station");
    // This order sets the digits of state() and has to match the column letters and expected
    // strings below. A name missing from the scene would read as 0, like a hidden object.
    const char* names[] = {"Take1", "Place1", "PlaceBack1", "GrabPlant1", "Conveyor", "Rotater", "Hand", "Next"};
    auto state = [&] {
        std::string s;
        for (auto* n : names) s += tw.shown(n) ? '1' : '0';
        return s;
    };
    // Each row acts on the state the row before it left, so their order matters. The last ends at
    // 10001001, the state the scene starts in, which closes the cycle.
    struct Row {
        void (PlacingManager::*op)();
        const char* after;
        const char* why;
    };
    //                                              T P B G C R H N
    for (Row r : {Row{&PlacingManager::Take, "01100010", "taken from the conveyor"},
                  Row{&PlacingManager::Place, "00010100", "placed on the turntable"},
                  Row{&PlacingManager::Grab, "01100010", "grabbed from the turntable"},
                  Row{&PlacingManager::PlaceBack, "10001001", "back on the conveyor"}}) {
        (p->*r.op)();
        EXPECT_EQ(state(), r.after) << r.why;
    }
    // Place leaves the conveyor's place and the next buttons alone; PlaceBack the turntable's.
    p->Place();
    // Without a Take first, Conveyor and Next are still on. Place only turns Take1 off and
    // GrabPlant1 and Rotater on, so 10001001 becomes 00011101.
    EXPECT_EQ(state(), "00011101");
    p->PlaceBack();
    // Grab is what hides Rotater, and it was skipped, so that 1 is left over while the rest is
    // back at the start.
    EXPECT_EQ(state(), "10001101");
}
