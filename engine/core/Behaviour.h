#pragma once
// A script component. The world calls the hooks below; only hooks a class overrides
// are dispatched every frame (the registration notices which).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
    NL_CLASS(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks, in the order the world calls them.
    virtual void onCreate() {}       // once, when first active in the hierarchy
    virtual void onEnable() {}
    virtual void onFirstFrame() {}   // before its first frame step
    virtual void onPhysicsStep() {}  // every fixed step
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onDraw() {}         // immediate-mode interface pass
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics notifications (after each physics step).
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onContactEnter(const Collision&) {}
    virtual void onContactStay(const Collision&) {}
    virtual void onContactExit(const Collision&) {}

    // Timed routines, owned by this behaviour; stopped when its object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls of this behaviour's operations by name, on scaled time.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float rate);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;
    bool isInvoking() const;

    bool created() const { return created_; }
    bool started() const { return started_; }

private:
    friend class World;
    bool enabled_ = true;
    bool created_ = false;   // onCreate ran
    bool enabledCalled_ = false;  // between onEnable and onDisable
    bool started_ = false;
    bool stepping_ = false;  // started_ && enabledCalled_: what the frame loops test
    bool startQueued_ = false;
};

}  // namespace engine
