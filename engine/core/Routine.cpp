/*
 * Drives nested coroutines as one task whose `current` is the innermost frame to resume. Awaiting
 * a routine passes it the parent's task and makes it current; when it ends, control goes back to
 * the parent. Timed waits only record on the task what it waits for and then suspend.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A continuation means this was an awaited inner routine, so the task goes on in the parent;
    // only the outermost routine marks the task finished.
    if (p.continuation) {
        p.task->current = p.continuation;
        if (!p.task->stopped) return p.continuation;
        return std::noop_coroutine();
    }
    p.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string where = task && task->owner ? task->owner->sceneObject().path() + " (" + task->owner->classInfo().name + ")" : "?";
    log::error("a routine on " + where + " failed: " + what);
    // Final suspension still follows this, and the flag keeps it from resuming a parent that
    // awaits the failed routine.
    if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    h_.promise().task = task;
    h_.promise().continuation = parent;
    task->current = h_;
    if (task->stopped) return std::noop_coroutine();
    return h_;
}

namespace detail {
bool WaitAwaiter::await_ready() const noexcept {
    // A condition that already holds skips suspension, so the task's wait fields stay untouched.
    if (kind == WaitKind::Until) return condition && condition();
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineTask* t = h.promise().task;
    World* w = t->world;
    t->current = h;
    t->wait = kind;
    t->waitFrame = w->clock_.frameCount;
    if (kind == WaitKind::Seconds) t->resumeAt = w->clock_.time + amount;
    else if (kind == WaitKind::RealSeconds) t->resumeAt = w->clock_.unscaledTime + amount;
    else if (kind == WaitKind::Until) t->condition = condition;
}
}  // namespace detail

}  // namespace engine
