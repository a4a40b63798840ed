/*
 * Scrolls a compass strip with the player's yaw and places an icon on it for each registered
 * object. Elements register through the shared Compass instance, which spawns an icon under the
 * strip and stores its image in the element; while a player and strip are set, each frame then
 * moves these icons by bearing. Removing an element takes it off the list and destroys its spawned
 * icon.
 */
#include "game/interaction/Compass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Compass) {
    using C = holvane::Compass;
    c.field("compass", &C::compass)
        .field("player", &C::player)
        .field("compassText", &C::compassText)
        .field("compassElementIcon", &C::compassElementIcon)
        .field("compassElements", &C::compassElements);
}

NL_REGISTER(CompassElement) {
    using E = holvane::CompassElement;
    c.field("icon", &E::icon)
        .field("image", &E::image)
        .field("elementId", &E::id)  // "id" names the object in scene data
        .field("addOnStart", &E::addOnStart)
        .op("Add", &E::Add)
        .op("Remove", &E::Remove);
}


void Compass::onCreate() {
    // An extra compass removes only its own component and leaves its scene object in place.
    if (!Instance) Instance = this;
    else if (Instance.get() != this) world().destroy(*this);
}

void Compass::onFrame() {
    if (!player) {
        if (!reportedNoPlayer_) {
            reportedNoPlayer_ = true;
            log::error(sceneObject().path() + ": Compass: no player set; the strip stands still");
        }
        return;
    }
    if (!compass) {
        if (!reportedNoStrip_) {
            reportedNoStrip_ = true;
            log::error(sceneObject().path() + ": Compass: no compass strip set");
        }
        return;
    }
    float yaw = player->localEulerAngles().y;
    // A full turn shifts the texture by one whole width: yaw 90 starts it at 0.25.
    compass->uvRect = {yaw / 360.f, 0, 1, 1};
    if (compassText) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.0f", yaw);
        compassText->setText(buf);
    }
    // Elements destroyed without being removed leave empty references, which must go before the
    // loop dereferences them.
    std::erase_if(compassElements, [](const Ref<CompassElement>& e) { return !e; });
    for (auto& e : compassElements) {
        if (!e->image) continue;
        if (auto* r = e->image->getComponentInParent<RectTransform>()) r->anchoredPosition = GetElementPositionInCompass(*e);
    }
}

Vector2 Compass::GetElementPositionInCompass(const CompassElement& element) const {
    if (!player) return {};
    Vector3 fw = player->forward();
    Vector2 f{fw.x, fw.z};
    Vector3 p = player->position();
    Vector2 d = element.GetVector2Pos() - Vector2{p.x, p.z};
    float a = 0;
    // With a direction too short to measure, such as an object right on the player, the angle and
    // so the offset stay 0.
    if (f.magnitude() * d.magnitude() >= 1e-15f) a = Vector2::angle(f, d);
    // The angle carries no side, so the cross product supplies it: facing +z (0, 1) with the
    // object toward +x (1, 0) gives +1. On a strip 720 wide that 90 degrees lands at 90 * 720 /
    // 360 = 180.
    float s = f.y * d.x - f.x * d.y >= 0 ? 1.f : -1.f;
    float width = 0;
    if (compass)
        if (auto* r = compass->getComponent<RectTransform>()) width = r->size().x;
    return {s * a * width / 360.f, 0};
}

void Compass::AddCompassElement(CompassElement* element) {
    if (!element) return;
    if (std::find(compassElements.begin(), compassElements.end(), element) != compassElements.end()) return;
    if (!compass || !compassElementIcon) {
        log::error(sceneObject().path() + ": Compass: no strip or icon template to show " + element->sceneObject().name());
        return;
    }
    SceneObject* icon = instantiate(*compassElementIcon, &compass->transform());
    if (!icon) return;
    Transform* first = icon->transform().childCount() > 0 ? icon->transform().child(0) : nullptr;
    // A template without a child leaves image null; the element is still listed, and onFrame skips
    // it.
    element->image = first ? first->sceneObject().getComponent<Image>() : nullptr;
    if (element->image && element->icon) element->image->sprite = element->icon;
    compassElements.push_back(element);
}

void Compass::RemoveCompassElement(CompassElement* element) {
    if (!element) return;
    std::erase(compassElements, element);
    // The icon is the spawned copy around the image: remove it whole.
    if (element->image) {
        Transform* t = &element->image->transform();
        // Climbs from the image to the spawned root, but never to the strip itself, which would
        // otherwise be destroyed along with the other icons.
        if (t->parent() && compass && t->parent() != &compass->transform()) t = t->parent();
        world().destroy(t->sceneObject());
    }
    element->image = nullptr;
}

void CompassElement::onFirstFrame() {
    // Done on the first frame and not earlier, because Add does nothing until a Compass has set
    // Instance in its onCreate.
    if (addOnStart) Add();
}

// A tracked object that goes away takes its icon with it.
void CompassElement::onDestroy() {
    if (Compass::Instance && image && !world().tearingDown()) Compass::Instance->RemoveCompassElement(this);
}

void CompassElement::Add() {
    if (Compass::Instance) Compass::Instance->AddCompassElement(this);
}

void CompassElement::Remove() {
    if (Compass::Instance) Compass::Instance->RemoveCompassElement(this);
}

Vector2 CompassElement::GetVector2Pos() const {
    Vector3 p = transform().position();
    return {p.x, p.z};
}

}  // namespace holvane
