#pragma once
// Base of everything a handle can point at: scene objects and their components.
// Handles share an anchor with the object; destroying the object clears the anchor,
// so every handle reads as empty afterwards without the object tracking its handles.
#include <cstdint>
#include <memory>

namespace engine {

class ClassInfo;
class Object;

struct Anchor {
    Object* target = nullptr;
};

class Object {
public:
    Object() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const ClassInfo& classInfo() const = 0;

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }
    // True once destruction was requested; the object stays usable until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class World;
    void releaseAnchor() { anchor_->target = nullptr; }
    bool destroyRequested_ = false;

private:
    std::shared_ptr<Anchor> anchor_;
};

inline Object::~Object() { anchor_->target = nullptr; }

// A weak handle. Empty when never set or once its target was destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : anchor_(p ? static_cast<const Object*>(p)->anchor() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { anchor_.reset(); }

private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace engine
