#pragma once
// The running game: every scene object, the frame loop in its fixed order, timed
// routines, delayed calls, destruction, the engine systems and the loaded scene.
//
// One frame (step):
//   1. systems' frame begin (input is polled and published)
//   2. while the accumulated scaled time holds a fixed step: behaviours' physics step,
//      systems' physics step (world step, then trigger and contact notifications),
//      routines waiting for a fixed step
//   3. first-frame calls of behaviours enabled since the last frame, then frame steps
//   4. routines waiting for a frame, for seconds or for a condition; due delayed calls;
//      systems' frame update (animation, navigation, sound)
//   5. after-frame steps; systems' after frame; drawing and the interface pass;
//      routines waiting for the end of the frame
//   6. pending destructions; a requested scene load
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class World;
struct Project;

// An engine service stepped by the world (physics, audio, animation, input, drawing...).
class System {
public:
    virtual ~System() = default;
    virtual void frameBegin(World&) {}
    virtual void physicsStep(World&, float /*dt*/) {}
    virtual void frameUpdate(World&) {}
    virtual void afterFrame(World&) {}
    virtual void draw(World&) {}
    virtual void frameEnd(World&) {}
    virtual void sceneUnloaded(World&) {}
    virtual void sceneLoaded(World&) {}
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to: the last one constructed that is still alive.
    static World& current();
    static World* currentOrNull();

    const Project& project() const { return *project_; }

    // ---- Objects ----
    // A new active object in the active scene, live at once.
    SceneObject& createObject(std::string name = "Object", Transform* parent = nullptr);
    // Destroys a scene object (with its children) or a component at the end of this
    // frame, or after `delay` seconds of scaled time.
    void destroy(Object& target, float delay = 0);
    void destroy(Object* target, float delay = 0) {
        if (target) destroy(*target, delay);
    }
    // Keeps the object's root across scene loads.
    void dontDestroyOnLoad(SceneObject& o);

    // By name, or by "Root/Child" path; active objects only.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    std::vector<SceneObject*> roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    int layerFromName(std::string_view name) const;  // -1 when unknown
    std::string layerName(int layer) const;
    bool isKnownTag(std::string_view tag) const;

