#pragma once
// Steps every enabled animator once per frame, after the behaviours' frame steps and
// routines, on scaled time (or unscaled, per animator).
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

class AnimationSystem final : public System {
public:
    static AnimationSystem& of(World& w);
    void frameUpdate(World& w) override;
    std::size_t animatorCount() const;

private:
    friend class Animator;
    std::vector<Animator*> animators_;
    bool dirty_ = false;
};

}  // namespace engine
