#pragma once
// Makes a screen area a slide pad for turning the view. Fingers dragging on it reach the
// object's drag handlers as usual. So that the game plays without a touch screen, it also
// turns other devices into drags on its object: mouse motion while the pointer is captured
// (a click on the pad or on no widget captures it, `releaseKey` releases it) and the
// gamepad's right stick; both move the pointer position along, as a finger would.
#include <string>

#include "engine/ui/UiSystem.h"

namespace engine {

class SlidePad : public UiElement {
    NL_CLASS(SlidePad, UiElement)
public:
    bool captureOnClick = true;
    bool mouseLook = true;
    bool gamepadLook = true;
    float gamepadSpeed = 800;  // pixels per second at full stick
    std::string releaseKey = "escape";

    void uiUpdate() override;
    void onDisable() override;

private:
    void deliver(Vector2 delta, Vector2 position);
    void endDrag(Vector2 position);
    bool dragging_ = false;
};

}  // namespace engine
