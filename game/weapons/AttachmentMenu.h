#pragma once
// The attachment menu shown while a weapon is inspected: one group per attachment kind,
// kept over that part of the weapon on screen, opened by a click, a tap or the gamepad's
// submit; one element per attachment offered, which fits, swaps or removes it.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace holvane {

class Attachment;

class AttachmentGroupUI : public engine::Selectable, public engine::IPointerClickHandler {
    NL_CLASS(AttachmentGroupUI, engine::Selectable)
public:
    engine::Ref<engine::Transform> target;  // the weapon part the group points at
    bool active = false;                    // expanded
    engine::Vector2 screenOffset;           // from the target's screen point, canvas units, y up
    // The group stays inside this area, clear of the touch controls and the HUD's panels.
    engine::Ref<engine::RectTransform> bounds;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onPointerClick(const engine::PointerEventData&) override;
    void onSubmit() override;

    void Enable();
    void Disable(engine::SceneObject* go);

private:
    int sub_ = 0;
};

class AttachmentUIElement : public engine::Selectable, public engine::IPointerClickHandler {
    NL_CLASS(AttachmentUIElement, engine::Selectable)
public:
    engine::Ref<engine::Image> background, iconDisplay;
    engine::Ref<holvane::Attachment> atc;
    int id = 0;  // index in the weapon's compatible list of its kind
    bool assigned = false;
    engine::Color assignedColor{0.3f, 0.75f, 0.45f, 1};
    engine::Color unAssignedColor{0.15f, 0.16f, 0.17f, 0.9f};
    bool highlighted = false;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onPointerEnter(const engine::PointerEventData& e) override;
    void onPointerExit(const engine::PointerEventData& e) override;
    void onPointerClick(const engine::PointerEventData&) override;
    void onSubmit() override;

    void SetIcon(std::shared_ptr<engine::Sprite> icon);
    void SelectAsAssigned();
    void DeselectAll(holvane::Attachment* other, int otherId);

private:
    void click();
    int sub_ = 0;
};

}  // namespace holvane
