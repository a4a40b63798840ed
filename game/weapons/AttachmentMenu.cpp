#include "game/weapons/AttachmentMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/UIEvents.h"
#include "game/weapons/Attachment.h"

using namespace engine;

namespace holvane {

NL_REGISTER(AttachmentGroupUI) {
    c.field("target", &AttachmentGroupUI::target)
        .field("active", &AttachmentGroupUI::active)
        .field("screenOffset", &AttachmentGroupUI::screenOffset)
        .field("bounds", &AttachmentGroupUI::bounds)
        .op("Enable", &AttachmentGroupUI::Enable);
}

NL_REGISTER(AttachmentUIElement) {
    using E = AttachmentUIElement;
    c.field("background", &E::background)
        .field("iconDisplay", &E::iconDisplay)
        .field("atc", &E::atc)
        .field("elementId", &E::id)  // "id" names objects in scene data
        .field("assigned", &E::assigned)
        .field("assignedColor", &E::assignedColor)
        .field("unAssignedColor", &E::unAssignedColor)
        .field("highlighted", &E::highlighted)
        .op("SelectAsAssigned", &E::SelectAsAssigned);
}

// ------------------------------------------------------------------ group

void AttachmentGroupUI::onEnable() {
    Selectable::onEnable();
    sub_ = UIEvents::onEnableAttachmentUI.add([this](SceneObject* go) { Disable(go); }, this);
}

void AttachmentGroupUI::onDisable() {
    UIEvents::onEnableAttachmentUI.remove(sub_);
    Selectable::onDisable();
}

void AttachmentGroupUI::onFrame() {
    if (!target) return;
    Camera* cam = Camera::main();
    auto* rt = getComponent<RectTransform>();
    if (!cam || !rt) return;
    Vector3 p = cam->worldToScreenPoint(target->position());
    if (p.z <= 0) return;  // behind the camera
    // The offset keeps groups of parts that sit close together apart. It is in units of a
    // 720-high screen and grows with the screen's height, as the view's projection does, so
    // the groups keep their places about the weapon on every screen shape.
    Rect r = rt->rect();
    float k = UiSystem::screenSize().y / 720.f;
    Vector2 at(p.x + screenOffset.x * k, p.y - screenOffset.y * k);
    if (bounds) {
        Rect b = bounds->rect();
        float x0 = b.x + r.width * rt->pivot.x, x1 = b.x + b.width - r.width * (1 - rt->pivot.x);
        float y0 = b.y + r.height * (1 - rt->pivot.y), y1 = b.y + b.height - r.height * rt->pivot.y;
        if (x0 <= x1) at.x = mathf::clamp(at.x, x0, x1);
        if (y0 <= y1) at.y = mathf::clamp(at.y, y0, y1);
    }
    rt->setScreenPosition(at);
}

void AttachmentGroupUI::onPointerClick(const PointerEventData&) { onSubmit(); }

void AttachmentGroupUI::onSubmit() {
    UIEvents::onEnableAttachmentUI(&sceneObject());  // the other groups collapse
    if (active) Disable(nullptr);
    else Enable();
}

void AttachmentGroupUI::Enable() {
    active = true;
    Transform& t = transform();
    // An open group's list hangs over its neighbours: drawn last, it is the one a tap meets.
    t.setSiblingIndex(1 << 30);  // clamped to the end
    for (int i = 0; i < t.childCount(); ++i) t.child(i)->sceneObject().setActive(true);
}

void AttachmentGroupUI::Disable(SceneObject* go) {
    if (go == &sceneObject()) return;
    active = false;
    Transform& t = transform();
    for (int i = 1; i < t.childCount(); ++i) t.child(i)->sceneObject().setActive(false);
}

// ------------------------------------------------------------------ element

void AttachmentUIElement::onEnable() {
    Selectable::onEnable();
    sub_ = UIEvents::onAttachmentUIElementClickedNewAttachment.add(
        [this](Attachment* a, int i) { DeselectAll(a, i); }, this);
}

void AttachmentUIElement::onDisable() {
    UIEvents::onAttachmentUIElementClickedNewAttachment.remove(sub_);
    Selectable::onDisable();
}

void AttachmentUIElement::onFrame() {
    float k = mathf::clamp01(Time::deltaTime() * 5);
    float goal = highlighted || isSelected() ? 1.2f : 1.f;
    Vector3 s = transform().localScale();
    transform().setLocalScale(s + (Vector3(goal, goal, goal) - s) * k);
}

void AttachmentUIElement::onPointerEnter(const PointerEventData& e) {
    Selectable::onPointerEnter(e);
    highlighted = true;
}

void AttachmentUIElement::onPointerExit(const PointerEventData& e) {
    Selectable::onPointerExit(e);
    highlighted = false;
}

void AttachmentUIElement::onPointerClick(const PointerEventData&) { click(); }
void AttachmentUIElement::onSubmit() { click(); }

void AttachmentUIElement::click() {
    if (assigned) {
        // The interaction manager takes it off (fitting the default) and throws it out.
        UIEvents::onAttachmentUIElementClicked(atc.get(), true);
        DeselectAll(atc.get(), id);
    } else {
        // The weapon controller fits it; the other elements of its kind let go.
        UIEvents::onAttachmentUIElementClickedNewAttachment(atc.get(), id);
        SelectAsAssigned();
    }
}

void AttachmentUIElement::SetIcon(std::shared_ptr<Sprite> icon) {
    if (iconDisplay) iconDisplay->sprite = std::move(icon);
}

void AttachmentUIElement::SelectAsAssigned() {
    if (background) background->color = assignedColor;
    assigned = true;
}

// Fitting one attachment frees only its own kind's slot: the elements of the other kinds
// keep showing what is still fitted.
void AttachmentUIElement::DeselectAll(Attachment* other, int) {
    if (other && atc && other != atc.get() && &other->classInfo() != &atc->classInfo()) return;
    if (background) background->color = unAssignedColor;
    assigned = false;
}

}  // namespace holvane
