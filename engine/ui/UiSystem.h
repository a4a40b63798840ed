#pragma once
// The interface's engine side: lays out the canvases, delivers pointer events (mouse and
// every finger) to widgets and to colliders, moves keyboard and gamepad focus between
// selectables, and fills the draw list each frame (canvases first, then whatever
// behaviours draw in their onDraw pass through ui::drawTexture / drawRect / drawText).
//
// Frame order: the input system publishes the devices, then this system handles the
// pointers and navigation (so widget values are current in every frame step); in the
// drawing pass it lays out again and draws.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class Dropdown;
class Texture;
class Font;
class RectTransform;

// A behaviour the interface system steps itself (after the pointers, before frame steps).
class UiElement : public Behaviour {
    NL_CLASS(UiElement, Behaviour)
public:
    void onEnable() override;
    void onDisable() override;
    // After pointer events, every frame (unscaled time; runs while the game is paused).
    virtual void uiUpdate() {}
    // Before each layout: push values into child rectangles and graphics.
    virtual void uiRefresh() {}
};

class UiSystem : public System {
public:
    UiSystem();
    ~UiSystem() override;
    static UiSystem& of(World& w);
    static UiSystem* current();

    void frameBegin(World& w) override;
    void draw(World& w) override;

    // Screen size in pixels (the platform's Screen).
    static Vector2 screenSize();
    // The part of the screen that is safe to use on phones; the whole screen by default.
    Rect safeArea() const;
    void setSafeArea(const Rect& pixels) { safeArea_ = pixels; hasSafeArea_ = true; }

    // ---- Hit testing ----
    // The topmost raycast-target graphic under a screen point (widgets only), or null.
    Graphic* raycast(Vector2 pixels);
    // All raycast-target graphics under the point, topmost first.
    std::vector<Graphic*> raycastAll(Vector2 pixels);
    // Whether a widget is under the pointer (-1 mouse, else a finger id).
    bool isPointerOverWidget(int pointerId = -1) const;
    SceneObject* hovered(int pointerId = -1) const;
    float dragThreshold = 5;  // pixels

    // ---- Focus ----
    Selectable* selected() const;
    void setSelected(Selectable* s);
    bool navigationEnabled = true;

    // ---- Drop-down lists ----
    Dropdown* expandedDropdown() const;
    void setExpandedDropdown(Dropdown* d);

    // Lays out now (tests read rect() without stepping).
    void layout();

    // ---- Registration (by the components) ----
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void addElement(UiElement* e);
    void removeElement(UiElement* e);
    const std::vector<UiElement*>& elements() const { return elements_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Rect safeArea_;
    bool hasSafeArea_ = false;
    std::vector<UiElement*> elements_;
};

namespace ui {
// Immediate-mode drawing for onDraw passes, in screen pixels (top-left origin, y down),
// appended in call order after the canvases. A null texture draws a plain colour.
void drawTexture(const Rect& pixels, const std::shared_ptr<Texture>& texture, const Color& color = Color::white());
void drawTexture(const Rect& pixels, const std::shared_ptr<Texture>& texture, Vector2 uvMin, Vector2 uvMax,
                 const Color& color = Color::white());
void drawRect(const Rect& pixels, const Color& color);
// One line or a wrapped block of text (rich-text colour tags apply), top-left aligned.
void drawText(const Rect& pixels, std::string_view text, float fontSize, const Color& color = Color::white());
}  // namespace ui

}  // namespace engine
