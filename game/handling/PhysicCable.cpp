/*
 * Builds, simulates and draws a cable as a chain of spring-joined bodies. UpdatePoints, AddPoint
 * and RemovePoint edit the chain's objects, which are found again by index through their names.
 * onFirstFrame reads them once into ordered lists, and the per-step and per-frame methods do
 * nothing until that has succeeded. From then on onPhysicsStep keeps the bodies within bounds,
 * onFrame stretches the pieces and measures the tension, and onAfterFrame corrects the drawn poses
 * of the pieces.
 */
#include "game/handling/PhysicCable.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Template.h"
#include "game/handling/Connector.h"

using namespace engine;

NL_REGISTER(PhysicCable) {
    using P = PhysicCable;
    c.field("numberOfPoints", &P::numberOfPoints)
        .field("space", &P::space)
        .field("size", &P::size)
        .field("springForce", &P::springForce)
        .field("brakeLengthMultiplier", &P::brakeLengthMultiplier)
        .field("minBrakeTime", &P::minBrakeTime)
        .field("brakeLength", &P::brakeLength)
        .field("timeToBrake", &P::timeToBrake)
        .field("maxPointSpeed", &P::maxPointSpeed)
        .field("start", &P::start)
        .field("end", &P::end)
        .field("connector0", &P::connector0)
        .field("point0", &P::point0)
        .op("UpdatePoints", &P::UpdatePoints)
        .op("AddPoint", &P::AddPoint)
        .op("RemovePoint", &P::RemovePoint);
}

namespace {
bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Stiffer than this the chain is a rod; the solver copes, but the numbers stop meaning much.
constexpr float kMaxSpring = 1e6f;

// Each drawn piece with the two points it spans.
template <class F>
void eachPiece(const std::vector<Ref<Transform>>& connectors, const std::vector<Ref<Transform>>& points, F f) {
    // With no points, size() - 1 would wrap round to a huge unsigned number.
    if (points.empty()) return;
    std::size_t pieces = std::min(connectors.size(), points.size() - 1);
    for (std::size_t k = 0; k < pieces; ++k)
        if (connectors[k] && points[k] && points[k + 1]) f(*connectors[k], *points[k], *points[k + 1]);
}
}  // namespace

std::string PhysicCable::PointName(int index) { return std::string(cloneText) + "_" + std::to_string(index) + "_Point"; }
std::string PhysicCable::ConnectorName(int index) { return std::string(cloneText) + "_" + std::to_string(index) + "_Conn"; }

// A child already marked for destruction is passed over, so after a rebuild the new part is found
// and not the old one with the same name.
SceneObject* PhysicCable::childNamed(const std::string& name) const {
    for (Transform* c : transform().children())
        if (c->sceneObject().name() == name && !c->sceneObject().destroyRequested()) return &c->sceneObject();
    return nullptr;
}

// Index 0 is point0 itself, whatever it is called; higher indices go by name, so 2 looks for the
// child Part_2_Point. Null when there is none.
SceneObject* PhysicCable::GetPoint(int index) const { return index == 0 ? point0.get() : childNamed(PointName(index)); }
SceneObject* PhysicCable::GetConnector(int index) const {
    return index == 0 ? connector0.get() : childNamed(ConnectorName(index));
}

