#pragma once
// Rectangle layout shared by RectTransform::rect() and the interface system's passes (not
// for game code). Local rectangles are in canvas units with y up; `scale` and `offset` map a
// node's local frame to canvas units (its own and its ancestors' local scales).
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

class SceneObject;
class Canvas;

namespace ui::layout {

struct Node {
    Vector2 min, max;           // local rectangle
    Vector2 scale{1, 1};        // local frame -> canvas units
    Vector2 offset;
    float canvasScale = 1;      // pixels per canvas unit
    float screenHeight = 0;     // pixels
};

// The root node of a canvas: the screen within its safe-area insets.
Node root(const Canvas* canvas);
// A child's node from its parent's (objects without a RectTransform fill the parent).
Node child(const Node& parent, SceneObject& object);
// The node's rectangle in screen pixels (y down).
Rect toScreen(const Node& n);
// Pixels per local unit of the node.
inline float pixelScale(const Node& n) { return n.canvasScale * n.scale.x; }
// The root canvas above an object (or on it), or null.
Canvas* rootCanvas(const SceneObject& object);
// The node of any object under a canvas, computed from its root canvas down.
Node nodeOf(SceneObject& object);

}  // namespace ui::layout
}  // namespace engine
