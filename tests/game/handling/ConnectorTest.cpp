// Plugs, sockets and cables: which pairs fit, the snap and its joint, sparks, pulling a
// plug out, the cable's stretch limit, and bad scene data that must not fling the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/handling/Connector.h"
#include "game/handling/PhysicCable.h"
#include "game/handling/PhysicCableCon.h"
#include "game/handling/PlayerInteractions.h"
#include "tests/support/DrawProbe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using CT = Connector::ConType;
using CC = Connector::CableColor;

namespace {

// True when no component is NaN or infinite. The cable tests assert this before they measure a
// distance, so a broken position is reported as such and not as an odd length.
bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The two connectors are bare, with no body or collider, so the answer can depend on gender,
// colour and an existing link alone. Each row is asked from both sides, since CanConnect has to
// give the same answer whichever plug starts it.
TEST(Connector, FitRules) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "A", "components": [{"type": "Connector"}]},
                                         {"name": "B", "components": [{"type": "Connector"}]}]})"));
    auto* a = tw.get<Connector>("A");
    auto* b = tw.get<Connector>("B");
    // One row of the table: gender, colour and the any-colour switch of A, the same three for B,
    // the expected answer, and the text printed when a row fails.
    struct Case {
        CT ta; CC ca; bool anyA;
        CT tb; CC cb; bool anyB;
        bool fits;
        const char* why;
    };
    const Case cases[] = {
        {CT::Male, CC::Red, false, CT::Female, CC::Red, false, true, "opposite genders, same colour"},
        {CT::Female, CC::Red, false, CT::Male, CC::Red, false, true, "either way round"},
        {CT::Male, CC::Red, false, CT::Male, CC::Red, false, false, "same gender"},
        {CT::Female, CC::Blue, false, CT::Female, CC::Blue, true, false, "same gender, even with any colour"},
        {CT::Male, CC::Red, false, CT::Female, CC::Green, false, false, "other colour"},
        {CT::Male, CC::Red, true, CT::Female, CC::Green, false, true, "any colour on this side"},
        {CT::Male, CC::Red, false, CT::Female, CC::Green, true, true, "any colour on the other side"},
    };
    for (const Case& c : cases) {
        // The same pair is set up afresh for every row, and nothing in the loop links them, so the
        // order of the rows does not matter.
        a->ConnectionType = c.ta, a->ConnectionColor = c.ca, a->allowConnectDifrentCollor = c.anyA;
        b->ConnectionType = c.tb, b->ConnectionColor = c.cb, b->allowConnectDifrentCollor = c.anyB;
        EXPECT_EQ(a->CanConnect(b), c.fits) << c.why;
        EXPECT_EQ(b->CanConnect(a), c.fits) << c.why << " (asked from the other side)";
    }
    EXPECT_FALSE(a->CanConnect(a)) << "not with itself";
    EXPECT_FALSE(a->CanConnect(nullptr));
    // Taken sockets fit nothing.
    a->ConnectionType = CT::Male, b->ConnectionType = CT::Female;
    // The link is written on A alone, and B's own stays empty. The last row left Red against Green
    // with B taking any colour, which would fit, so a refusal here comes from the link. B has to
    // look at A's link as well as its own.
    a->ConnectedTo = Ref<Connector>(b);
    EXPECT_FALSE(a->CanConnect(b));
    EXPECT_FALSE(b->CanConnect(a));
}

// Compares exactly, with no tolerance, because the colours are fixed constants. Values 0 to 6 have
// a tint; 7 and -1 lie just outside both ends and must give transparent black.
TEST(Connector, TintColours) {
    struct Case { int value; Color c; };
    const Case cases[] = {{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 1}}, {2, {0, 1, 0, 1}}, {3, {1, 0.92156863f, 0.015686275f, 1}},
                          {4, {0, 0, 1, 1}}, {5, {0, 1, 1, 1}}, {6, {1, 0, 1, 1}}, {7, {0, 0, 0, 0}}, {-1, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        Color got = Connector::MaterialColor(static_cast<CC>(c.value));
        EXPECT_TRUE(got.r == c.c.r && got.g == c.c.g && got.b == c.c.b && got.a == c.c.a) << c.value;
    }
}

