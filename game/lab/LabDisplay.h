#pragma once
// A screen in the world: paints the text label on its object (an engine::Text, which
// draws nothing by itself outside a canvas) into the texture of the quad beside it, so
// keypad displays, monitors and device labels show their text in the room.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

class LabDisplay : public engine::Behaviour {
    NL_CLASS(LabDisplay, engine::Behaviour)
public:
    engine::Vector2 resolution{256, 64};           // texture pixels; the label's font size is in these
    engine::Color background{0.01f, 0.04f, 0.03f, 1};
    float padding = 6;                               // pixels kept clear at the edges
    float brightness = 1;                            // multiplies the unlit screen colour

    void onEnable() override;
    void onAfterFrame() override;
    // Paints now (tests, and the first frame).
    void repaint();
    const std::shared_ptr<engine::Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<engine::Texture> texture_;
    std::string painted_;
    engine::Color paintedColor_;
    int paintedSize_ = -1;
    bool dirty_ = true;
};
