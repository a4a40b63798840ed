#pragma once
// The tap-to-open box screen: each press fills the bar a little, the bar drains while the
// button is up, and a full enough bar opens the box (the rewarded video's cue).
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
}

class OpenBoxFormSrc : public engine::Behaviour {
    NL_CLASS(OpenBoxFormSrc, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> btnOpen;  // the tap button
    engine::Ref<engine::Image> bar2;           // horizontal fill bar
    engine::Ref<engine::SceneObject> boxImg;   // the box picture
    bool isUp = false;                         // the button is released
    float value1 = 0;                          // fill at which the box opens
    float value2 = 0;                          // fill added per tap

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

    void OnClickOpenBox();  // pointer down on btnOpen
    void OnUpOpenBox();     // pointer up on btnOpen

    float fill() const;

private:
    void resetBar();
    void setFill(float f);
};
