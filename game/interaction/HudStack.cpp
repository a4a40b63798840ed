/*
 * Places active child rectangles one after another from the top-left corner, recomputing the whole
 * row or column on each refresh, so removed entries leave no gap.
 */
#include "game/interaction/HudStack.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace holvane {

NL_REGISTER(HudStack) { c.field("vertical", &HudStack::vertical).field("spacing", &HudStack::spacing); }

void HudStack::uiRefresh() {
    float at = 0;
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::SceneObject& o = t.child(i)->sceneObject();
        auto* rt = o.getComponent<engine::RectTransform>();
        // Hidden children and those awaiting destruction take up no room.
        if (!rt || !o.activeSelf() || o.destroyRequested()) continue;
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        // Y grows upwards, hence the minus: two entries 20 high with spacing 4 land at 0 and -24.
        rt->anchoredPosition = vertical ? engine::Vector2(0, -at) : engine::Vector2(at, 0);
        at += (vertical ? rt->sizeDelta.y : rt->sizeDelta.x) + spacing;
    }
}

}  // namespace holvane
