/*
 * Drives the animator with small controllers written as JSON and checks what it does to a live
 * world. Most tests build a Rig, set parameters, step the world by chosen times and then read the
 * state name, the probe fields that curves write, the calls that events record, or the logged
 * messages. Elapsed time carries over from one check to the next within a test, so an added or
 * resized step shifts every later expectation. The parser test needs no world, and the closing
 * tests load controllers from the assets folder instead.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Receives animation events and carries fields for clips to animate.
class AnimProbe : public Behaviour {
    NL_CLASS(AnimProbe, Behaviour)
public:
    float glow = 0;
    int count = 0;
    bool lit = false;
    Color tint = Color(0, 0, 0, 1);
    Vector3 offset{};
    std::vector<std::string> calls;
    // Stamps the call with the world time in hundredths of a second, rounded, so a call at 1.5 s
    // is recorded as "Step@150".
    void Step() { calls.push_back("Step@" + std::to_string(std::lround(Time::time() * 100))); }
    void Say(std::string what) { calls.push_back("Say:" + what); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
};
// The strings registered here are the ones the JSON clips use: a curve names "AnimProbe.glow" and
// an event names "Count". Renaming one breaks the clips that refer to it.
NL_REGISTER(AnimProbe) {
    c.field("glow", &AnimProbe::glow)
        .field("count", &AnimProbe::count)
        .field("lit", &AnimProbe::lit)
        .field("tint", &AnimProbe::tint)
        .field("offset", &AnimProbe::offset)
        .op("Step", &AnimProbe::Step)
        .op("Say", &AnimProbe::Say)
        .op("Count", &AnimProbe::Count);
}

// EXPECT_TRUE is used because gtest's ASSERT macros need a function returning void. A parse
// failure therefore prints the parser's message and still returns the empty pointer to the caller.
std::shared_ptr<AnimatorController> controller(const char* json) {
    std::string error;
    auto c = AnimatorController::parse(json, "test.controller.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// An object "A" with a child "Arm", an AnimProbe on each and an Animator on A.
struct Rig {
    // The pointers below refer to components living in this world, so they are good only as long
    // as the Rig is.
    test::TestWorld tw;
    Animator* anim = nullptr;
    AnimProbe* probe = nullptr;
    AnimProbe* armProbe = nullptr;
    explicit Rig(const char* json) {
        EXPECT_TRUE(tw.build(R"({"name": "A", "components": [{"type": "AnimProbe"}],
                                  "children": [{"name": "Arm", "components": [{"type": "AnimProbe"}]}]})"));
        // The Animator is added in code, not in the scene text, so that each test can hand it its
        // own controller before the first step.
        anim = tw.find("A")->addComponent<Animator>();
        anim->controller = controller(json);
        probe = tw.get<AnimProbe>("A");
        armProbe = tw.get<AnimProbe>("A/Arm");
    }
};

// The machine most tests share. Mode starts at 1, so the Special transition stays shut until a
// test sets 3. Walk to Run needs both the bool and the exit point at half a pass, while Jump
// leaves on time alone. Run and Special have no clip.
const char* kMachine = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Run", "type": "Bool"},
                 {"name": "Speed", "type": "Float", "default": 0}, {"name": "Mode", "type": "Int", "default": 1}],
  "layers": [{"entry": "Idle",
    "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}, {"name": "Walk", "clip": {"length": 1, "loop": true}},
               {"name": "Run"}, {"name": "Jump", "clip": {"length": 0.5}}, {"name": "Special"}],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 0.1}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"param": "Speed", "mode": "Less", "threshold": 0.1}]},
      {"from": "Walk", "to": "Run", "conditions": [{"param": "Run", "mode": "If"}], "hasExitTime": true, "exitTime": 0.5},
      {"from": "Run", "to": "Walk", "conditions": [{"param": "Run", "mode": "IfNot"}]},
      {"from": "Any State", "to": "Jump", "conditions": [{"param": "Go", "mode": "If"}]},
      {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1},
      {"from": "Any State", "to": "Special", "conditions": [{"param": "Mode", "mode": "Equals", "threshold": 3}]}
    ]}]})";

}  // namespace

// Go leads to Jump from any state, so a trigger that stayed set would keep asking for the jump
// again. The time checks show that it does not: 0.3 s into the 0.5 s clip the normalised time is
// about 0.6, and 0.6 s is past the end.
TEST(Animator, TriggerFiresOneTransitionAndIsUsedUp) {
    Rig r(kMachine);
    r.tw.step();
    EXPECT_EQ(r.anim->currentStateName(), "Idle");
    r.anim->setTrigger("Go");
    EXPECT_TRUE(r.anim->getBool("Go"));
    r.tw.step();
    EXPECT_EQ(r.anim->currentStateName(), "Jump");
    EXPECT_FALSE(r.anim->getBool("Go"));  // used up
    r.tw.advance(0.3f);
    EXPECT_EQ(r.anim->currentStateName(), "Jump");  // not restarted: no second jump
    EXPECT_LT(r.anim->normalizedTime(), 0.9f);
    r.tw.advance(0.3f);
    EXPECT_EQ(r.anim->currentStateName(), "Idle");  // exit time 1 of the 0.5 s clip

    // A trigger no transition wants stays set until one does (or until reset).
    r.anim->setFloat("Speed", 1);
    r.anim->setBool("Run", true);
    r.tw.step();
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
    // Set and reset with no step between, so no transition gets to see the trigger. Otherwise the
    // any-state transition would take Walk to Jump.
    r.anim->setTrigger("Go");
    r.anim->resetTrigger("Go");
    r.tw.step();
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
}

TEST(Animator, BoolFloatIntConditionsAndExitTimes) {
    Rig r(kMachine);
    r.tw.step();
    r.anim->setFloat("Speed", 0.05f);
    r.tw.step();
    EXPECT_EQ(r.anim->currentStateName(), "Idle");  // not greater than 0.1
    r.anim->setFloat("Speed", 0.5f);
    r.tw.step(0.1f);
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
    // Run needs the bool and waits for half way through a pass of the looping walk.
    r.anim->setBool("Run", true);
    // Walk has played about 0.4 of its 1 s pass here, short of the exit point at 0.5. The next
    // 0.15 s carries it across.
    r.tw.advance(0.4f, 0.05f);
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
    r.tw.advance(0.15f, 0.05f);
    EXPECT_EQ(r.anim->currentStateName(), "Run");
    // The way back has no exit time, so one step is enough, and Walk begins a new pass from its
    // start. The exit points counted below are measured from here.
    r.anim->setBool("Run", false);
    r.tw.step(0.05f);
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
    // Set after the exit point of this pass: it waits for the next pass's.
    r.tw.advance(0.6f, 0.05f);
    r.anim->setBool("Run", true);
    // Walk is now at about 0.9. The bool is set, but 0.5 went by while it was still false, and an
    // exit point counts only in the step that crosses it.
    r.tw.advance(0.3f, 0.05f);
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
    r.tw.advance(0.7f, 0.05f);  // crosses 1.5
    EXPECT_EQ(r.anim->currentStateName(), "Run");

    r.anim->setInteger("Mode", 2);
    r.tw.step();
    EXPECT_EQ(r.anim->currentStateName(), "Run");
    r.anim->setInteger("Mode", 3);
    r.tw.step();
    EXPECT_EQ(r.anim->currentStateName(), "Special");
    EXPECT_EQ(r.anim->getInteger("Mode"), 3);
    // Mode is still 3, so the condition holds on every step. Entering Special again each time
    // would keep its normalised time near zero, which the check for more than 0.4 rules out.
    r.tw.advance(0.5f);
    EXPECT_EQ(r.anim->currentStateName(), "Special");  // an any-state transition does not re-enter itself
    EXPECT_GT(r.anim->normalizedTime(), 0.4f);
}

// No entry is named, so the layer starts in A, its first state. A 0.02 s step from zero already
// passes the exit time of 0.01, and that must count even though it is the state's first step. B's
// exit time of 0 is taken on the following step, not in the same one.
TEST(Animator, ExitTimeInsideTheFirstFrameOfAStateIsTaken) {
    Rig r(R"({"layers": [{"states": [{"name": "A", "clip": {"length": 1, "loop": true}}, {"name": "B"}, {"name": "C"}],
        "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.01},
                        {"from": "B", "to": "C", "hasExitTime": true, "exitTime": 0}]}]})");
    r.tw.step(0.02f);
    EXPECT_EQ(r.anim->currentStateName(), "B");
    r.tw.step(0.02f);
    EXPECT_EQ(r.anim->currentStateName(), "C");
}

TEST(Animator, PlayJumpsAndUnknownNamesWarnOnce) {
    Rig r(kMachine);
    r.tw.step();
    // The jump takes effect inside the call: the state and the time of 0.25 are read back with no
    // step between.
    r.anim->play("Walk", 0, 0.25f);
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
    EXPECT_TRUE(r.anim->isInState("Walk"));
    EXPECT_NEAR(r.anim->normalizedTime(), 0.25f, 1e-5f);
    // An unknown state leaves the current one playing and only logs a message.
    r.anim->play("Nowhere");
    EXPECT_EQ(r.anim->currentStateName(), "Walk");
    EXPECT_TRUE(r.tw.log().contains("has no state \"Nowhere\""));
    // Three sets of the same missing parameter must leave one line in the log, so code that does
    // this each frame does not flood it.
    for (int i = 0; i < 3; ++i) r.anim->setBool("Missing", true);
    EXPECT_EQ(r.tw.log().count("no parameter \"Missing\""), 1);
    EXPECT_FALSE(r.anim->getBool("Missing"));
}

// Without the flag, switching the object off and on returns the machine to its entry state and the
// parameters to their defaults. Both matter: if Speed kept its 1, the step after waking would lead
// from Idle straight to Walk.
TEST(Animator, KeepStateOnDisable) {
    for (bool keep : {false, true}) {
        Rig r(kMachine);
        r.anim->keepStateOnDisable = keep;
        r.anim->setFloat("Speed", 1);
        r.tw.advance(0.3f);
        ASSERT_EQ(r.anim->currentStateName(), "Walk");
        SceneObject* a = r.tw.find("A");
        a->setActive(false);
        r.tw.advance(1.f);  // a disabled animator does not move
        a->setActive(true);
        r.tw.step();
        EXPECT_EQ(r.anim->currentStateName(), keep ? "Walk" : "Idle") << keep;
        EXPECT_EQ(r.anim->getFloat("Speed"), keep ? 1.f : 0.f) << keep;
    }
}

// The linear curves run over 2 s, so at 0.5 s each is a quarter of the way: x is 4 / 4 = 1, the
// angle 90 / 4 = 22.5, count 8 / 4 = 2 and offset.z 5 + 2 / 4 = 5.5. The constant curve holds 1
// until its key at 1 s and then jumps to 3.
TEST(Animator, ClipsDriveTransformsActiveFlagsAndReflectedFields) {
    Rig r(R"({"layers": [{"states": [{"name": "S", "clip": {"length": 2, "curves": [
        {"path": "Arm", "property": "position.x", "keys": [[0, 0], [2, 4]]},
        {"path": "Arm", "property": "rotation.y", "keys": [[0, 0], [2, 90]]},
        {"path": "", "property": "scale.z", "interpolation": "constant", "keys": [[0, 1], [1, 3]]},
        {"path": "Arm", "property": "AnimProbe.glow", "keys": [[0, 0], [2, 1]]},
        {"path": "Arm", "property": "AnimProbe.count", "keys": [[0, 0], [2, 8]]},
        {"path": "Arm", "property": "AnimProbe.lit", "keys": [[0, 0], [1, 1]]},
        {"path": "Arm", "property": "AnimProbe.tint.g", "keys": [[0, 0], [2, 1]]},
        {"path": "Arm", "property": "AnimProbe.offset.z", "keys": [[0, 5], [2, 7]]},
        {"path": "Arm", "property": "active", "keys": [[0, 1], [1.9, 0]]}]}}]}]})");
    Transform& arm = r.tw.world().find("A")->transform().child(0)->transform();
    // Only x has a curve. The y of 2 is there to show that writing one component does not reset
    // the others.
    arm.setLocalPosition({0, 2, 0});
    r.tw.advance(0.5f, 0.05f);
    EXPECT_NEAR(arm.localPosition().x, 1.f, 1e-3f);
    EXPECT_EQ(arm.localPosition().y, 2.f);  // unanimated components are left alone
    EXPECT_NEAR(arm.localEulerAngles().y, 22.5f, 1e-2f);
    EXPECT_EQ(r.tw.find("A")->transform().localScale().z, 1.f);
    EXPECT_NEAR(r.armProbe->glow, 0.25f, 1e-3f);
    EXPECT_EQ(r.armProbe->count, 2);
    EXPECT_FALSE(r.armProbe->lit);
    EXPECT_NEAR(r.armProbe->tint.g, 0.25f, 1e-3f);
    EXPECT_NEAR(r.armProbe->offset.z, 5.5f, 1e-3f);
    r.tw.advance(1.f, 0.05f);  // 1.5 s
    EXPECT_TRUE(r.armProbe->lit);
    EXPECT_EQ(r.tw.find("A")->transform().localScale().z, 3.f);
    EXPECT_TRUE(arm.sceneObject().activeSelf());
    r.tw.advance(1.f, 0.05f);  // past the end: holds the last values
    EXPECT_FALSE(arm.sceneObject().activeSelf());
    // The arm was switched off by the key at 1.9 s, when x was still 3.8. Reaching 4 shows that
    // the curves go on driving an inactive object.
    EXPECT_NEAR(arm.localPosition().x, 4.f, 1e-3f);
    EXPECT_EQ(r.armProbe->count, 8);
}

// Each of the first four curves fails differently: no such child, no such component, no such
// field, and a colour named without its channel. The fifth is sound and must still be applied, so
// one bad curve does not stop the rest of the clip.
TEST(Animator, MissingTargetsWarnOnceAndSkipTheCurve) {
    Rig r(R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1, "curves": [
        {"path": "Leg", "property": "position.x", "keys": [[0, 1]]},
        {"path": "Arm", "property": "Light.intensity", "keys": [[0, 1]]},
        {"path": "Arm", "property": "AnimProbe.nothing", "keys": [[0, 1]]},
        {"path": "Arm", "property": "AnimProbe.tint", "keys": [[0, 1]]},
        {"path": "Arm", "property": "AnimProbe.glow", "keys": [[0, 3]]}]}}]}]})");
    // Several frames are run so that a message repeated each frame would show up as a count above
    // 1.
    r.tw.frames(5);
    EXPECT_EQ(r.tw.log().count("there is no object \"Leg\""), 1);
    EXPECT_EQ(r.tw.log().count("has no Light"), 1);
    EXPECT_EQ(r.tw.log().count("has no field \"nothing\""), 1);
    EXPECT_EQ(r.tw.log().count("cannot be animated as \"AnimProbe.tint\""), 1);
    EXPECT_EQ(r.armProbe->glow, 3.f);
}

TEST(Animator, EventsFireOncePerPassIncludingLoops) {
    Rig r(R"({"layers": [{"states": [{"name": "Loop", "clip": {"length": 1, "loop": true,
        "events": [{"time": 0, "op": "Count", "arg": 0}, {"time": 0.5, "op": "Say", "arg": "half"},
                   {"time": 0.5, "op": "Nobody"}]}}]}]})");
    r.tw.advance(3.2f, 0.02f);
    // A reference to the probe's own list, so the clear below empties the recorder itself and the
    // later counts start from zero.
    auto& c = r.probe->calls;
    EXPECT_EQ(std::count(c.begin(), c.end(), "Count:0"), 4);  // at 0, 1, 2, 3
    // The half-way event falls at 0.5, 1.5 and 2.5 s. The operation nobody has is due at the same
    // three times but is reported once.
    EXPECT_EQ(std::count(c.begin(), c.end(), "Say:half"), 3);
    EXPECT_EQ(r.tw.log().count("animation event \"Nobody\""), 1);
    // One long step across several passes still calls each event once per pass.
    c.clear();
    // Calls the animator directly with a single 2 s step, from about 3.2 to 5.2. That crosses 3.5
    // and 4.5 for one event and 4 and 5 for the other.
    r.anim->update(2.f);
    EXPECT_EQ(std::count(c.begin(), c.end(), "Say:half"), 2);
    EXPECT_EQ(std::count(c.begin(), c.end(), "Count:0"), 2);
}

TEST(Animator, EventCallsItsOperationAtItsTime) {
    Rig r(R"({"layers": [{"states": [{"name": "Once", "clip": {"length": 2,
        "events": [{"time": 1.5, "op": "Step"}]}}]}]})");
    // Eleven steps of 0.125 s end one step before the event. The step is a power of two, so the
    // sums are exact and the twelfth lands on 1.5 with no rounding. The second advance runs past
    // the end of the clip, where the event must not be called again.
    r.tw.advance(1.375f, 0.125f);
    EXPECT_TRUE(r.probe->calls.empty());
    r.tw.advance(1.f, 0.125f);
    EXPECT_EQ(r.probe->calls, std::vector<std::string>{"Step@150"});
}

// An event placed on the last instant of a clip fires once per pass, however the steps
// land on the end (1/60 s steps reach a 1 s clip's end a rounding error short) and when an
// exit-time transition leaves in that very step.
TEST(Animator, EventAtTheEndOfAClipFiresOncePerPass) {
    struct Case {
        const char* what;
        float length;
        bool loop;
        float fade;     // A -> B at exit time 1 with this cross-fade; < 0: no way out of A
        bool back;      // B (0.5 s) returns to A at its exit time 1
        float frameTime;
        float seconds;
        int passes;     // of A, completed within `seconds`
        const char* endState;
    };
    // In the rows where A and B take turns, A ends at 1 s, B at 1.5, A again at 2.5 and B at 3. At
    // 3.2 s two passes of A are complete and a third is under way, hence 2 and "A".
    const Case cases[] = {
        {"non-looping, stays", 1, false, -1, false, 1.f / 60, 3, 1, "A"},
        {"looping", 1, true, -1, false, 1.f / 60, 3.5f, 3, "A"},
        {"non-looping, leaves at once", 1, false, 0, false, 1.f / 60, 2, 1, "B"},
        {"non-looping, leaves with a fade", 1, false, 0.25f, false, 1.f / 60, 2, 1, "B"},
        {"looping, leaves at once", 1, true, 0, false, 1.f / 60, 2, 1, "B"},
        {"looping, leaves with a fade", 1, true, 0.25f, false, 1.f / 60, 2, 1, "B"},
        {"0.02 s steps, leaves at once", 1, false, 0, false, 0.02f, 2, 1, "B"},
        {"0.7 s clip, leaves at once", 0.7f, false, 0, false, 1.f / 60, 2, 1, "B"},
        {"steps land on the end exactly", 1, false, 0, false, 0.125f, 2, 1, "B"},
        {"A and B take turns", 1, false, 0, true, 1.f / 60, 3.2f, 2, "A"},
        {"looping A and B take turns", 1, true, 0, true, 1.f / 60, 3.2f, 2, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same text serves as the clip's length and the event's time, so both parse to the
        // same number and the event sits exactly on the end.
        std::string length = std::to_string(c.length);
        std::string json = R"({"layers": [{"states": [
            {"name": "A", "clip": {"length": )" + length + R"(, "loop": )" + (c.loop ? "true" : "false") +
                           R"(, "events": [{"time": )" + length + R"(, "op": "Count", "arg": 1}]}},
            {"name": "B", "clip": {"length": 0.5}}], "transitions": [)";
        if (c.fade >= 0)
            json += R"({"from": "A", "to": "B", "hasExitTime": true, "exitTime": 1, "duration": )" +
                    std::to_string(c.fade) + "}";
        // The text starts with a comma, so a row that sets back must also have a fade of 0 or
        // more. Without the first transition the list would open with a comma and fail to parse.
        if (c.back) json += R"(, {"from": "B", "to": "A", "hasExitTime": true, "exitTime": 1})";
        json += "]}]}";
        Rig r(json.c_str());
        r.tw.advance(c.seconds, c.frameTime);
        auto& calls = r.probe->calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Count:1"), c.passes);
        EXPECT_EQ(r.anim->currentStateName(), c.endState);
    }
}

// Both clips hold a constant value, 0 in A and 10 in B, so glow shows the blend weight alone. Half
// a second into the 1 s fade it must read 5.
TEST(Animator, CrossFadeBlendsAndTimeScaleZeroFreezes) {
    Rig r(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"states": [
        {"name": "A", "clip": {"length": 1, "loop": true, "curves": [{"path": "", "property": "AnimProbe.glow", "keys": [[0, 0], [1, 0]]}]}},
        {"name": "B", "clip": {"length": 1, "loop": true, "curves": [{"path": "", "property": "AnimProbe.glow", "keys": [[0, 10], [1, 10]]}]}}],
        "transitions": [{"from": "A", "to": "B", "duration": 1, "conditions": [{"param": "Go", "mode": "If"}]}]}]})");
    r.tw.step(0.1f);
    r.anim->setTrigger("Go");
    r.tw.step(0.1f);
    EXPECT_TRUE(r.anim->isInTransition());
    EXPECT_EQ(r.anim->nextStateName(), "B");
    r.tw.advance(0.5f, 0.1f);
    EXPECT_NEAR(r.probe->glow, 5.f, 1e-3f);
    // With the clock's scale at 0, two seconds of steps must move neither the fade nor the blended
    // value. The 0.6 s after it is restored take the fade from 0.5 past its end at 1.
    r.tw.world().clock().timeScale = 0;
    r.tw.advance(2.f, 0.1f);
    EXPECT_NEAR(r.probe->glow, 5.f, 1e-3f);
    EXPECT_TRUE(r.anim->isInTransition());
    r.tw.world().clock().timeScale = 1;
    r.tw.advance(0.6f, 0.1f);
    EXPECT_FALSE(r.anim->isInTransition());
    EXPECT_EQ(r.anim->currentStateName(), "B");
    EXPECT_EQ(r.probe->glow, 10.f);
}

// Every entry holds one mistake, and the message must contain both the file name passed to parse
// and the text in where. Indices count from 0: the key that goes back in time is the second in its
// list, so it is reported as "keys[1]".
TEST(AnimatorController, BadFilesNameTheField) {
    struct Case {
        const char* json;
        const char* where;
    } cases[] = {
        {R"({"layers": []})", "layers"},
        {R"({"parameters": [{"name": "X", "type": "Vector"}], "layers": [{"states": [{"name": "S"}]}]})", "parameters[0].type"},
        {R"({"layers": [{"entry": "T", "states": [{"name": "S"}]}]})", "layers[0].entry"},
        {R"({"layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "Q", "hasExitTime": true}]}]})",
         "layers[0].transitions[0].to"},
        {R"({"layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]}]})", "could never be taken"},
        {R"({"parameters": [{"name": "B", "type": "Bool"}], "layers": [{"states": [{"name": "S"}],
             "transitions": [{"from": "S", "to": "S", "conditions": [{"param": "B", "mode": "Greater"}]}]}]})",
         "conditions[0].mode"},
        {R"({"layers": [{"states": [{"name": "S", "clip": "animations/none.clip.json"}]}]})", "states[0].clip"},
        {R"({"layers": [{"states": [{"name": "S", "clip": {"curves": [{"property": "rotation", "keys": [[0, 1]]}]}}]}]})",
         "curves[0].property"},
        {R"({"layers": [{"states": [{"name": "S", "clip": {"curves": [{"property": "active", "keys": [[1, 1], [0, 1]]}]}}]}]})",
         "keys[1]"},
        {R"({"layers": [{"states": [{"name": "S", "clip": {"events": [{"time": -1, "op": "X"}]}}]}]})", "events[0].time"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::parse(c.json, "bad.controller.json", error)) << c.json;
        EXPECT_NE(error.find("bad.controller.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

// One trigger works the door both ways. Opening and Closing are also where the door rests once
// their clips have ended, so Closed is seen only before the first use.
TEST(AnimatorAssets, DoorOpensAndClosesOnOneTrigger) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Door", "components": [{"type": "Animator", "controller": "animations/Door.controller.json"}],
                              "children": [{"name": "Hinge"}]})"));
    auto* a = tw.get<Animator>("Door");
    Transform& hinge = *tw.find("Door")->transform().find("Hinge");
    tw.advance(0.5f);
    EXPECT_EQ(a->currentStateName(), "Closed");
    a->setTrigger("Open");
    tw.advance(0.6f);
    EXPECT_EQ(a->currentStateName(), "Opening");
    float mid = hinge.localEulerAngles().y;
    EXPECT_GT(mid, 10.f);
    EXPECT_LT(mid, 85.f);
    a->setTrigger("Open");  // pressed again while opening: closes once fully open
    tw.advance(0.7f);
    EXPECT_EQ(a->currentStateName(), "Closing");
    tw.advance(1.2f);
    EXPECT_NEAR(hinge.localEulerAngles().y, 0.f, 0.01f);
    EXPECT_EQ(a->currentStateName(), "Closing");
    // The door is shut but its state is still Closing, so this shows that it can be opened again
    // from there, up to the full 95 degrees.
    a->setTrigger("Open");
    tw.advance(1.5f);
    EXPECT_EQ(a->currentStateName(), "Opening");
    EXPECT_NEAR(hinge.localEulerAngles().y, 95.f, 0.01f);
}

TEST(AnimatorAssets, FadeGoesBlackAndBack) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Fade", "components": [{"type": "CanvasGroup"},
                              {"type": "Animator", "controller": "animations/Fade.controller.json"}]})"));
    auto* a = tw.get<Animator>("Fade");
    // The component is fetched by its type name and alpha through its field information, so the
    // test needs no header for the type.
    Component* group = tw.find("Fade")->getComponent("CanvasGroup");
    ASSERT_TRUE(group);
    const FieldInfo* alphaField = group->classInfo().findField("alpha");
    ASSERT_TRUE(alphaField);
    // Reads the field afresh at each call, so every check sees the value the latest step wrote.
    auto alpha = [&] { return *static_cast<float*>(alphaField->ptr(group)); };
    tw.advance(0.5f);
    EXPECT_EQ(alpha(), 0.f);
    a->setTrigger("Fade");
    tw.advance(0.5f);  // black by half a second (the microscope swaps its views then)
    EXPECT_GT(alpha(), 0.99f);
    tw.advance(0.5f);  // still black at one second (scene changes happen then)
    EXPECT_GT(alpha(), 0.99f);
    tw.advance(0.6f);
    EXPECT_EQ(a->currentStateName(), "Clear");
    EXPECT_EQ(alpha(), 0.f);
}

// Checks whatever the folder holds, so a newly added controller is covered without a change here.
TEST(AnimatorAssets, EveryShippedControllerLoads) {
    test::TestWorld tw;
    int n = 0;
    for (auto& f : std::filesystem::directory_iterator(assets::resolve("animations"))) {
        std::string name = f.path().filename().string();
        // The suffix is 16 characters long. The length test must come first, because the unsigned
        // subtraction would wrap round for a shorter name.
        if (name.size() < 16 || name.compare(name.size() - 16, 16, ".controller.json") != 0) continue;
        EXPECT_TRUE(assets::load<AnimatorController>("animations/" + name)) << name;
        ++n;
    }
    // Keeps the test from passing when the loop matched few files or none.
    EXPECT_GE(n, 4);
}