// A socket on a wall facing -x (its mouth's right axis points out into the room, +x... turned
// by the yaw) and a short cable whose end plug is carried by a holder.
std::string room(const std::string& socketExtra = "", const std::string& plugColour = "Red",
                 const std::string& socketColour = "Red", const std::string& socketType = "Female", bool socketBody = true) {
    // The body text carries its own trailing comma, so leaving it out still gives a valid
    // component list. In the same way socketExtra must start with a comma, because it is appended
    // after the connector's last field.
    std::string body = socketBody ? R"({"type": "Rigidbody", "isKinematic": true, "useGravity": false},)" : "";
    return R"({"objects": [
      {"name": "Floor", "layer": "Ground", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [20, 0.1, 20]}]},
      {"name": "Wall", "layer": "Wall", "position": [2.1, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 6]}]},
      {"name": "Socket", "id": "socket", "layer": "Interactable", "position": [2.0, 1.2, 0], "rotation": [0, 180, 0], "components": [)" +
           body + R"(
         {"type": "BoxCollider", "size": [0.1, 0.2, 0.2]}, {"type": "Interactable", "ShowPointerOnInterract": false},
         {"type": "Connector", "ConnectionType": ")" + socketType + R"(", "ConnectionColor": ")" + socketColour +
           R"(", "hideInteractableWhenIsConnected": true,
          "connectionPoint": {"ref": "mouth", "component": "Transform"}, "sparksParticle": {"ref": "sparks", "component": "ParticleSystem"},
          "plugSound": {"ref": "click", "component": "AudioSource"}, "sparksSound": {"ref": "zap", "component": "AudioSource"})" +
           socketExtra + R"(}],
       "children": [{"name": "Mouth", "id": "mouth", "position": [0.02, 0, 0]},
                    {"name": "Click", "id": "click", "components": [{"type": "AudioSource", "clip": "sounds/cable_plug.ogg", "playOnAwake": false}]},
                    {"name": "Zap", "id": "zap", "components": [{"type": "AudioSource", "clip": "sounds/cable_sparks.ogg", "playOnAwake": false}]},
                    {"name": "Sparks", "id": "sparks", "components": [{"type": "ParticleSystem", "duration": 0.05, "loop": false,
                     "playOnAwake": false, "startLifetime": 0.05, "emissionRate": 0, "bursts": [{"time": 0, "count": 5}]}]}]},
      {"name": "Holder", "id": "holder", "components": [{"type": "PlayerInteractions", "heldObjectLayer": 16, "holdingForce": 10,
         "handTransform": {"ref": "hand", "component": "Transform"}}], "children": [{"name": "Hand", "id": "hand", "position": [0, 1.2, 0]}]},
      {"name": "Plug", "id": "plug", "layer": "Interactable", "position": [0, 1.2, 0], "components": [
         {"type": "Rigidbody", "mass": 0.25}, {"type": "BoxCollider", "size": [0.16, 0.07, 0.07]},
         {"type": "Connector", "ConnectionType": "Male", "ConnectionColor": ")" + plugColour + R"(",
          "connectionPoint": {"ref": "tip", "component": "Transform"}}, {"type": "PhysicCableCon"}],
       "children": [{"name": "Tip", "id": "tip", "position": [-0.08, 0, 0]}]}
    ]})";
}

// A room with its holder, plug and socket looked up. The pointers belong to objects in tw, so they
// are good as long as this struct lives.
struct Plugging {
    test::TestWorld tw;
    PlayerInteractions* holder = nullptr;
    PhysicCableCon* plug = nullptr;
    Connector *plugC = nullptr, *socket = nullptr;
    // Returns false when the scene does not load or one of the four components is missing, so a
    // test can stop at its ASSERT before it uses a null pointer. The two frames let the scene
    // start up before anything is picked up.
    bool build(const std::string& json) {
        if (!tw.build(json)) return false;
        holder = tw.get<PlayerInteractions>("Holder");
        plug = tw.get<PhysicCableCon>("Plug");
        plugC = tw.get<Connector>("Plug");
        socket = tw.get<Connector>("Socket");
        tw.frames(2, 0.02f);
        return holder && plug && plugC && socket;
    }
    // Carried, then let go while looking at the socket.
    void plugIn() {
        // Five frames of 0.02 s carry the plug for 0.1 s before it is let go. The selection is
        // written by hand in place of aiming, straight before the drop, so no frame runs in
        // between that could change it.
        holder->PickUpObject(plug);
        tw.frames(5, 0.02f);
        holder->selected = Ref<Interactable>(tw.get<Interactable>("Socket"));
        holder->DropObject(plug);
    }
};