void PhysicCable::checkSettings() {
    const std::string who = "PhysicCable " + sceneObject().path() + ": ";
    // NaN fails both comparisons, so the finite test is what catches it. Zero is allowed: the
    // joints then simply do not pull.
    if (!std::isfinite(springForce) || springForce < 0 || springForce > kMaxSpring) {
        log::warning(who + "springForce " + std::to_string(springForce) + " would blow the cable apart; using 200");
        springForce = 200;
    }
    if (!std::isfinite(space) || space <= 0) {
        log::warning(who + "space must be above 0, not " + std::to_string(space) + "; using 0.3");
        space = 0.3f;
    }
    // The joints in the scene data are checked the same way: one bad spring flings the chain.
    bool badJoint = false;
    // The list is empty until onFirstFrame has filled it; before that only the cable's own two
    // settings are checked.
    for (auto& p : points) {
        if (!p) continue;
        for (SpringJoint* s : p->sceneObject().getComponents<SpringJoint>()) {
            bool bad = !std::isfinite(s->spring) || s->spring < 0 || s->spring > kMaxSpring || !std::isfinite(s->damper) ||
                       s->damper < 0 || !std::isfinite(s->minDistance) || !std::isfinite(s->maxDistance);
            if (!bad) continue;
            badJoint = true;
            // springForce and space were corrected above, so a bad joint is reset to values known
            // to be in range.
            s->spring = springForce;
            s->damper = 0.2f;
            s->minDistance = s->maxDistance = space;
        }
    }
    if (badJoint) log::warning(who + "a spring joint had a setting that would blow the cable apart; reset to the cable's own");
}

void PhysicCable::onFirstFrame() {
    const std::string who = "PhysicCable " + sceneObject().path() + ": ";
    startConnector = Ref<Connector>(start ? start->getComponent<Connector>() : nullptr);
    endConnector = Ref<Connector>(end ? end->getComponent<Connector>() : nullptr);
    // Replaces any value from the scene. With the default settings this is 2 * (0.3 * 3) + 2 = 3.8
    // m, while the four spans at rest measure 1.2 m.
    brakeLength = brakeLengthMultiplier * (space * numberOfPoints) + 2;
    points.clear();
    connectors.clear();
    if (!start || !end || !point0 || !connector0 || numberOfPoints < 1) {
        log::error(who + "needs a start, an end, point0, connector0 and at least one point; the cable is left as it lies");
        return;
    }
    // Both lists run from start to end, so that piece k lies between points k and k + 1. With
    // three points that makes five entries here (start, point0, Part_1_Point, Part_2_Point, end)
    // and four pieces (connector0 and Part_1_Conn to Part_3_Conn).
    points.emplace_back(&start->transform());
    points.emplace_back(&point0->transform());
    connectors.emplace_back(&connector0->transform());
    for (int i = 1; i < numberOfPoints; ++i) {
        if (SceneObject* c = GetConnector(i)) connectors.emplace_back(&c->transform());
        else log::warning("Dont found connector number " + std::to_string(i));
        if (SceneObject* p = GetPoint(i)) points.emplace_back(&p->transform());
        else log::warning("Dont found point number " + std::to_string(i));
    }
    if (SceneObject* c = GetConnector(numberOfPoints)) connectors.emplace_back(&c->transform());
    else log::warning("Dont found connector number " + std::to_string(numberOfPoints));
    points.emplace_back(&end->transform());
    checkSettings();
    lastGood_.clear();
    bodies_.clear();
    for (auto& p : points) {
        lastGood_.push_back(p->position());
        // A point without a body still gets an entry, a null one, because bodies_, lastGood_ and
        // points share one index.
        bodies_.emplace_back(p->sceneObject().getComponent<Rigidbody>());
    }
    usable_ = true;
}

void PhysicCable::onPhysicsStep() {
    if (!usable_) return;
    // Keeps every point finite and within a sane speed; a point that went bad goes back
    // to where it last was, at rest.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i].get();
        // A kinematic body is not driven by the springs, so it is neither reset nor slowed.
        if (!b || b->isKinematic) continue;
        Vector3 p = b->position(), v = b->velocity();
        // One body that is not finite would spread through its springs to its neighbours, so it is
        // reset before anything else reads it.
        if (!finite(p) || !finite(v)) {
            b->setPosition(lastGood_[i]);
            b->setVelocity({});
            b->setAngularVelocity({});
            continue;
        }
        // Reached only with finite values, so lastGood_ can always be restored.
        lastGood_[i] = p;
        // Scales the whole vector and so keeps the direction: at 50 m/s with a limit of 25 the
        // factor is 0.5.
        if (float s = v.magnitude(); s > maxPointSpeed) b->setVelocity(v * (maxPointSpeed / s));
    }
}

