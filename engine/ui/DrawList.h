#pragma once
// What the interface wants on screen this frame, in screen pixels (top-left origin, y down),
// in back-to-front order. The interface layer fills it; the renderer draws it last.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Texture;

struct UiQuad {
    Vector2 min, max;                       // pixels
    Vector2 uvMin{0, 0}, uvMax{1, 1};       // uv 0,0 = top-left of the texture
    Color color = Color::white();           // multiplies the texture (or is the colour when none)
    std::shared_ptr<Texture> texture;       // null: plain colour
    Vector2 clipMin{-1e9f, -1e9f}, clipMax{1e9f, 1e9f};  // scissor rectangle in pixels
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
    // The interface pass fills the list when it is first read in a frame, so a headless
    // run that draws nothing lays nothing out. uiDrawList() runs it once.
    void (*pendingFill)(void* owner) = nullptr;
    void* pendingOwner = nullptr;
};

// The list for the current frame (filled by the interface pass, read by the renderer).
UiDrawList& uiDrawList();

}  // namespace engine