TEST(Connector, ADroppedPlugSnapsIntoAFittingSocketAndTheJointHoldsItThere) {
    Plugging p;
    ASSERT_TRUE(p.build(room()));
    p.plugIn();
    // IsConnectedRight asks for more than a link: the colour test further down has a linked pair
    // for which it is false.
    ASSERT_TRUE(p.socket->IsConnectedRight());
    EXPECT_TRUE(p.socket->plugSound->isPlaying()) << "it clicks home";
    EXPECT_FALSE(p.socket->sparksSound->isPlaying());
    EXPECT_EQ(p.plugC->ConnectedTo.get(), p.socket);
    // One joint serves the pair and it lives on the socket's side, so the plug's own joint field
    // stays empty.
    ASSERT_TRUE(p.socket->_fixedJoint) << "the socket holds the joint";
    EXPECT_FALSE(p.plugC->_fixedJoint);
    // This follows from hideInteractableWhenIsConnected in the room's socket: its collider is
    // switched off for as long as the plug is in.
    EXPECT_FALSE(p.tw.find("Socket")->getComponent<Collider>()->enabled()) << "a plugged socket cannot be selected";
    // Contact points meet; the plug points into the wall.
    Vector3 mouth = p.tw.find("Socket/Mouth")->transform().position();
    // The socket stands at x = 2.0, turned by 180 degrees, so the mouth's local +0.02 becomes 1.98
    // in the world. The tip of the plug has to land there within a millimetre.
    EXPECT_LT((p.plugC->ConnectionPosition() - mouth).magnitude(), 1e-3f);
    // Under gravity and a 3 kg pull downwards (a cable hanging off it) it stays put.
    for (int i = 0; i < 150; ++i) {
        // The force is added again before each step, 150 times 0.02 s, so the pull lasts 3 s. 30 N
        // is about 3 kg times 9.81, some twelve times the weight of the 0.25 kg plug.
        p.plug->Body->addForce({0, -30, 0});
        p.tw.step(0.02f);
    }
    // The limit is 1 cm here against 1 mm right after the snap, which leaves the joint a little
    // give under the load.
    EXPECT_LT((p.plugC->ConnectionPosition() - mouth).magnitude(), 0.01f);
    EXPECT_TRUE(p.plug->Body->useGravity) << "let go: its own gravity again";
}

TEST(Connector, APlugThatDoesNotFitLandsInFrontOfTheSocket) {
    Plugging p;
    // Both ends are male and of the same colour, so gender is the reason for the refusal.
    ASSERT_TRUE(p.build(room("", "Red", "Red", "Male")));
    p.plugIn();
    EXPECT_FALSE(p.plugC->IsConnected());
    // 0.2 m out along the socket's right axis: the socket faces -x.
    Vector3 mouth = p.tw.find("Socket/Mouth")->transform().position();
    // With the mouth at x = 1.98, the tip should end at 1.78, at the same height. The plug is laid
    // down in the room and not left overlapping the socket or the wall.
    EXPECT_NEAR((p.plugC->ConnectionPosition() - mouth).x, -0.2f, 1e-3f);
    EXPECT_NEAR((p.plugC->ConnectionPosition() - mouth).y, 0, 1e-3f);
}

TEST(Connector, AWrongColourWhereAllowedSparksUntilPulledOut) {
    Plugging p;
    // The switch sits on the socket alone, which is enough for a Red plug to enter a Green socket.
    // The link is made, but it does not count as a right one.
    ASSERT_TRUE(p.build(room(R"(, "allowConnectDifrentCollor": true)", "Red", "Green")));
    p.plugIn();
    ASSERT_TRUE(p.socket->IsConnected());
    EXPECT_FALSE(p.socket->IsConnectedRight());
    EXPECT_TRUE(p.socket->sparksSound->isPlaying()) << "the sparks crackle";
    auto* sparks = p.tw.get<ParticleSystem>("Socket/Sparks");
    int bursts = 0;
    bool was = false;
    for (float t = 0; t < 3.0f; t += 0.01f) {
        bool now = sparks->isPlaying();
        // Counts the changes from not playing to playing. The particle system runs for several
        // 0.01 s steps per burst, so counting the playing steps would count one burst many times.
        bursts += now && !was;
        was = now;
        p.tw.step(0.01f);
    }
    // Every 0.6 to 0.8 s: at 0, then four or five more within 3 s.
    EXPECT_GE(bursts, 4);
    // At the slowest pace bursts start at 0, 0.8, 1.6 and 2.4 s, which makes 4. At the fastest,
    // every 0.6 s from 0 up to 3.0 s, there are at most 6.
    EXPECT_LE(bursts, 6);
    // Picked up, it comes out and the sparks stop.
    p.holder->PickUpObject(p.plug);
    EXPECT_FALSE(p.socket->IsConnected());
    EXPECT_FALSE(p.socket->incorrectSparksC);
    // Lets a burst that was already under way die out: 0.05 s of duration and 0.05 s of particle
    // life fit well within 0.2 s.
    p.tw.advance(0.2f, 0.01f);
    bursts = 0;
    for (float t = 0; t < 2.0f; t += 0.01f) {
        // Here each playing step is counted, not each start, so a single one fails the test. Two
        // seconds cover more than two of the longest 0.8 s waits.
        bursts += sparks->isPlaying();
        p.tw.step(0.01f);
    }
    EXPECT_EQ(bursts, 0);
}

