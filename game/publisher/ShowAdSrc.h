#pragma once
// Interstitial hooks: each time their object is shown, the SDK is asked for a full-screen
// advertisement. Not gated by the region check or the date.
#include "engine/core/Behaviour.h"

class ShowAdSrc : public engine::Behaviour {
    NL_CLASS(ShowAdSrc, engine::Behaviour)
public:
    void onEnable() override;
};

// The same hook on the white (light-themed) panels.
class ShowWhiteAd : public engine::Behaviour {
    NL_CLASS(ShowWhiteAd, engine::Behaviour)
public:
    void onEnable() override;
};