// Changes only the pose used for drawing. The transforms keep what onFrame gave them, and so does
// the scale, which is not passed on here.
void PhysicCable::onAfterFrame() {
    if (!usable_ || !physics::smoothMotion()) return;
    RenderScene* rs = RenderScene::find(world());
    if (!rs) return;
    auto drawnAt = [](Transform& t) {
        Rigidbody* b = t.sceneObject().getComponent<Rigidbody>();
        return b ? b->drawnPosition() : t.position();
    };
    eachPiece(connectors, points, [&](Transform& piece, Transform& ta, Transform& tb) {
        Vector3 a = drawnAt(ta), b = drawnAt(tb);
        // Nothing to do when both ends are drawn where their transforms are, since onFrame's pose
        // already fits. Ends closer than 0.00001 m give no direction to turn the piece to.
        if ((a == ta.position() && b == tb.position()) || (b - a).sqrMagnitude() < 1e-10f) return;
        rs->setDrawPose(piece, (a + b) * 0.5f, CountRoationOfCon(a, b));
    });
}

void PhysicCable::onFrame() {
    if (!usable_) return;
    // Tension counts only while at least one plug sits in a socket; a loose cable just follows its
    // ends.
    bool measuring = (startConnector && startConnector->IsConnected()) || (endConnector && endConnector->IsConnected());
    float length = 0;
    eachPiece(connectors, points, [&](Transform& piece, Transform& ta, Transform& tb) {
        Vector3 a = ta.position(), b = tb.position();
        // 1.
        piece.setPosition((a + b) * 0.5f);
        // 2.
        Vector3 d = b - a;
        // Two points in the same place have no direction between them, so the piece is shrunk to
        // nothing instead of being turned.
        if (d.sqrMagnitude() < 1e-10f) {
            piece.setLocalScale({});
        } else {
            piece.setRotation(CountRoationOfCon(a, b));
            // z is the axis the rotation lays along the span, and it takes half the distance:
            // points 0.3 m apart give 0.15. CountSizeOfCon uses the same rule.
            piece.setLocalScale({size, size, d.magnitude() * 0.5f});
        }
        // 3.
        if (measuring) length += d.magnitude();
    });
    if (!measuring) return;
    // The sum of all spans is compared, not the straight distance between the plugs, so a cable
    // bent round a corner also counts as stretched.
    if (length > brakeLength) {
        timeToBrake -= Time::deltaTime();
        // Waits until the time has run below zero. A single frame back within brakeLength refills
        // it, so only an unbroken stretch of about minBrakeTime seconds pulls the plugs out.
        if (timeToBrake >= 0) return;
        if (startConnector) startConnector->Disconnect(nullptr);
        if (endConnector) endConnector->Disconnect(nullptr);
        timeToBrake = minBrakeTime;
    } else {
        timeToBrake = minBrakeTime;
    }
}

// Gives every joint of the chain the same settings. Equal minimum and maximum distances make the
// spring act both when the bodies are too close and when they are too far apart, and the zero
// anchors measure from the origin of each body.
void PhysicCable::SetSpirng(SpringJoint& s, Rigidbody* connectedBody) {
    s.connectedBody = Ref<Rigidbody>(connectedBody);
    s.spring = springForce;
    s.damper = 0.2f;
    // Turned off so that the connectedAnchor set on the next line stands.
    s.autoConfigureConnectedAnchor = false;
    s.anchor = s.connectedAnchor = {};
    s.minDistance = s.maxDistance = space;
}