// The socket asks for a kinematic connection, so the plug's body is switched over while it is in.
// Pulling it out must put back the old value, otherwise the plug would hang in the air and ignore
// forces.
TEST(Connector, PickingUpAPluggedPlugPullsItOutAndRestoresTheKinematicFlag) {
    Plugging p;
    ASSERT_TRUE(p.build(room(R"(, "makeConnectionKinematic": true)")));
    p.plugIn();
    ASSERT_TRUE(p.plugC->IsConnected());
    EXPECT_TRUE(p.plug->Body->isKinematic);
    p.holder->PickUpObject(p.plug);
    EXPECT_FALSE(p.plugC->IsConnected());
    EXPECT_FALSE(p.socket->IsConnected());
    EXPECT_FALSE(p.plug->Body->isKinematic);
    EXPECT_TRUE(p.tw.find("Socket")->getComponent<Collider>()->enabled());
}

TEST(Connector, ASocketWithoutABodyRefusesWithOneLineAndLeavesThePlugAlone) {
    Plugging p;
    // The last argument leaves the Rigidbody out of the socket, while gender and colour still
    // match. The missing body is therefore what stops the connection.
    ASSERT_TRUE(p.build(room("", "Red", "Red", "Female", false)));
    p.holder->PickUpObject(p.plug);
    p.tw.frames(5, 0.02f);
    // Taken after the carry and with no step before the drop, so the comparison below measures
    // what DropObject itself does to the plug. Here it must not move it at all, not even to the
    // place in front of the socket.
    Vector3 before = p.plug->Body->position();
    p.holder->selected = Ref<Interactable>(p.tw.get<Interactable>("Socket"));
    p.holder->DropObject(p.plug);
    EXPECT_FALSE(p.plugC->IsConnected());
    EXPECT_FALSE(p.socket->IsConnected());
    EXPECT_EQ(p.tw.log().count("no Rigidbody to anchor the joint"), 1);
    EXPECT_LT((p.plug->Body->position() - before).magnitude(), 1e-4f);
    // A null partner is answered with a log line, and the test going on past this call shows that
    // it does not crash.
    p.socket->Connect(nullptr);
    EXPECT_TRUE(p.tw.log().contains("Attempt to connect null"));
}

TEST(Connector, APlugLetGoInsideAWallGoesBackToWhereItWasClear) {
    Plugging p;
    ASSERT_TRUE(p.build(room()));
    p.holder->PickUpObject(p.plug);
    p.tw.frames(10, 0.02f);
    // Remembered while the plug hangs at the hand, near x = 0 and so about 2 m from the wall. That
    // is the place the drop has to find again.
    Vector3 clear = p.plug->Body->position();
    // Shoved into the wall (a teleport, a bad frame): let go there.
    p.plug->Body->setPosition({2.1f, 1.0f, 1.5f});
    // The wall fills x from 2.0 to 2.2, so x = 2.1 is its middle. One step runs with the plug in
    // there before it is let go, and that position must not be taken for a clear one.
    p.tw.step(0.02f);
    // With nothing selected, the drop has no socket to try, so what follows is the wall check
    // alone.
    p.holder->selected = {};
    p.holder->DropObject(p.plug);
    EXPECT_TRUE(p.tw.log().contains("plug dropped inside a wall"));
    EXPECT_LT((p.plug->Body->position() - clear).magnitude(), 0.2f);
    p.tw.advance(1.0f, 0.02f);
    // A second of free movement follows the drop. The plug must not be pushed out through the wall
    // afterwards, and x = 2.0 is the wall's face on the room's side.
    EXPECT_LT(p.plug->Body->position().x, 2.0f) << "on the room's side of the wall";
}

