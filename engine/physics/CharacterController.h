#pragma once
// A walking capsule moved by Move(): it sweeps through the world, slides along walls and
// floors, climbs steps up to stepOffset and slopes up to slopeLimit, and is never pushed.
// The capsule stays upright whatever the object's rotation; `center` is a local offset.
// Dynamic bodies collide with it (both get contact notifications) and triggers notice it;
// the static world it walks against sends none.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CharacterController : public Collider {
    NL_CLASS(CharacterController, Collider)
public:
    enum CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.5f;
    float height = 2.f;         // total, both caps included
    float slopeLimit = 45.f;    // degrees; steeper ground blocks like a wall
    float stepOffset = 0.3f;    // metres of ledge it steps onto
    float skinWidth = 0.08f;    // gap it keeps to what it touches
    float minMoveDistance = 0.001f;  // shorter moves are skipped

    // Moves by `motion` (world metres) and reports what the capsule touched on the way.
    std::uint8_t Move(const Vector3& motion);
    bool isGrounded() const { return grounded_; }
    std::uint8_t collisionFlags() const { return flags_; }
    // Of the last move: its displacement over that frame's time.
    Vector3 velocity() const { return velocity_; }

    void describe(physics::detail::ShapeDesc& out) const override;

private:
    bool grounded_ = false;
    std::uint8_t flags_ = None;
    Vector3 velocity_;
};

}  // namespace engine
