// Trigger and contact notifications: touches read from Bullet's manifolds after each
// step, compared with the last step's, and told to the behaviours on both sides.
#include <algorithm>
#include <map>

#include "engine/physics/detail/BulletWorld.h"

namespace engine {

using namespace physics::detail;

namespace {

using Event = PairEvent;

// A collider switched off or being destroyed counts as gone even while its record exists, so
// queued enters and stays for it are dropped in deliver.
bool colliderLive(const Collider& c) {
    return c.rec && c.isActiveAndEnabled() && !c.destroyRequested() && !c.sceneObject().destroyRequested();
}
bool behaviourLive(const Behaviour& b) {
    return b.isActiveAndEnabled() && !b.destroyRequested() && !b.sceneObject().destroyRequested();
}

// Trigger events pass the other collider only, while contact events pass the Collision, which
// deliver fills just for them.
void call(Behaviour& beh, const Event& e, Collider& other, const Collision& col) {
    if (e.trigger) {
        switch (e.kind) {
            case Event::Enter: beh.onTriggerEnter(other); break;
            case Event::Stay: beh.onTriggerStay(other); break;
            case Event::Exit: beh.onTriggerExit(other); break;
        }
    } else {
        switch (e.kind) {
            case Event::Enter: beh.onContactEnter(col); break;
            case Event::Stay: beh.onContactStay(col); break;
            case Event::Exit: beh.onContactExit(col); break;
        }
    }
}

// The body's velocity from before the step is used because by now the solver has already changed
// the current one. A character controller reports its own velocity, and a collider with neither
// counts as still.
Vector3 velocityOf(const ColliderRec& r) {
    if (r.owner) return r.owner->velocityBeforeStep;
    if (r.controller) return r.controller->velocity();
    return {};
}

// Snapshots a pair about to be erased from the map, since deliver can no longer look it up. The
// announced flags are copied so that only sides that heard the enter hear the exit. Velocities and
// contact points are not set, as an exit has no touch to take them from.
Event exitOf(const PairKey& key, const PairState& s) {
    Event e;
    e.kind = Event::Exit;
    e.trigger = s.trigger;
    e.key = key;
    e.generation = s.generation;
    e.a = s.a;
    e.b = s.b;
    e.announcedA = s.announcedA;
    e.announcedB = s.announcedB;
    e.ra = s.ra;
    e.rb = s.rb;
    return e;
}

}  // namespace

// Tells one side of the pair about the event; dispatch calls it once for each side. Nothing is
// sent when either collider reference has become null, not even an exit.
void PhysicsSystem::Impl::deliver(const Event& e, bool selfIsA) {
    Collider* self = (selfIsA ? e.a : e.b).get();
    Collider* other = (selfIsA ? e.b : e.a).get();
    if (!self || !other) return;
    if (e.kind == Event::Exit) {
        if (!(selfIsA ? e.announcedA : e.announcedB)) return;
    } else {
        auto it = pairs.find(e.key);
        // An enter or stay is stale if the pair has ended or has ended and begun again since it
        // was queued. The key would be the same in the second case, so the generation tells the
        // touches apart.
        if (it == pairs.end() || it->second.generation != e.generation || !colliderLive(*self) || !colliderLive(*other))
            return;
        // This refers to the flag in the map and is set before any handler runs. If a handler then
        // ends the pair, exitOf copies a true flag and this side still hears its exit.
        bool& announced = selfIsA ? it->second.announcedA : it->second.announcedB;
        if (e.kind == Event::Enter) announced = true;
        else if (!announced) return;
    }
    Rigidbody* selfBody = (selfIsA ? e.ra : e.rb).get();
    Rigidbody* otherBody = (selfIsA ? e.rb : e.ra).get();
    Collision col;
    if (!e.trigger) {
        col.collider = other;
        col.rigidbody = otherBody;
        col.transform = otherBody ? &otherBody->transform() : &other->transform();
        col.sceneObject = &col.transform->sceneObject();
        // The velocity is the other side's as seen from this one: if a moves at 5 and b stands
        // still, a is told -5 and b is told 5.
        col.relativeVelocity = selfIsA ? e.vb - e.va : e.va - e.vb;
        col.contacts = e.points;
        for (ContactPoint& p : col.contacts) {
            // Stored normals point towards a, so b gets them reversed and each side sees a normal
            // pointing towards itself. The contacts are a copy, so the event stays unchanged for
            // the other side.
            if (!selfIsA) p.normal = -p.normal;
            p.thisCollider = self;
            p.otherCollider = other;
        }
    }
    // Behaviours are told on the collider's own object and also on the body's object when that is
    // a different one, as with a collider on a child. The comparison keeps a shared object from
    // being told twice.
    SceneObject* objects[2] = {&self->sceneObject(), nullptr};
    if (selfBody && &selfBody->sceneObject() != objects[0]) objects[1] = &selfBody->sceneObject();
    // A side once started hears the whole notification; what game code ends meanwhile is
    // told afterwards (the queued exits).
    for (SceneObject* o : objects) {
        if (!o) continue;
        // Indexing with the size read again each time keeps the loop valid if a handler adds a
        // component.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            auto* beh = dynamic_cast<Behaviour*>(o->components()[i].get());
            if (beh && behaviourLive(*beh)) call(*beh, e, *other, col);
        }
    }
}

