/*
 * Samples the frame rate from the length of a single frame, at intervals counted by fpsTimer, and
 * sends it to fpsObject as colour-tagged text. onFrame derives fps, updates the running extremes
 * and has coloured format each number shown. With showFPS off, the first frame destroys the
 * display's scene object and later frames return at once.
 */
#include "game/shell/GetGameInformation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"

using namespace engine;

NL_REGISTER(GetGameInformation) {
    c.field("showFPS", &GetGameInformation::showFPS)
        .field("showMinimumFrameRate", &GetGameInformation::showMinimumFrameRate)
        .field("showMaximumFrameRate", &GetGameInformation::showMaximumFrameRate)
        .field("fpsRefreshRate", &GetGameInformation::fpsRefreshRate)
        .field("fpsObject", &GetGameInformation::fpsObject)
        .field("appropriateValueColor", &GetGameInformation::appropriateValueColor)
        .field("intermediateValueColor", &GetGameInformation::intermediateValueColor)
        .field("badValueColor", &GetGameInformation::badValueColor)
        .field("fpsTimer", &GetGameInformation::fpsTimer)
        .field("fps", &GetGameInformation::fps)
        .field("minFps", &GetGameInformation::minFps)
        .field("maxFps", &GetGameInformation::maxFps)
        .field("text", &GetGameInformation::text);
}

void GetGameInformation::onFirstFrame() {
    if (showFPS) fpsTimer = fpsRefreshRate;
    else if (fpsObject) world().destroy(fpsObject->sceneObject());
    // Starting at the largest float lets the first sample win std::min, even over a value set
    // through the registered field.
    minFps = std::numeric_limits<float>::max();
}

std::string GetGameInformation::coloured(float v) const {
    // The band is picked before rounding, so 44.6 prints as 45 but still has
    // intermediateValueColor.
    const Color& c = v < 15 ? badValueColor : v < 45 ? intermediateValueColor : appropriateValueColor;
    return "<color=#" + c.toHex() + ">" + std::to_string(std::lround(v)) + "</color>";
}

void GetGameInformation::onFrame() {
    if (!showFPS) return;
    float dt = Time::deltaTime();
    fpsTimer -= dt;
    // A stopped clock gives no rate to show.
    if (fpsTimer > 0 || dt <= 0) return;
    fps = 1.f / dt;
    // Only the sampled frames reach the extremes; a slow frame between two refreshes leaves minFps
    // as it was.
    minFps = std::min(minFps, fps);
    maxFps = std::max(maxFps, fps);
    fpsTimer = fpsRefreshRate;
    text = strings::format("hud.fps.current", {{"value", coloured(fps)}}) + "\n";
    if (showMinimumFrameRate) text += strings::format("hud.fps.min", {{"value", coloured(minFps)}}) + "\n";
    if (showMaximumFrameRate) text += strings::format("hud.fps.max", {{"value", coloured(maxFps)}});
    if (fpsObject) fpsObject->setText(text);
}