Vector3 PhysicCable::CountConPos(Vector3 a, Vector3 b) { return (a + b) * 0.5f; }
Vector3 PhysicCable::CountSizeOfCon(Vector3 a, Vector3 b) const { return {size, size, (b - a).magnitude() * 0.5f}; }
// With right as the up hint, a piece hanging straight down still has a defined roll; the usual up
// vector would be parallel to it.
Quaternion PhysicCable::CountRoationOfCon(Vector3 a, Vector3 b) { return Quaternion::lookRotation(b - a, Vector3::right()); }

// The copy becomes a child of the cable and gets its indexed name, and GetPoint needs both to find
// it later.
SceneObject* PhysicCable::CreateNewPoint(int index) {
    if (!point0) return nullptr;
    SceneObject* o = instantiate(*point0, &transform());
    o->setName(PointName(index));
    return o;
}

SceneObject* PhysicCable::CreateNewCon(int index) {
    if (!connector0) return nullptr;
    SceneObject* o = instantiate(*connector0, &transform());
    o->setName(ConnectorName(index));
    return o;
}

namespace {
Rigidbody* bodyOf(SceneObject* o) { return o ? o->getComponent<Rigidbody>() : nullptr; }
// A copy of point0 brings point0's joints along; the chain sets its own.
void dropJoints(SceneObject& o) {
    for (SpringJoint* s : o.getComponents<SpringJoint>()) {
        // Switched off at once, so the joint no longer pulls even if the destruction takes effect
        // later.
        s->setEnabled(false);
        o.world().destroy(*s);
    }
}
SpringJoint& newSpring(SceneObject& o) { return *o.addComponent<SpringJoint>(); }
}  // namespace

// Lays the cable out afresh in a straight line from start along the cable's forward axis, moving
// end to the far side. The two templates stay and serve as index 0; the other parts are made anew.
void PhysicCable::UpdatePoints() {
    if (!start || !end || !point0 || !connector0) {
        log::warning("Can't update because one of objects to set is null!");
        return;
    }
    checkSettings();
    // 1.
    for (Transform* c : std::vector<Transform*>(transform().children())) {
        SceneObject& o = c->sceneObject();
        if (&o == point0.get() || &o == connector0.get()) continue;
        // Tests for a prefix: any child whose name begins with Part is removed, not just those
        // with an index.
        if (o.name().rfind(cloneText, 0) == 0) world().destroy(o);
    }
    // 2.
    Vector3 last = start->transform().position();
    Rigidbody* prev = bodyOf(start.get());
    Vector3 fwd = transform().forward();
    SceneObject* lastPoint = nullptr;
    // 3.
    for (int i = 0; i < numberOfPoints; ++i) {
        // Index 0 comes first because the later parts are copies of it. With a space of 0.3 the
        // points lie 0.3, 0.6 and 0.9 m from start, and end follows at 1.2 m.
        SceneObject* con = i == 0 ? connector0.get() : CreateNewCon(i);
        SceneObject* pt = i == 0 ? point0.get() : CreateNewPoint(i);
        if (!con || !pt) return;
        Vector3 next = last + fwd * space;
        pt->transform().setPositionAndRotation(next, transform().rotation());
        pt->transform().setLocalScale({size, size, size});
        // By now point0 has its spring to start, and each copy brings one along that would tie it
        // to start as well.
        if (i > 0) dropJoints(*pt);
        // point0 is not a fresh copy, so the spring it already has is set again rather than joined
        // by a second one.
        SpringJoint* sj = i == 0 ? pt->getComponent<SpringJoint>() : nullptr;
        SetSpirng(sj ? *sj : newSpring(*pt), prev);
        // Each spring sits on the later point and reaches back to the body before it, so the body
        // is handed on to the next round.
        prev = bodyOf(pt);
        con->transform().setPositionAndRotation(CountConPos(last, next), CountRoationOfCon(last, next));
        con->transform().setLocalScale(CountSizeOfCon(last, next));
        last = next;
        lastPoint = pt;
    }
    // 4.
    Vector3 endPos = last + fwd * space;
    end->transform().setPosition(endPos);
    if (Rigidbody* b = bodyOf(end.get())) b->setPosition(endPos);
    // The last point carries a second spring, reaching forward to end.
    if (lastPoint) SetSpirng(newSpring(*lastPoint), bodyOf(end.get()));
    // There is one more piece than there are points; this one bridges the last point and end.
    if (SceneObject* con = CreateNewCon(numberOfPoints)) {
        con->transform().setPositionAndRotation(CountConPos(last, endPos), CountRoationOfCon(last, endPos));
        con->transform().setLocalScale(CountSizeOfCon(last, endPos));
    }
}

