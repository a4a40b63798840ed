#pragma once
// Editor-bound events: persistent calls bound in the scene data (target object, the
// component class on it, operation name, optional fixed argument) plus listeners added
// in code. Invoked in order: persistent calls first, then listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Object.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;       // a scene object
    std::string component;    // class on it to call; empty: the scene object itself
    std::string op;
    bool hasArg = false;      // false: pass the event's own argument, if any
    Arg arg;
};

class EventBase {
public:
    virtual ~EventBase() = default;
    std::vector<PersistentCall> calls;
    std::size_t persistentCount() const { return calls.size(); }

protected:
    void invokePersistent(const Arg& dynamicArg) const;
};

template <class... A>
class EventT : public EventBase {
    static_assert(sizeof...(A) <= 1, "events carry at most one argument");
public:
    using Fn = std::function<void(A...)>;
    int addListener(Fn fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const L& l) { return l.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(A... args) const {
        Arg dyn;
        if constexpr (sizeof...(A) == 1) dyn = toArg(args...);
        invokePersistent(dyn);
        auto copy = listeners_;
        for (auto& l : copy) l.fn(args...);
    }

private:
    template <class T> static Arg toArg(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return Arg(v);
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return Arg(static_cast<int>(v));
        else if constexpr (std::is_floating_point_v<T>) return Arg(static_cast<float>(v));
        else if constexpr (std::is_convertible_v<T, std::string>) return Arg(std::string(v));
        else if constexpr (std::is_pointer_v<T>) return Arg(Ref<Object>(static_cast<Object*>(v)));
        else return Arg{};
    }
    struct L {
        int id;
        Fn fn;
    };
    std::vector<L> listeners_;
    int nextId_ = 0;
};

using Event = EventT<>;

}  // namespace engine
