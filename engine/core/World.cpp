/*
 * Runs a game world: it owns the scene objects, takes behaviours through their create, enable,
 * first-frame, step, disable and destroy hooks, and advances time frame by frame. Activation
 * changes funnel into refreshActive, which calls the hooks and queues first-frame calls; step
 * later drains that queue and walks the per-hook lists. Routines and delayed calls sit in their
 * own vectors and are resumed or called at set points of step. Hooks can call back into the world
 * while it is looping, so flags are set before a hook runs, loops go by index, and freeing waits
 * until the hooks are done.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Project.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

// previous_ takes the old g_current before the body replaces it and the destructor puts it back,
// so worlds nest like a stack and are expected to end in reverse order of construction.
World::World() : project_(Project::shared()), previous_(g_current) {
    clock_.fixedDeltaTime = project_->fixedDeltaTime;
    g_current = this;
}

World::~World() {
    tearingDown_ = true;
    // Hooks run below may ask for World::current(), so this world has to be the current one even
    // if another was built or stepped last.
    g_current = this;
    // Routine frames may hold locals that refer to objects: end them first.
    for (auto& t : tasks_) t->root = Routine();
    tasks_.clear();
    invocations_.clear();
    // Everything gets its disable and destroy hooks, so components release what they hold.
    std::vector<SceneObject*> dead;
    for (SceneObject* r : roots()) destroyTree(*r, dead);
    // Hooks of one tree can start routines or delayed calls on behaviours of a tree not yet
    // reached, so both lists are emptied a second time.
    for (auto& t : tasks_) t->root = Routine();
    tasks_.clear();
    invocations_.clear();
    pendingDestroys_.clear();
    objects_.clear();
    systemCache_.clear();
    systems_.clear();
    // A system's destructor that calls system<T>() fills the cache again while systems_ is being
    // emptied; this second clear drops those entries.
    systemCache_.clear();
    if (g_current == this) g_current = previous_;
}

// Dereferences without a test, so a World must exist; code that may run without one uses
// currentOrNull().
World& World::current() { return *g_current; }

// Gives one number per system type for the whole process. Each World indexes its own systemCache_
// with it.
std::size_t World::nextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
World* World::currentOrNull() { return g_current; }

// ---------------------------------------------------------------- objects

SceneObject& World::createDetached(std::string name) {
    ++structureVersion_;
    auto* o = new SceneObject(*this, std::move(name));
    o->scene_ = activeScene_.handle;
    objects_.emplace_back(o);
    return *o;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    SceneObject& o = createDetached(std::move(name));
    // The parent is set before goLive so that the first activation already counts the parent's
    // state: under an inactive parent no create or enable hook runs yet.
    if (parent) o.transform().setParent(parent, false);
    goLive(o);
    return o;
}

void World::goLive(SceneObject& root) {
    ++structureVersion_;
    // Mark the whole tree live first so hooks see a complete, connected tree.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->live_ = true;
        for (Transform* c : o->transform().children()) stack.push_back(&c->sceneObject());
    }
    Transform* p = root.transform().parent();
    // refreshActive returns early when the state is unchanged. Starting from false makes an active
    // tree count as a change, so its hooks run; under an inactive parent it stays false and they
    // wait.
    root.activeInHierarchy_ = false;
    refreshActive(root, p ? p->sceneObject().activeInHierarchy() : true);
}

void World::attachComponent(SceneObject& o, Component* c) {
    ++structureVersion_;
    auto* b = objectCast<Behaviour>(c);
    if (!b) return;
    registerBehaviour(*b);
    if (o.live_ && o.activeInHierarchy_) {
        ensureCreated(*b);
        if (b->enabled_ && !b->enabledCalled_ && !b->destroyRequested_) enableBehaviour(*b);
    }
}

// A behaviour joins only the lists of the hooks its class has, so step makes no empty calls.
// Appending makes registration order the call order.
void World::registerBehaviour(Behaviour& b) {
    behaviours_.push_back(&b);
    const ClassInfo& ci = b.classInfo();
    if (ci.hasFrame) frameList_.push_back(&b);
    if (ci.hasPhysicsStep) physicsList_.push_back(&b);
    if (ci.hasAfterFrame) afterList_.push_back(&b);
    if (ci.hasDraw) drawList_.push_back(&b);
}

void World::ensureCreated(Behaviour& b) {
    if (b.created_) return;
    // Set before the hook, so a hook that leads back here, for example by toggling its own enabled
    // state, does not run onCreate twice.
    b.created_ = true;
    b.onCreate();
}

void World::enableBehaviour(Behaviour& b) {
    b.enabledCalled_ = true;
    // Before the first-frame call started_ is false, so the step loops pass over the behaviour
    // until runStarts has run; one that is enabled again later steps at once.
    b.stepping_ = b.started_;
    b.onEnable();
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
    }
}

void World::disableBehaviour(Behaviour& b) {
    b.enabledCalled_ = false;
    b.stepping_ = false;
    b.onDisable();
}

// The effective state is parentActive && activeSelf_, and a change is carried down the tree. An
// unchanged object ends the descent because its children already agree with it: switching on a
// child of an inactive parent gives false && true, equal to the old false, so no hook runs.
void World::refreshActive(SceneObject& o, bool parentActive) {
    if (!o.live_) return;
    bool now = parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    ++structureVersion_;
    o.activeInHierarchy_ = now;
    // Index loops throughout: hooks may add components or children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = objectCast<Behaviour>(o.components_[i].get());
        // A behaviour awaiting destruction is not switched on any more, but it still gets its
        // disable hook when the object goes inactive.
        if (!b || (b->destroyRequested_ && now)) continue;
        if (now) {
            if (!o.activeInHierarchy_) break;  // a hook deactivated it again
            ensureCreated(*b);
            if (b->enabled_ && !b->enabledCalled_ && o.activeInHierarchy_) enableBehaviour(*b);
        } else {
            if (b->enabledCalled_) disableBehaviour(*b);
            // Routines end with the object's activity, even for a behaviour that was already
            // disabled. Disabling a behaviour alone leaves its routines running.
            stopAllRoutines(*b);
        }
    }
    auto children = o.transform().children();
    // Passes the state as it stands, not `now`, because a hook above may have switched the object
    // back.
    for (Transform* c : children) refreshActive(c->sceneObject(), o.activeInHierarchy_);
}

void World::activeChanged(SceneObject& o) {
    if (!o.live_) return;
    Transform* p = o.transform().parent();
    refreshActive(o, p ? p->sceneObject().activeInHierarchy() : true);
}

void World::parentChanged(SceneObject& o) {
    // Counts as a change even when activity stays the same, since caches depend on the hierarchy.
    // activeChanged leaves the count to refreshActive, which raises it only on a real change.
    ++structureVersion_;
    if (!o.live_) return;
    Transform* p = o.transform().parent();
    refreshActive(o, p ? p->sceneObject().activeInHierarchy() : true);
}

void World::behaviourEnabledChanged(Behaviour& b) {
    ++structureVersion_;
    SceneObject& o = b.sceneObject();
    if (!o.live_ || !o.activeInHierarchy_ || b.destroyRequested_) return;
    ensureCreated(b);
    if (b.enabled_ && !b.enabledCalled_) enableBehaviour(b);
    else if (!b.enabled_ && b.enabledCalled_) disableBehaviour(b);
}

void World::destroy(Object& target, float delay) {
    if (target.destroyRequested_) return;
    ++structureVersion_;
    if (objectCast<Transform>(&target)) {
        log::error("a transform cannot be destroyed on its own; destroy its scene object");
        return;
    }
    // An immediate request is flagged at once, so a repeat returns early and roots() leaves the
    // object out for the rest of the frame. A delayed one stays unflagged, and can be destroyed
    // sooner, until it is due.
    if (delay <= 0) target.destroyRequested_ = true;
    pendingDestroys_.push_back({Ref<Object>(&target), clock_.time + std::max(0.f, delay)});
}

void World::dontDestroyOnLoad(SceneObject& o) { o.transform().root().sceneObject().scene_ = 0; }

SceneObject* World::find(std::string_view nameOrPath) const {
    bool absolute = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (absolute) nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && !o->destroyRequested_ && o->name_ == nameOrPath &&
                (!absolute || !o->transform().parent()))
                return o.get();
        return nullptr;
    }
    // "Root/Arm/Hand" splits into "Root" and "Arm/Hand", and Transform::find resolves the second
    // part. If one object named "Root" lacks that path, the next one with the name is tried.
    std::string_view first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->name_ != first || o->destroyRequested_) continue;
        if (absolute && o->transform().parent()) continue;
        if (Transform* t = o->transform().find(rest))
            if (t->sceneObject().activeInHierarchy_) return &t->sceneObject();
    }
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> v;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) v.push_back(o.get());
    return v;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> v;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->destroyRequested_) v.push_back(o.get());
    return v;
}

int World::layerFromName(std::string_view name) const { return project_->layerFromName(name); }
std::string World::layerName(int layer) const {
    return layer >= 0 && layer < 32 ? project_->layers[static_cast<std::size_t>(layer)] : std::string();
}
bool World::isKnownTag(std::string_view tag) const {
    return std::find(project_->tags.begin(), project_->tags.end(), tag) != project_->tags.end();
}

// ---------------------------------------------------------------- frames

void World::step(float realDt) {
    g_current = this;
    Clock& c = clock_;
    realDt = std::max(0.f, realDt);
    c.unscaledDeltaTime = realDt;
    c.unscaledTime += realDt;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a real 0.5 s frame
    // gives 0.2 s. unscaledTime above still takes the full 0.5.
    c.deltaTime = std::min(realDt, c.maximumDeltaTime) * std::max(0.f, c.timeScale);
    c.time += c.deltaTime;
    ++c.frameCount;

    // 1. input
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameBegin(*this);

    // 2. physics
    c.accumulator += c.deltaTime;
    if (c.fixedDeltaTime > 0) {
        float frameDt = c.deltaTime;
        // With a fixed step of 0.02 and a frame of 0.05 this runs twice and leaves 0.01 for the
        // next frame. The small tolerance keeps rounding in the sum from delaying a step by a
        // frame.
        while (c.accumulator + 1e-9 >= c.fixedDeltaTime) {
            c.accumulator -= c.fixedDeltaTime;
            c.fixedTime += c.fixedDeltaTime;
            c.inPhysicsStep = true;
            // Code reading deltaTime inside a physics step gets the fixed step; the frame's own
            // value is put back after each one.
            c.deltaTime = c.fixedDeltaTime;
            for (std::size_t i = 0, n = physicsList_.size(); i < n; ++i) {
                Behaviour* b = physicsList_[i];
                if (b && b->stepping_) b->onPhysicsStep();
            }
            for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(*this, c.fixedDeltaTime);
            resumeTasks(WaitKind::FixedStep);
            c.inPhysicsStep = false;
            c.deltaTime = frameDt;
        }
    }

    // 3. first frames, then frame steps
    runStarts();
    // The length is taken once, so entries appended by onFrame wait for the next frame.
    for (std::size_t i = 0, n = frameList_.size(); i < n; ++i) {
        Behaviour* b = frameList_[i];
        if (b && b->stepping_) b->onFrame();
    }

    // 4. routines and delayed calls
    resumeTasks(WaitKind::NextFrame);
    runInvocations();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameUpdate(*this);

    // 5. after frame, drawing, end of frame
    for (std::size_t i = 0, n = afterList_.size(); i < n; ++i) {
        Behaviour* b = afterList_[i];
        if (b && b->stepping_) b->onAfterFrame();
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrame(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw(*this);
    for (std::size_t i = 0, n = drawList_.size(); i < n; ++i) {
        Behaviour* b = drawList_[i];
        if (b && b->stepping_) b->onDraw();
    }
    resumeTasks(WaitKind::EndOfFrame);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameEnd(*this);

    // 6. destruction, then a requested scene load
    processDestroys();
    if (pendingScene_) performSceneLoad();
}

void World::stepFrames(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) step(frameTime);
}

void World::advance(float seconds, float frameTime) {
    if (frameTime <= 0) return;
    // Count whole frames so rounding never adds or drops one.
    int frames = static_cast<int>(std::lround(seconds / frameTime));
    stepFrames(frames, frameTime);
}

void World::runStarts() {
    // Behaviours enabled by a first-frame call also start in this frame.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        if (b->destroyRequested_ && !b->enabledCalled_) continue;
        if (!b->enabledCalled_) continue;  // disabled again before its first frame: stays queued
        // Cleared, and started_ set, before the call: a first-frame hook that disables and enables
        // its behaviour again then finds nothing to queue.
        b->startQueued_ = false;
        startQueue_[i] = nullptr;
        b->started_ = true;
        b->stepping_ = b->enabledCalled_;
        if (b->classInfo().hasFirstFrame) b->onFirstFrame();
    }
    std::vector<Behaviour*> keep;
    for (Behaviour* b : startQueue_)
        if (b && b->startQueued_) keep.push_back(b);
    startQueue_.swap(keep);
}

// ---------------------------------------------------------------- routines

RoutineHandle World::startRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.sceneObject().activeInHierarchy() || owner.destroyRequested_) {
        log::error("cannot start a routine on " + owner.sceneObject().path() + " (" + owner.classInfo().name +
                   "): its object is inactive");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextTaskId_++;
    task->world = this;
    task->owner = &owner;
    task->root = std::move(routine);
    task->root.h_.promise().task = task.get();
    task->current = task->root.h_;
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    RoutineHandle h{t.id};
    // Runs the routine up to its first wait before the handle is returned. `t` refers to the heap
    // task, so it stays good when the routine starts others and tasks_ grows.
    resume(t);
    return h;
}

// The old wait is cleared first because the coroutine records its next one while running. A stop
// requested meanwhile only sets `stopped`, since a coroutine frame cannot be destroyed while it
// executes; the frames are freed here once control is back.
void World::resume(RoutineTask& t) {
    t.wait = WaitKind::None;
    t.condition = nullptr;
    t.running = true;
    t.current.resume();
    t.running = false;
    if (t.finished || t.stopped) {
        t.finished = true;
        t.root = Routine();  // frees the whole chain of frames
    }
}

void World::resumeTasks(WaitKind phase) {
    bool any = false;
    const std::uint64_t frame = clock_.frameCount;
    for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.running) continue;
        bool ready = false;
        switch (t.wait) {
            case WaitKind::Seconds:
                // The frame test keeps a wait from ending in the frame it began, even a wait of 0
                // seconds. End-of-frame and fixed-step waits have no such test and can end in the
                // same frame.
                ready = phase == WaitKind::NextFrame && frame > t.waitFrame && clock_.time + 1e-5 >= t.resumeAt;
                break;
            case WaitKind::RealSeconds:
                ready = phase == WaitKind::NextFrame && frame > t.waitFrame && clock_.unscaledTime + 1e-5 >= t.resumeAt;
                break;
            case WaitKind::NextFrame: ready = phase == WaitKind::NextFrame && frame > t.waitFrame; break;
            case WaitKind::Until: ready = phase == WaitKind::NextFrame && frame > t.waitFrame && t.condition(); break;
            case WaitKind::EndOfFrame: ready = phase == WaitKind::EndOfFrame; break;
            case WaitKind::FixedStep: ready = phase == WaitKind::FixedStep; break;
            case WaitKind::None: break;
        }
        if (ready) {
            resume(t);
            any = true;
        }
    }
    // Erasing waits until the loop is over so that indices hold. Routines that ended elsewhere,
    // stopped or finished on their first run, are swept when another one resumes or the list
    // passes 64.
    if (any || tasks_.size() > 64) std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });
}

void World::stopRoutine(Behaviour& owner, RoutineHandle h) {
    for (auto& t : tasks_)
        if (t->id == h.id && t->owner == &owner && !t->finished) {
            t->stopped = true;
            if (!t->running) {
                t->finished = true;
                t->root = Routine();
            }
        }
}

void World::stopAllRoutines(Behaviour& owner) {
    for (auto& t : tasks_)
        if (t->owner == &owner && !t->finished) {
            t->stopped = true;
            if (!t->running) {
                t->finished = true;
                t->root = Routine();
            }
        }
}

std::size_t World::routineCount() const {
    std::size_t n = 0;
    for (auto& t : tasks_)
        if (!t->finished) ++n;
    return n;
}

// ---------------------------------------------------------------- delayed calls

void World::invoke(Behaviour& owner, std::string_view op, float delay, float rate) {
    const OpInfo* info = owner.classInfo().findOp(op);
    if (!info) {
        log::error(owner.classInfo().name + " has no operation '" + std::string(op) + "' to call later");
        return;
    }
    if (info->arg != ArgKind::None) {
        log::error(owner.classInfo().name + "." + std::string(op) + " takes an argument and cannot be called later");
        return;
    }
    if (owner.destroyRequested_) return;
    // The Ref tells whether the owner still exists; the raw pointer serves for comparison in
    // cancelInvoke and isInvoking. The due time is scaled time, so delayed calls stand still at
    // time scale 0.
    invocations_.push_back({Ref<Behaviour>(&owner), &owner, std::string(op), clock_.time + std::max(0.f, delay), rate});
}

void World::cancelInvoke(Behaviour& owner, std::string_view op) {
    // Only marked, not erased: an operation called by runInvocations may cancel, and that loop
    // needs its indices unmoved.
    for (auto& inv : invocations_)
        if (inv.raw == &owner && (op.empty() || inv.op == op)) inv.cancelled = true;
}

bool World::isInvoking(const Behaviour& owner, std::string_view op) const {
    for (auto& inv : invocations_)
        if (!inv.cancelled && inv.raw == &owner && (op.empty() || inv.op == op) && inv.owner) return true;
    return false;
}

void World::runInvocations() {
    if (invocations_.empty()) return;
    for (std::size_t i = 0, n = invocations_.size(); i < n; ++i) {
        Invocation& inv = invocations_[i];
        if (inv.cancelled) continue;
        Behaviour* b = inv.owner.get();
        if (!b) {
            inv.cancelled = true;
            continue;
        }
        if (clock_.time + 1e-5 < inv.due) continue;
        std::string op = inv.op;
        // A repeat moves on from its due time, not from now: due at 1.0 with a rate of 0.5 but
        // reached at 1.7, it is next due at 1.5 and so runs again in the following frame. A single
        // call is marked done before it runs, so it may schedule itself anew.
        if (inv.rate > 0) inv.due += inv.rate;
        else inv.cancelled = true;
        reflection::callOp(*b, op);  // may append to invocations_: `inv` is not used after this
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled; });
}

// ---------------------------------------------------------------- destruction

void World::destroyTree(SceneObject& o, std::vector<SceneObject*>& dead) {
    o.destroyRequested_ = true;
    dead.push_back(&o);
    // Two passes, so that all behaviours of this object are disabled before the first of them gets
    // onDestroy.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = objectCast<Behaviour>(o.components_[i].get());
        if (!b) continue;
        b->destroyRequested_ = true;
        if (b->enabledCalled_) disableBehaviour(*b);
    }
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = objectCast<Behaviour>(o.components_[i].get());
        if (!b) continue;
        stopAllRoutines(*b);
        cancelInvoke(*b, {});
        if (b->created_ && o.live_) b->onDestroy();
    }
    auto children = o.transform().children();
    for (Transform* c : children) destroyTree(c->sceneObject(), dead);
}

void World::retireComponent(Component& c) {
    c.destroyRequested_ = true;
    if (auto* b = objectCast<Behaviour>(&c)) {
        if (b->enabledCalled_) disableBehaviour(*b);
        stopAllRoutines(*b);
        cancelInvoke(*b, {});
        if (b->created_ && c.sceneObject().live_) b->onDestroy();
    }
}

void World::processDestroys() {
    if (pendingDestroys_.empty()) return;
    std::vector<SceneObject*> deadObjects;
    std::vector<Component*> deadComponents;
    // Hooks may request further destructions; those due now happen in this same pass.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<PendingDestroy> due;
        std::erase_if(pendingDestroys_, [&](PendingDestroy& p) {
            if (!p.target) return true;
            if (clock_.time + 1e-5 < p.due) return false;
            due.push_back(std::move(p));
            return true;
        });
        if (due.empty()) break;
        for (auto& p : due) {
            Object* t = p.target.get();
            if (!t) continue;
            if (auto* o = objectCast<SceneObject>(t)) {
                if (std::find(deadObjects.begin(), deadObjects.end(), o) == deadObjects.end()) destroyTree(*o, deadObjects);
            } else if (auto* c = objectCast<Component>(t)) {
                if (std::find(deadComponents.begin(), deadComponents.end(), c) == deadComponents.end()) {
                    retireComponent(*c);
                    deadComponents.push_back(c);
                }
            }
        }
    }
    // Freeing waits until all rounds are over, so a hook can still read another object that is
    // dying in the same pass.
    freeDead(deadObjects, deadComponents);
}

void World::freeDead(std::vector<SceneObject*>& deadObjects, std::vector<Component*>& deadComponents) {
    if (deadObjects.empty() && deadComponents.empty()) return;
    ++structureVersion_;
    // Every behaviour in deadObjects and deadComponents is marked by now; nothing else is.
    auto clean = [](std::vector<Behaviour*>& v) {
        std::erase_if(v, [](Behaviour* b) { return !b || b->destroyRequested_; });
    };
    // The lists hold raw pointers and the test reads through them, so they are cleaned before any
    // component is freed.
    clean(behaviours_);
    clean(frameList_);
    clean(physicsList_);
    clean(afterList_);
    clean(drawList_);
    clean(startQueue_);
    for (Component* c : deadComponents) {
        SceneObject& o = c->sceneObject();
        if (o.destroyRequested_) continue;  // freed with its object below
        std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (deadObjects.empty()) return;
    for (SceneObject* o : deadObjects) {
        Transform* p = o->transform().parent();
        // A dying parent goes together with its child, so only a surviving parent needs its link
        // removed.
        if (p && !p->sceneObject().destroyRequested_) std::erase(p->children_, &o->transform());
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyRequested_; });
}

}  // namespace engine