void PhysicsSystem::Impl::dispatch(std::vector<Event> events) {
    // A world being destroyed ends every touch; those ends are not game events.
    if (events.empty() || world.tearingDown()) return;
    // A handler may end pairs and so get here again. Its events join the end of the running queue
    // instead of being delivered in the middle of another notification.
    if (delivering) {
        for (auto& e : events) delivering->push_back(std::move(e));
        return;
    }
    delivering = &events;
    // Clears the member however the function is left, an exception included; otherwise later calls
    // would append to a vector that no longer exists.
    struct Reset {
        std::vector<Event>*& p;
        ~Reset() { p = nullptr; }
    } reset{delivering};
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event e = events[i];  // the queue may grow while this one is delivered
        deliver(e, true);
        // The first side's code may have ended the pair; the exit it queued tells the second
        // side only if that side heard the enter, which it now will not.
        deliver(e, false);
    }
}

// Builds the list of current touches from the manifolds, then walks it side by side with the
// remembered pairs, both in key order. With pairs {1,2}, {1,3}, {2,4} and touches {1,3}, {2,3},
// the pair {1,2} exits, {1,3} stays, {2,3} enters and {2,4} exits.
void PhysicsSystem::Impl::notify() {
    struct Touch {
        PairKey key;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
        std::vector<ContactPoint> points;
    };
    std::vector<Touch> touches;
    std::map<PairKey, std::size_t> index;
    const float threshold = settings.contactOffset;
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Manifolds also keep points whose shapes are still apart; a gap wider than the
            // contact offset is not a touch.
            if (pt.getDistance() > threshold) continue;
            ColliderRec* c0 = resolveCollider(m->getBody0(), pt.m_index0);
            ColliderRec* c1 = resolveCollider(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) continue;
            // The lower id is always a, whichever order Bullet holds the bodies in, so a pair
            // keeps one key from step to step.
            bool flip = c1->id < c0->id;
            ColliderRec* a = flip ? c1 : c0;
            ColliderRec* b = flip ? c0 : c1;
            PairKey key{a->id, b->id};
            // Two bodies with several colliders can share a manifold, so points are grouped by
            // collider pair and not by manifold.
            auto [it, added] = index.emplace(key, touches.size());
            if (added) touches.push_back({key, a, b, a->trigger || b->trigger, {}});
            Touch& t = touches[it->second];
            if (t.trigger) continue;
            ContactPoint cp;
            cp.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 to body 0: towards c0.
            Vector3 normal = fromBt(pt.m_normalWorldOnB);
            cp.normal = flip ? -normal : normal;
            cp.separation = pt.getDistance();
            t.points.push_back(cp);
        }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });

    std::vector<Event> events;
    auto it = pairs.begin();
    // Ends remembered pairs that sort before the limit, or the whole remainder when it is null.
    auto endBefore = [&](const PairKey* limit) {
        while (it != pairs.end() && (!limit || it->first < *limit)) {
            events.push_back(exitOf(it->first, it->second));
            it = pairs.erase(it);
        }
    };
    std::vector<Event> rest;
    for (Touch& t : touches) {
        endBefore(&t.key);
        Event::Kind kind = Event::Enter;
        if (it != pairs.end() && it->first == t.key) {
            if (it->second.trigger == t.trigger) {
                kind = Event::Stay;
                ++it;
            } else {
                // The collider became or stopped being a trigger: the old kind of touch ends.
                events.push_back(exitOf(it->first, it->second));
                it = pairs.erase(it);
            }
        }
        PairState* state;
        if (kind == Event::Enter) {
            PairState s;
            s.a = Ref<Collider>(t.a->collider);
            s.b = Ref<Collider>(t.b->collider);
            s.trigger = t.trigger;
            s.generation = pairGeneration++;
            // The new key sorts before the iterator's position, so the walk does not meet it
            // again, and inserting into a map leaves the iterator valid.
            state = &pairs.emplace(t.key, s).first->second;
        } else {
            state = &pairs.find(t.key)->second;
        }
        // Refreshed at each touch, since a collider can move to another body; a later exit reports
        // the last ones stored here.
        state->ra = t.a->owner ? t.a->owner->rb : nullptr;
        state->rb = t.b->owner ? t.b->owner->rb : nullptr;
        Event e;
        e.kind = kind;
        e.trigger = state->trigger;
        e.key = t.key;
        e.generation = state->generation;
        e.a = state->a;
        e.b = state->b;
        e.ra = state->ra;
        e.rb = state->rb;
        e.va = velocityOf(*t.a);
        e.vb = velocityOf(*t.b);
        e.points = std::move(t.points);
        rest.push_back(std::move(e));
    }
    endBefore(nullptr);
    // Exits first: a body moving from one volume into the next leaves before it enters.
    for (auto& e : rest) events.push_back(std::move(e));
    dispatch(std::move(events));
}

// The pairs are erased and their exits gathered before anything is dispatched, because handlers
// may change the map while it would still be iterated.
void PhysicsSystem::Impl::endPairsOf(std::uint64_t id) {
    std::vector<Event> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first != id && it->first.second != id) {
            ++it;
            continue;
        }
        exits.push_back(exitOf(it->first, it->second));
        it = pairs.erase(it);
    }
    dispatch(std::move(exits));
}

}  // namespace engine
