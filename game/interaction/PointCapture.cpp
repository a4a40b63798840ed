/*
 * Fills `progress` while a collider tagged Player stays in the trigger, drains it otherwise if so
 * set, and at 100 raises the event and destroys the zone's object. The trigger callbacks switch
 * `beingCaptured` and create or remove the UI; onFrame drains, tests for completion and passes
 * `progress` to the slider. Once `captured` is set, the callbacks and onFrame return at once.
 */
#include "game/interaction/PointCapture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace holvane {

NL_REGISTER(PointCapture::Events) { c.field("OnCapture", &holvane::PointCapture::Events::OnCapture); }

NL_REGISTER(PointCapture) {
    using P = holvane::PointCapture;
    c.field("events", &P::events)
        .field("captureSpeed", &P::captureSpeed)
        .field("loseProgressIfNoCapturing", &P::loseProgressIfNoCapturing)
        .field("losingProgressCaptureSpeed", &P::losingProgressCaptureSpeed)
        .field("beingCaptured", &P::beingCaptured)
        .field("captured", &P::captured)
        .field("progress", &P::progress)
        .field("ui", &P::ui)
        .op("OnCapture", &P::OnCapture);
}


void PointCapture::onFirstFrame() {
    progress = 0;
    captured = false;
    if (captureSpeed <= 0 && !reportedNoSpeed_) {
        reportedNoSpeed_ = true;
        log::error(sceneObject().path() + ": PointCapture: captureSpeed is " + std::to_string(captureSpeed) +
                   "; the zone can never be captured");
    }
}

void PointCapture::onTriggerStay(Collider& other) {
    if (captured || !other.compareTag("Player")) return;
    if (!beingCaptured && !ui) {
        if (auto t = loadTemplate("PointCaptureUI")) ui = instantiate(*t);
    }
    beingCaptured = true;
    // Added per call: at the default speed of 10, a delta of 0.02 s adds 0.2.
    progress += Time::deltaTime() * captureSpeed;
}

void PointCapture::onTriggerExit(Collider& other) {
    if (captured || !other.compareTag("Player")) return;
    beingCaptured = false;
    if (ui) world().destroy(*ui);
    ui = nullptr;
}

void PointCapture::onFrame() {
    if (captured) return;
    // The last step may land just below 0, where the `> 0` test stops the drain: 0.1 less 0.16
    // gives -0.06.
    if (!beingCaptured && progress > 0 && loseProgressIfNoCapturing)
        progress -= Time::deltaTime() * losingProgressCaptureSpeed;
    if (progress >= 100) {
        // Set before OnCapture, so that no later callback or frame can start the ending again.
        captured = true;
        OnCapture();
        return;
    }
    if (ui)
        if (Transform* p = ui->transform().find("Progress"))
            if (auto* s = p->sceneObject().getComponent<Slider>()) s->setValue(progress);
}

void PointCapture::OnCapture() {
    events.OnCapture.invoke();
    log::info("You captured the point!");
    if (ui) world().destroy(*ui);
    ui = nullptr;
    world().destroy(sceneObject());
}

}  // namespace holvane
