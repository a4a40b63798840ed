/*
 * Listens for the player's damage event, jumps the image's opacity to its peak and lowers it a
 * little each frame.
 */
#include "game/creatures/HurtPulse.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerStats.h"

using namespace engine;

namespace holvane {

NL_REGISTER(HurtPulse) {
    c.field("player", &HurtPulse::player)
        .field("peakAlpha", &HurtPulse::peakAlpha)
        .field("fadeTime", &HurtPulse::fadeTime)
        .op("Pulse", &HurtPulse::Pulse);
}

void HurtPulse::onFirstFrame() {
    image_ = Ref<RawImage>(getComponent<RawImage>());
    if (!player) player = Ref<PlayerStats>(world().findObjectOfType<PlayerStats>());
    // The callback holds a bare pointer to this object, which is why onDestroy has to remove it.
    if (player) listener_ = player->events.OnDamage.addListener([this] { Pulse(); });
    if (image_) image_->color.a = 0;
}

// Sets the value instead of adding to it, so a hit during a fade starts again from the peak.
void HurtPulse::Pulse() { alpha_ = peakAlpha; }

void HurtPulse::onFrame() {
    // A straight-line fade: with 0.85 over 0.7 s, half the time takes off 0.425. The test above
    // the division keeps a fadeTime of 0 out of it.
    if (fadeTime > 0) alpha_ = std::max(0.f, alpha_ - peakAlpha * Time::deltaTime() / fadeTime);
    else alpha_ = 0;
    if (image_) image_->color.a = alpha_;
}

void HurtPulse::onDestroy() {
    if (player && listener_) player->events.OnDamage.removeListener(listener_);
}

}  // namespace holvane
