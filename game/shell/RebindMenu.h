#pragma once
// The rebinding part of the Controls panels: one RebindRow per action the player uses,
// with its keyboard/mouse and gamepad bindings; a row's button listens for the next key or
// button (Escape cancels) and a control another action had is swapped to it. The player's
// bindings are overrides over the shipped action asset, kept in the preference store. The
// touch layout (button size and opacity) is set here too; the touch controls apply it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace engine {
class Image;
class ScrollRect;
class InputAction;
class InputActionAsset;
class InputRebindOperation;
class Slider;
class Text;
struct InputRebindResult;
}  // namespace engine

class RebindRow;

class RebindMenu : public engine::Behaviour {
    NL_CLASS(RebindMenu, engine::Behaviour)
public:
    RebindMenu();
    ~RebindMenu() override;

    engine::Ref<engine::Text> message;  // "Press a key…", what a rebinding did
    engine::Ref<engine::ScrollRect> list;  // the rows: a row chosen with keys or a gamepad is scrolled into sight
    // The touch layout's widgets: the three size buttons' backgrounds (the chosen one is
    // lit), the opacity slider and its read-out.
    engine::Ref<engine::Image> touchSmall, touchMedium, touchLarge;
    engine::Ref<engine::Slider> touchOpacity;
    engine::Ref<engine::Text> touchOpacityText;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    void ResetControls();
    void SetTouchButtonSize(int size);  // 0 small, 1 medium, 2 large
    void SetTouchOpacity(float opacity);

    // Called by a row's buttons.
    void listen(RebindRow& row, bool gamepad);
    bool listening() const;
    // The asset being edited: the running input manager's, or (in the menu, before any
    // level) a copy of the shipped one with the stored overrides.
    engine::InputActionAsset* asset() const { return asset_.get(); }

private:
    void pickAsset();
    void refresh();
    void done(const engine::InputRebindResult& r);
    std::string actionTitle(const engine::InputAction* action, int binding) const;
    void showTouchLayout();
    std::shared_ptr<engine::InputActionAsset> asset_;
    std::unique_ptr<engine::InputRebindOperation> op_;
    engine::Ref<RebindRow> listeningRow_;
    bool listeningGamepad_ = false;
    bool ownCopy_ = false;
    // The press that ended a listen also clicks or submits the row under it (its release
    // clicks it, for the mouse): no new listen starts until the frame after it is let go.
    std::uint64_t quietFrame_ = 0;
    int opacityHook_ = 0;
    engine::Ref<engine::Slider> hooked_;
};

// One line of the panel: an action (or a part of a composite, "Movement" "up") and the text
// of its two binding buttons. A fixed text stands for a control that is not rebound here
// (the mouse look, the wheel).
class RebindRow : public engine::Behaviour {
    NL_CLASS(RebindRow, engine::Behaviour)
public:
    std::string title;   // what the player reads: "Jump"
    std::string action;  // "Jumping" (any map of the asset), or "Map/Action"
    std::string part;    // a composite's part ("up"); empty for a plain binding
    engine::Ref<engine::Text> keyboardLabel, gamepadLabel;
    std::string keyboardFixed, gamepadFixed;

    void ListenKeyboard();
    void ListenGamepad();
    // The binding this row shows for a scheme; -1 when it has none (or a fixed text).
    int binding(bool gamepad) const;
    void show(const engine::InputActionAsset* asset, bool listeningKeyboard, bool listeningGamepad);
};

// A row's binding button. Left and right keep to its row (the nearest widget in that
// direction can be one below it, in the touch layout).
class RebindCell : public engine::Button {
    NL_CLASS(RebindCell, engine::Button)
public:
    bool onMove(engine::Vector2 direction) override;
};
