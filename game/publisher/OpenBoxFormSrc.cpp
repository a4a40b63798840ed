/*
 * Sets presses against a steady drain, with the bar's own fillAmount as the only store of
 * progress. onEnable empties the bar and draws a new threshold and step; OnClickOpenBox stops the
 * drain, adds the step and tests the threshold, and OnUpOpenBox lets onFrame drain again.
 */
#include "game/publisher/OpenBoxFormSrc.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"

using namespace engine;

NL_REGISTER(OpenBoxFormSrc) {
    c.field("btnOpen", &OpenBoxFormSrc::btnOpen)
        .field("bar2", &OpenBoxFormSrc::bar2)
        .field("boxImg", &OpenBoxFormSrc::boxImg)
        .field("isUp", &OpenBoxFormSrc::isUp)
        .field("value1", &OpenBoxFormSrc::value1)
        .field("value2", &OpenBoxFormSrc::value2)
        .op("OnClickOpenBox", &OpenBoxFormSrc::OnClickOpenBox)
        .op("OnUpOpenBox", &OpenBoxFormSrc::OnUpOpenBox);
}

namespace {
// At this rate a full bar takes about 6.7 seconds to empty.
constexpr float kDrainPerSecond = 0.15f;

// Each scale component a fifth of the way toward `target`.
void easeScale(const Ref<SceneObject>& o, float target) {
    if (!o) return;
    Transform& t = o->transform();
    Vector3 s = t.localScale();
    // Runs once per press or release, not per frame: from 1.0 toward 1.3 the first press gives
    // 1.06 and a second in a row 1.108.
    t.setLocalScale({s.x + (target - s.x) * 0.2f, s.y + (target - s.y) * 0.2f, s.z + (target - s.z) * 0.2f});
}
}  // namespace

void OpenBoxFormSrc::onCreate() { resetBar(); }

void OpenBoxFormSrc::onEnable() {
    resetBar();
    value1 = engine::random().range(0.f, 1.f);
    // Even the smallest step fills the bar in about 20 presses if nothing drains.
    value2 = engine::random().range(0.05f, 0.3f);
}

void OpenBoxFormSrc::resetBar() {
    if (!bar2) {
        log::warning("OpenBoxFormSrc: no fill bar (bar2) assigned");
        return;
    }
    bar2->type = Image::Type::Filled;
    bar2->fillMethod = Image::FillMethod::Horizontal;
    bar2->fillOrigin = 0;  // from the left
    bar2->fillAmount = 0;
}

float OpenBoxFormSrc::fill() const { return bar2 ? bar2->fillAmount : 0.f; }

void OpenBoxFormSrc::setFill(float f) {
    if (bar2) bar2->setFillAmount(std::clamp(f, 0.f, 1.f));
}

void OpenBoxFormSrc::OnClickOpenBox() {
    easeScale(btnOpen, 1.3f);
    easeScale(boxImg, 1.5f);
    setFill(fill() + value2);
    isUp = false;
    if (fill() >= value1) {
        log::info("弹出激励");
        sceneObject().setActive(false);
    }
}

void OpenBoxFormSrc::OnUpOpenBox() {
    easeScale(btnOpen, 1.f);
    easeScale(boxImg, 1.f);
    isUp = true;
}

void OpenBoxFormSrc::onFrame() {
    // Scaling by the frame time keeps the drain the same at any frame rate.
    if (isUp) setFill(fill() - kDrainPerSecond * Time::deltaTime());
}
