#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Text;
}

// The on-screen frame-rate counter, coloured by how healthy the rate is.
class GetGameInformation : public engine::Behaviour {
    NL_CLASS(GetGameInformation, engine::Behaviour)
public:
    bool showFPS = true;
    bool showMinimumFrameRate = false;
    bool showMaximumFrameRate = false;
    float fpsRefreshRate = 0.5f;  // seconds between updates
    engine::Ref<engine::Text> fpsObject;
    engine::Color appropriateValueColor{0.35f, 0.85f, 0.45f, 1};
    engine::Color intermediateValueColor{0.95f, 0.8f, 0.3f, 1};
    engine::Color badValueColor{0.9f, 0.25f, 0.2f, 1};
    float fpsTimer = 0;
    float fps = 0;
    float minFps = 0;
    float maxFps = 0;
    std::string text;

    void onFirstFrame() override;
    void onFrame() override;

    // "<color=#RRGGBB>60</color>", coloured by the thresholds 15 and 45 fps.
    std::string coloured(float v) const;
};
