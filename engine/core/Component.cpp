#include "engine/core/Component.h"

#include <mutex>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Slabs of equal slots per size class (16-byte steps up to 1 KiB); freed slots are reused,
// newest first. Larger components take the ordinary heap.
class ComponentPool {
public:
    static constexpr std::size_t kStep = 16, kMax = 1024, kSlab = 64 * 1024;

    void* allocate(std::size_t size) {
        std::lock_guard lock(mutex_);
        Bin& b = bins_[(size + kStep - 1) / kStep];
        if (b.free) {
            Slot* s = b.free;
            b.free = s->next;
            return s;
        }
        std::size_t slot = (size + kStep - 1) / kStep * kStep;
        if (b.left < slot) {
            // Cache-line aligned, so a small component spans as few lines as it can.
            slabs_.push_back(static_cast<std::byte*>(::operator new(kSlab, std::align_val_t{64})));
            b.next = slabs_.back();
            b.left = kSlab;
        }
        void* p = b.next;
        b.next += slot;
        b.left -= slot;
        return p;
    }
    void release(void* p, std::size_t size) {
        std::lock_guard lock(mutex_);
        Bin& b = bins_[(size + kStep - 1) / kStep];
        auto* s = static_cast<Slot*>(p);
        s->next = b.free;
        b.free = s;
    }

private:
    struct Slot {
        Slot* next;
    };
    struct Bin {
        Slot* free = nullptr;
        std::byte* next = nullptr;
        std::size_t left = 0;
    };
    std::mutex mutex_;
    Bin bins_[kMax / kStep + 1];
    std::vector<std::byte*> slabs_;  // never freed: the pool lives as long as the program
};

// Never destroyed: components of static objects may outlive any other static.
ComponentPool& pool() {
    static auto* p = new ComponentPool();
    return *p;
}
}  // namespace

void* Component::operator new(std::size_t size) {
    if (size > ComponentPool::kMax) return ::operator new(size);
    return pool().allocate(size);
}

void Component::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (size > ComponentPool::kMax) return ::operator delete(p);
    pool().release(p, size);
}

NL_REGISTER(Component) {}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }
const std::vector<std::unique_ptr<Component>>& Component::componentsOf(const SceneObject& o) { return o.components(); }
SceneObject* Component::parentOf(const SceneObject& o) {
    Transform* p = o.transform().parent();
    return p ? &p->sceneObject() : nullptr;
}
const std::vector<Transform*>& Component::childrenOf(const SceneObject& o) { return o.transform().children(); }
SceneObject& Component::objectOf(const Transform& t) { return t.sceneObject(); }
bool Component::activeInHierarchy(const SceneObject& o) { return o.activeInHierarchy(); }
bool Component::compareTag(std::string_view tag) const { return object_->compareTag(tag); }

}  // namespace engine
