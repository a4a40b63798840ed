#pragma once
// A class-wide multicast delegate (the static hubs): add, remove, set to none, invoke.
// Invoking with no listener does nothing; a listener may remove itself while called.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... A>
class Delegate {
public:
    using Fn = std::function<void(A...)>;

    // `owner` lets one object drop all its listeners at once (removeOwner).
    int add(Fn fn, const void* owner = nullptr) {
        int id = ++nextId_;
        entries_.push_back({id, owner, std::move(fn)});
        return id;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void removeOwner(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    void invoke(A... args) const {
        if (entries_.empty()) return;
        auto copy = entries_;
        for (auto& e : copy)
            if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; }))
                e.fn(args...);
    }
    void operator()(A... args) const { invoke(args...); }

private:
    struct Entry {
        int id;
        const void* owner;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 0;
};

}  // namespace engine
