/*
 * Keeps a tree of local positions, rotations and scales and derives world values from it. Setters
 * change local values and mark the whole subtree dirty; the world matrix is rebuilt on the next
 * read, parents first. World setters convert their input into the parent's space and then use the
 * local setters. Changes to parent or sibling order are also reported to the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

NL_REGISTER(Transform) {}

void Transform::markDirty() {
    hasChanged = true;
    if (dirty_) {
        // Children of a dirty transform are dirty already, but their change flags may be clear.
        for (Transform* c : children_) c->markDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    // Normalizing keeps repeated small rotations from drifting away from unit length.
    localRotation_ = q.normalized();
    markDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    markDirty();
}

// The cache is mutable, so this const read may write it. Asking the parent first refreshes dirty
// ancestors on the way, so a transform becomes clean only once those above it are.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return localToWorldMatrix().getPosition();
}

// Multiplies local rotations up to the root instead of taking them from the matrix, so scale
// cannot distort the result. It is not cached and costs one step per ancestor.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return localToWorldMatrix().lossyScale();
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setForward(const Vector3& d) { setRotation(Quaternion::lookRotation(d)); }

Vector3 Transform::transformPoint(const Vector3& p) const { return localToWorldMatrix().multiplyPoint3x4(p); }
Vector3 Transform::inverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().multiplyPoint3x4(p); }
Vector3 Transform::transformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::inverseTransformDirection(const Vector3& d) const { return rotation().inverse() * d; }
Vector3 Transform::transformVector(const Vector3& v) const { return localToWorldMatrix().multiplyVector(v); }
Vector3 Transform::inverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().multiplyVector(v); }

void Transform::translate(const Vector3& delta, Space space) {
    // Self turns the delta by rotation only, so moving by 1 covers one world unit whatever the
    // scale.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vector3& e, Space space) {
    Quaternion q = Quaternion::euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * Quaternion::angleAxis(degrees, axis));
    else setRotation(Quaternion::angleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount. At (3,0,0),
    // turning 180 degrees about the y axis through (1,0,0), the offset (2,0,0) becomes (-2,0,0)
    // and the object lands at (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(d, worldUp));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before the links change, because these getters go through the
    // current parent.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // When the pose need not stay, the local values are left alone and the object moves with its
    // new parent.
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(p);
            localRotation_ = (parent_->rotation().inverse() * r).normalized();
            Vector3 ps = parent_->lossyScale();
            // Scale is divided per axis: world scale 6 under a parent scale of 2 gives local 3. An
            // axis where the parent's scale is 0 gets 0 rather than a division by zero.
            localScale_ = {ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0};
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    dirty_ = false;
    markDirty();
    sceneObject().world().parentChanged(sceneObject());
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removing first means the index counts among the other siblings. With three children, index 3
    // is clamped to 2 and the transform is inserted at the end.
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    sceneObject().world().structureChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Descends one name at a time and takes the first matching child, without trying later siblings of
// the same name if the rest of the path fails. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty parts, so leading, trailing or doubled slashes don't matter: "A//B" finds
        // the same as "A/B".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->sceneObject().name() == part && !c->sceneObject().destroyRequested()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

}  // namespace engine