// Puts a new point where end is and moves end one space along its own forward axis. With three
// points the new ones are Part_3_Point and Part_4_Conn; Part_3_Conn, which led to end, now leads
// to the new point.
void PhysicCable::AddPoint() {
    SceneObject* lastPoint = GetPoint(numberOfPoints - 1);
    if (!lastPoint) {
        log::warning("Dont found point number " + std::to_string(numberOfPoints - 1));
        return;
    }
    if (!end) return;
    Rigidbody* endBody = bodyOf(end.get());
    // Cuts only the link to end; the spring back to the previous point must stay.
    for (SpringJoint* s : lastPoint->getComponents<SpringJoint>())
        if (s->connectedBody.get() == endBody) {
            s->setEnabled(false);
            world().destroy(*s);
        }
    SceneObject* pt = CreateNewPoint(numberOfPoints);
    SceneObject* con = CreateNewCon(numberOfPoints + 1);
    if (!pt || !con) return;
    dropJoints(*pt);
    pt->transform().setPositionAndRotation(end->transform().position(), end->transform().rotation());
    pt->transform().setLocalScale({size, size, size});
    SetSpirng(newSpring(*pt), bodyOf(lastPoint));
    SetSpirng(newSpring(*pt), endBody);
    Vector3 endPos = end->transform().position() + end->transform().forward() * space;
    end->transform().setPosition(endPos);
    if (endBody) endBody->setPosition(endPos);
    Vector3 a = pt->transform().position();
    con->transform().setPositionAndRotation(CountConPos(a, endPos), CountRoationOfCon(a, endPos));
    con->transform().setLocalScale(CountSizeOfCon(a, endPos));
    // Raised last, since the names above are worked out from the old count and a failed step must
    // not change it.
    numberOfPoints += 1;
}

// Takes out the last point and puts end in its place. With three points, Part_2_Point and
// Part_3_Conn go, and Part_2_Conn then spans Part_1_Point and end. All the lookups come before the
// first change, so a missing part leaves the chain whole.
void PhysicCable::RemovePoint() {
    // One point has to remain: it is point0, the template for the copies.
    if (numberOfPoints < 2) {
        log::warning("Cable can't be shorter then 1");
        return;
    }
    SceneObject* lastPoint = GetPoint(numberOfPoints - 1);
    if (!lastPoint) {
        log::warning("Dont found point number " + std::to_string(numberOfPoints - 1));
        return;
    }
    SceneObject* lastCon = GetConnector(numberOfPoints);
    if (!lastCon) {
        log::warning("Dont found connector number " + std::to_string(numberOfPoints));
        return;
    }
    SceneObject* before = GetPoint(numberOfPoints - 2);
    if (!before) {
        log::warning("Dont found point number " + std::to_string(numberOfPoints - 2));
        return;
    }
    if (!end) return;
    // The old link sits on the point being removed and goes with it, so the point before needs
    // just this new spring to end.
    SetSpirng(newSpring(*before), bodyOf(end.get()));
    end->transform().setPositionAndRotation(lastPoint->transform().position(), lastPoint->transform().rotation());
    if (Rigidbody* b = bodyOf(end.get())) b->setPosition(lastPoint->transform().position());
    world().destroy(*lastPoint);
    world().destroy(*lastCon);
    numberOfPoints -= 1;
}