// ---------------------------------------------------------------- cables

// A cable of `n` points between two plugs, built by its own authoring operation, each plug
// in a kinematic socket; `extra` goes into the PhysicCable component.
std::string cableScene(int n, float socketGap, const std::string& extra = "") {
    // Writes one kinematic socket at the given x, 1 m up. Both are Blue and female, to match the
    // two male plugs of the cable.
    auto sock = [](const char* name, const char* id, float x) {
        return std::string(R"({"name": ")") + name + R"(", "id": ")" + id + R"(", "position": [)" + std::to_string(x) +
               R"(, 1, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]},
                 {"type": "Connector", "ConnectionType": "Female", "ConnectionColor": "Blue"}]})";
    };
    // The start plug names SocketA as its partner in the scene data, so it goes in by itself
    // during the first frames. The end plug starts free, and CableRig connects it by hand. Point
    // and Conn are the pieces the longer chain is made from.
    return R"({"objects": [
      {"name": "Floor", "layer": "Ground", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [40, 0.1, 40]}]},
      )" + sock("SocketA", "sa", 0) + ",\n" + sock("SocketB", "sb", socketGap) + R"(,
      {"name": "Cable", "rotation": [0, 90, 0], "components": [{"type": "PhysicCable", "numberOfPoints": )" + std::to_string(n) +
           R"(, "space": 0.3, "size": 0.05, "start": {"ref": "a"}, "end": {"ref": "b"}, "connector0": {"ref": "c0"}, "point0": {"ref": "p0"})" +
           extra + R"(}],
       "children": [
         {"name": "Start", "id": "a", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "mass": 0.2}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]},
            {"type": "Connector", "ConnectionType": "Male", "ConnectionColor": "Blue", "ConnectedTo": {"ref": "sa", "component": "Connector"}}]},
         {"name": "End", "id": "b", "position": [1, 1, 0], "components": [{"type": "Rigidbody", "mass": 0.2}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]},
            {"type": "Connector", "ConnectionType": "Male", "ConnectionColor": "Blue"}]},
         {"name": "Point", "id": "p0", "layer": "Carryable", "components": [{"type": "Rigidbody", "mass": 0.05}, {"type": "SphereCollider", "radius": 0.5},
            {"type": "SpringJoint"}]},
         {"name": "Conn", "id": "c0", "components": [{"type": "MeshRenderer", "primitive": "Cube"}]}]}
    ]})";
}

struct CableRig {
    test::TestWorld tw;
    PhysicCable* cable = nullptr;
    Connector *a = nullptr, *b = nullptr, *sb = nullptr;
    // The order matters. UpdatePoints makes the points before the first step, because that step
    // reads the chain; the end plug is connected after it, once the start plug is in. The result
    // is true when both ends are plugged.
    bool build(int n, float gap, const std::string& extra = "") {
        if (!tw.build(cableScene(n, gap, extra))) return false;
        cable = tw.get<PhysicCable>("Cable");
        cable->UpdatePoints();
        tw.step(0.02f);  // first frames: the chain is read and the start plug goes in
        a = tw.get<Connector>("Cable/Start");
        b = tw.get<Connector>("Cable/End");
        sb = tw.get<Connector>("SocketB");
        sb->Connect(b);
        tw.step(0.02f);
        return cable && a && b && a->IsConnected() && b->IsConnected();
    }
};