    // ---- Frames ----
    void step(float realDeltaTime);
    void stepFrames(int frames, float frameTime);
    // Steps frames of `frameTime` until `seconds` of real time have passed.
    void advance(float seconds, float frameTime = 1.f / 60.f);
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // ---- Systems ----
    template <class T> T* addSystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemCache_.clear();
        return raw;
    }
    // Systems may be added from inside another system's step (a first sound started by a
    // contact): the world loops over them by index.
    template <class T> void removeSystem() {
        systemCache_.clear();
        std::erase_if(systems_, [](const std::unique_ptr<System>& s) { return dynamic_cast<T*>(s.get()) != nullptr; });
        systemCache_.clear();
    }
    // Asked every frame by many behaviours: the search runs once per type until the
    // systems change.
    template <class T> T* system() const {
        const std::size_t slot = systemSlot<T>();
        if (slot < systemCache_.size() && systemCache_[slot].known) return static_cast<T*>(systemCache_[slot].system);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (systemCache_.size() <= slot) systemCache_.resize(slot + 1);
        systemCache_[slot] = {found, true};
        return found;
    }

    // ---- Scenes ----
    // Requests a load; it happens at the end of the current frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    void reloadScene();
    // Loads at once (runner start-up, tests). Returns false and logs each problem on failure.
    bool loadSceneNow(std::string_view name);
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    const SceneInfo& activeScene() const { return activeScene_; }
    int buildIndexOf(std::string_view sceneName) const;
    Delegate<const SceneInfo&> sceneLoaded;
    Delegate<const SceneInfo&, const SceneInfo&> activeSceneChanged;
    // One-time work a behaviour would otherwise do in the scene's first frame (a screen
    // painted, a template captured), done under the loading bar instead: while a scene
    // loads, `work` is queued and runs once every object of the new scene has gone live,
    // before the engine systems' own load warm-up (so the renderer meets its result), and
    // only if `owner` is still active and enabled. Outside a load nothing is queued and
    // false is returned: the caller does the work when it always did.
    bool atLoadEnd(Behaviour& owner, std::function<void()> work);
    bool sceneLoading() const { return loading_; }

    // ---- Application ----
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // True from the start of the destructor: the disable and destroy hooks it runs are
    // clean-up, so engine systems tell game code nothing more (no physics exits).
    bool tearingDown() const { return tearingDown_; }

    // ---- Used by the engine layer ----
    RoutineHandle startRoutine(Behaviour& owner, Routine routine);
    void stopRoutine(Behaviour& owner, RoutineHandle h);
    void stopAllRoutines(Behaviour& owner);
    std::size_t routineCount() const;
    void invoke(Behaviour& owner, std::string_view op, float delay, float rate);
    void cancelInvoke(Behaviour& owner, std::string_view op);  // empty op: all
    bool isInvoking(const Behaviour& owner, std::string_view op) const;
    // Builds an object tree without running hooks; goLive() then runs them.
    SceneObject& createDetached(std::string name);
    void goLive(SceneObject& root);
    // Frees trees that never went live (a failed or trial build), at once and without hooks.
    void discardDetached(const std::vector<SceneObject*>& roots);
    void attachComponent(SceneObject& o, Component* c);
    void behaviourEnabledChanged(Behaviour& b);
    void activeChanged(SceneObject& o);
    void parentChanged(SceneObject& o);
    int activeSceneHandle() const { return activeScene_.handle; }
    // Changes whenever objects or components come, go, (de)activate, are enabled or
    // disabled, or move in the hierarchy: a pass that caches what it walked compares it.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }

private:
    friend struct detail::WaitAwaiter;
    static std::size_t nextSystemSlot();
    template <class T> static std::size_t systemSlot() {
        static const std::size_t slot = nextSystemSlot();
        return slot;
    }
    struct CachedSystem {
        System* system = nullptr;
        bool known = false;
    };
    struct Invocation {
        Ref<Behaviour> owner;
        Behaviour* raw;
        std::string op;
        double due;
        float rate;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    void refreshActive(SceneObject& o, bool parentActive);
    void ensureCreated(Behaviour& b);
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void registerBehaviour(Behaviour& b);
    void runStarts();
    void resumeTasks(WaitKind phase);
    void resume(RoutineTask& t);
    void runInvocations();
    void processDestroys();
    void destroyTree(SceneObject& o, std::vector<SceneObject*>& dead);
    void retireComponent(Component& c);
    void freeDead(std::vector<SceneObject*>& deadObjects, std::vector<Component*>& deadComponents);
    void compactLists();
    void performSceneLoad();
    bool buildScene(std::string_view name, int index);

    std::shared_ptr<const Project> project_;
    Clock clock_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // scene order; null once destroyed
    std::vector<Behaviour*> frameList_, physicsList_, afterList_, drawList_;
    std::vector<Behaviour*> startQueue_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextTaskId_ = 1;
    std::vector<Invocation> invocations_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<Component*> retiredComponents_;
    bool listsDirty_ = false;
    std::uint64_t structureVersion_ = 1;
    std::vector<std::unique_ptr<System>> systems_;
    mutable std::vector<CachedSystem> systemCache_;  // by systemSlot<T>()
    std::optional<std::pair<std::string, int>> pendingScene_;
    SceneInfo activeScene_;
    int nextSceneHandle_ = 1;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool loading_ = false;
    std::vector<std::pair<Ref<Behaviour>, std::function<void()>>> loadEndWork_;
    World* previous_ = nullptr;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
            if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}
template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> v;
    for (auto& o : objects_)
        if (!o->destroyRequested() && (includeInactive || o->activeInHierarchy())) o->getComponents(v);
    return v;
}

}  // namespace engine
