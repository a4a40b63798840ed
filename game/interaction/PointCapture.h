#pragma once
// A capture zone: fills while the player stands inside, empties (if set to) while nobody
// does, and once full raises its event and goes away.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class SceneObject;
}

namespace holvane {

class PointCapture : public engine::Behaviour {
    NL_CLASS(PointCapture, engine::Behaviour)
public:
    struct Events {
        NL_RECORD(Events)
        engine::Event OnCapture;
    };

    Events events;
    float captureSpeed = 10;  // progress per second with the player inside
    bool loseProgressIfNoCapturing = true;
    float losingProgressCaptureSpeed = 10;  // progress lost per second with nobody inside
    bool beingCaptured = false;
    bool captured = false;
    float progress = 0;  // 0..100
    engine::Ref<engine::SceneObject> ui;

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    virtual void OnCapture();

private:
    bool reportedNoSpeed_ = false;
};

}  // namespace holvane