TEST(PhysicCable, UpdatePointsBuildsTheChainAndAddAndRemoveChangeItByOne) {
    CableRig r;
    ASSERT_TRUE(r.build(3, 1.2f));
    // Point itself is the first of the three, so the added ones are Part_1_Point and Part_2_Point.
    // Five points leave four gaps, and the pieces for them are Conn and Part_1_Conn to
    // Part_3_Conn.
    EXPECT_EQ(r.cable->Points().size(), 5u) << "start, three points, end";
    ASSERT_TRUE(r.tw.find("Cable/Part_2_Point"));
    ASSERT_TRUE(r.tw.find("Cable/Part_3_Conn"));
    // Each new point hangs off the one before it by a spring at the rest distance.
    auto* s2 = r.tw.get<SpringJoint>("Cable/Part_2_Point");
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->connectedBody.get(), r.tw.get<Rigidbody>("Cable/Part_1_Point"));
    EXPECT_FLOAT_EQ(s2->maxDistance, 0.3f);
    EXPECT_FLOAT_EQ(s2->spring, 200);
    // One spring leads back to Part_1_Point and the other on to the end plug. A middle point needs
    // just the first.
    EXPECT_EQ(r.tw.find("Cable/Part_2_Point")->getComponents<SpringJoint>().size(), 2u) << "the last point also holds the end";
    r.cable->AddPoint();
    EXPECT_EQ(r.cable->numberOfPoints, 4);
    EXPECT_TRUE(r.tw.find("Cable/Part_3_Point"));
    r.cable->RemovePoint();
    r.cable->RemovePoint();
    // Three removals take the cable from 4 points to 1. The fourth, after the step, is refused
    // with a log line and leaves the count as it was.
    r.cable->RemovePoint();
    r.tw.step(0.02f);
    EXPECT_EQ(r.cable->numberOfPoints, 1);
    r.cable->RemovePoint();
    EXPECT_TRUE(r.tw.log().contains("Cable can't be shorter then 1"));
    EXPECT_EQ(r.cable->numberOfPoints, 1);
}

TEST(PhysicCable, PiecesStretchBetweenNeighbours) {
    CableRig r;
    ASSERT_TRUE(r.build(3, 1.2f));
    r.tw.advance(0.5f, 0.02f);
    // Written as k + 1 < size because size is unsigned: size - 1 would wrap round to a huge number
    // for an empty chain.
    for (std::size_t k = 0; k + 1 < r.cable->Points().size(); ++k) {
        Vector3 a = r.cable->Points()[k]->position(), b = r.cable->Points()[k + 1]->position();
        Transform* piece = r.cable->connectors[k].get();
        ASSERT_TRUE(piece);
        EXPECT_LT((piece->position() - (a + b) * 0.5f).magnitude(), 1e-4f) << k;
        // The z scale is half the gap, so neighbours 0.3 m apart give a piece scaled to 0.15.
        EXPECT_NEAR(piece->localScale().z, (b - a).magnitude() * 0.5f, 1e-4f) << k;
        EXPECT_GT(Vector3::dot(piece->forward(), (b - a).normalized()), 0.999f) << k;
    }
}

// Over-stretched for less and more than the allowed second.
TEST(PhysicCable, StretchedPastTheLimitPullsBothPlugsOnlyAfterTheAllowedTime) {
    struct Case { float seconds; bool out; };
    for (Case c : {Case{0.9f, false}, Case{1.1f, true}}) {
        // Each case gets its own cable, so the time used up in the first does not count towards
        // the second.
        CableRig r;
        // 3 points of 0.3 m: brake length 2 x 0.9 + 2 = 3.8 m; the sockets 5 m apart.
        ASSERT_TRUE(r.build(3, 1.2f));
        EXPECT_FLOAT_EQ(r.cable->brakeLength, 3.8f);
        Transform& socketB = r.tw.find("SocketB")->transform();
        // Moving the kinematic socket drags the end plug along by its joint. The 5 m gap is beyond
        // the 3.8 m limit, so the timer starts to run down.
        socketB.setPosition({5, 1, 0});
        r.tw.advance(c.seconds, 0.02f);
        EXPECT_EQ(!r.a->IsConnected() && !r.b->IsConnected(), c.out) << c.seconds << " s";
        if (!c.out) {
            // The timer counts down while the cable is over-stretched. After 0.9 s of the allowed
            // second about 0.1 s is left, so less than 0.2 s shows that it was running.
            EXPECT_LT(r.cable->timeToBrake, 0.2f);
            socketB.setPosition({1.2f, 1, 0});
            r.tw.advance(0.5f, 0.02f);
            EXPECT_FLOAT_EQ(r.cable->timeToBrake, r.cable->minBrakeTime) << "back within the limit, the timer starts over";
            EXPECT_TRUE(r.b->IsConnected());
        }
    }
}

