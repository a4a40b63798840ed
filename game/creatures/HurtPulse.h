#pragma once
// A red edge over the screen that flares each time the player is hurt (by a creature's
// strike, a hurt volume, a fall) and fades out again. On a full-screen raw image.
#include "engine/core/Behaviour.h"

namespace engine {
class RawImage;
}

namespace holvane {

class PlayerStats;

class HurtPulse : public engine::Behaviour {
    NL_CLASS(HurtPulse, engine::Behaviour)
public:
    engine::Ref<PlayerStats> player;  // empty: the first in the scene
    float peakAlpha = 0.85f;
    float fadeTime = 0.7f;  // s from the peak to nothing

    float alpha() const { return alpha_; }
    void Pulse();

    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

private:
    engine::Ref<engine::RawImage> image_;
    float alpha_ = 0;
    int listener_ = 0;
};

}  // namespace holvane
