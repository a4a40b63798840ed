/*
 * Finds a graphic's screen rectangle by working out its layout node afresh on each call, and
 * registers the fields scene data can set.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

Rect Graphic::rect() const { return ui::layout::toScreen(ui::layout::nodeOf(sceneObject())); }

NL_REGISTER(Graphic) { c.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

}  // namespace engine