TEST(PhysicCable, BadChainsAndSpringsAreReportedAndTheCableStaysStill) {
    // Too few points, or no end: one line, nothing moves, nothing crashes.
    for (auto [field, bad] : {std::pair{"\"numberOfPoints\": 3", "\"numberOfPoints\": 0"}, std::pair{"\"end\": {\"ref\": \"b\"}", "\"end\": null"}}) {
        test::TestWorld tw;
        std::string json = cableScene(3, 1.2f);
        // The swap works on the JSON text, so field has to match what cableScene writes to the
        // letter, spaces included.
        json.replace(json.find(field), std::string(field).size(), bad);
        ASSERT_TRUE(tw.build(json)) << bad;
        tw.advance(0.5f, 0.02f);
        // Half a second is 25 frames, so a count of one also shows that the line is not repeated
        // each frame.
        EXPECT_EQ(tw.log().count("needs a start, an end, point0, connector0 and at least one point"), 1) << bad;
        EXPECT_FALSE(tw.get<PhysicCable>("Cable")->usable());
    }
    auto still = [](CableRig& r, const char* what) {
        // The centre (0.6, 1, 0) is halfway between the sockets at x = 0 and x = 1.2. A failed
        // ASSERT leaves this lambda only, and the calling test goes on.
        for (auto& p : r.cable->Points()) {
            ASSERT_TRUE(finite(p->position())) << what;
            EXPECT_LT((p->position() - Vector3(0.6f, 1, 0)).magnitude(), 3.f) << what << ": nothing flung";
        }
    };
    // Spring constants that would blow up: one line, the cable's default instead.
    for (const char* bad : {R"(, "springForce": -5)", R"(, "springForce": 1e30)"}) {
        CableRig r;
        ASSERT_TRUE(r.build(3, 1.2f, bad)) << bad;
        // The chain has several springs built from the same constant, yet the complaint must come
        // once per cable.
        EXPECT_EQ(r.tw.log().count("would blow the cable apart"), 1) << bad;
        EXPECT_FLOAT_EQ(r.tw.get<SpringJoint>("Cable/Part_1_Point")->spring, 200);
        r.tw.advance(2.0f, 0.02f);
        still(r, bad);
    }
    // A point knocked to a NaN or a wild speed goes back, at most at the cable's top speed.
    CableRig r;
    ASSERT_TRUE(r.build(3, 1.2f));
    auto* body = r.tw.get<Rigidbody>("Cable/Part_1_Point");
    body->setVelocity({std::nanf(""), 0, 0});
    r.tw.advance(0.5f, 0.02f);
    still(r, "NaN velocity");
    // Without a cap, 1000 m/s would carry the point 20 m in one 0.02 s step, far outside the 3 m
    // that still() allows.
    body->setVelocity({1000, 0, 0});
    r.tw.step(0.02f);
    EXPECT_LE(body->velocity().magnitude(), r.cable->maxPointSpeed + 0.01f);
    r.tw.advance(2.0f, 0.02f);
    still(r, "wild speed");
}

}  // namespace

// At 144 frames a second a swinging cable is drawn whole: each piece between where its two
// points are drawn, not where they were simulated.
TEST(PhysicCable, PiecesAreDrawnBetweenTheDrawnPoints) {
    CableRig r;
    ASSERT_TRUE(r.build(3, 1.2f));
    auto& probe = test::DrawProbe::add(r.tw.world());
    const auto& pts = r.cable->Points();
    // Pieces are watched in chain order, so probe.position(k) below is the place where piece k was
    // drawn.
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) probe.watch(*r.cable->connectors[k]);
    r.tw.get<Rigidbody>("Cable/Part_1_Point")->setVelocity({0, 4, 3});  // a flick
    int moving = 0;
    for (int f = 0; f < 30; ++f) {
        r.tw.step(1.f / 144);
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            // Every point here carries a Rigidbody, the two plugs included, so the drawn position
            // can be asked of each one.
            auto drawn = [](Transform& t) { return t.sceneObject().getComponent<Rigidbody>()->drawnPosition(); };
            Vector3 mid = (drawn(*pts[k]) + drawn(*pts[k + 1])) * 0.5f;
            EXPECT_LT(Vector3::distance(probe.position(k), mid), 1e-4f) << "frame " << f << " piece " << k;
            // Counts the cases where the drawn middle is more than 1 mm from the piece's own
            // transform, that is, where drawn and simulated places really differ.
            if (Vector3::distance(mid, r.cable->connectors[k]->position()) > 1e-3f) ++moving;
        }
    }
    // Guards the check above: on a cable at rest both places are the same, and the loop would pass
    // without having tested anything.
    EXPECT_GT(moving, 0) << "the flick moved the cable between steps";
}
