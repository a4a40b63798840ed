#pragma once
// Timed routines: C++20 coroutines started on a behaviour and resumed by the world.
//
//   engine::Routine Door::OpenLater() {
//       co_await engine::seconds(2.f);   // scaled game time
//       Open();
//   }
//   startRoutine(OpenLater());
//
// A routine runs at once up to its first wait. Awaiting another routine runs it inside
// this one; stopping the outer routine stops the inner one too.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class World;
struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    friend class World;
    Handle h_;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Until, EndOfFrame, FixedStep };

// One started routine: its root frame, the innermost frame to resume, and what it waits for.
struct RoutineTask {
    std::uint64_t id = 0;
    World* world = nullptr;
    class Behaviour* owner = nullptr;
    Routine root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;              // Seconds: scaled time; RealSeconds: unscaled time
    std::uint64_t waitFrame = 0;      // never resumes in the frame it started waiting
    std::function<bool()> condition;  // Until
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (a time scale of 0 holds it).
inline detail::WaitAwaiter seconds(float s) { return {WaitKind::Seconds, s, {}}; }
// Waits this many seconds of real time, regardless of the time scale.
inline detail::WaitAwaiter realSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
inline detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Checked once per frame; does not wait at all when already true.
// GCC 12 destroys a temporary written inside a co_await expression twice, so a condition
// written in place may only capture what needs no destruction ([this], [&], plain values);
// bind one that captures strings or shared pointers to a local first and pass that.
template <class F>
detail::WaitAwaiter until(F&& condition) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                  "bind a condition that captures owning values to a local before co_await until(...)");
    return {WaitKind::Until, 0, std::function<bool()>(std::forward<F>(condition))};
}
inline detail::WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter fixedStep() { return {WaitKind::FixedStep, 0, {}}; }

}  // namespace engine
