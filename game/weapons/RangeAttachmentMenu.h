#pragma once
// The range's attachment menu while a weapon is inspected: one group per attachment kind
// over the weapon, one element per attachment the weapon takes (the default left out),
// the fitted one marked. Fades in while the inspect state runs, out when it ends.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class CanvasGroup;
class Template;
class Text;
}  // namespace engine

namespace holvane {

class AttachmentGroupUI;
class Attachment;
class WeaponController;

class RangeAttachmentMenu : public engine::Behaviour {
    NL_CLASS(RangeAttachmentMenu, engine::Behaviour)
public:
    engine::Ref<WeaponController> controller;
    engine::Ref<engine::CanvasGroup> inspectionUI;
    engine::Ref<engine::Text> weaponDisplayText;
    std::shared_ptr<engine::Template> element;  // one entry
    // Barrels, scopes, stocks, grips, magazines, flashlights, lasers.
    std::vector<engine::Ref<AttachmentGroupUI>> groups;
    engine::Color usingAttachmentColor{0.3f, 0.75f, 0.45f, 1};
    engine::Color notUsingAttachmentColor{0.1f, 0.12f, 0.13f, 0.92f};
    float spacing = 62;  // canvas units between entries

    bool inspecting() const { return inspecting_; }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void Generate();

private:
    void group(const std::vector<Attachment*>& list, AttachmentGroupUI* g, Attachment* fitted, Attachment* byDefault);
    bool inspecting_ = false;
    bool recapture_ = false;  // the mouse was looking when the inspection began
    int sub_ = 0;
};

}  // namespace holvane
