#pragma once
// A choice among options: shows the chosen option's text; a click (or submit) opens the
// list below it (above when there is no room), where a click, or up/down and submit,
// picks one. Picking a different option raises onValueChanged with its index.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
    NL_CLASS(Dropdown, Selectable)
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;  // shows the chosen option; the list uses its font size and colour
    EventT<int> onValueChanged;
    float itemHeight = 0;   // canvas units; 0: the drop-down's own height
    Color listColor{0.12f, 0.12f, 0.14f, 0.96f};
    Color itemHighlightColor{0.3f, 0.32f, 0.38f, 1};
    Color itemTextColor{0.92f, 0.92f, 0.92f, 1};

    void setValue(int v);
    void setValueWithoutNotify(int v);
    int getValue() const { return value; }
    void clearOptions();
    void addOptions(const std::vector<std::string>& more);
    void refreshShownValue();

    void show();
    void hide();
    bool expanded() const;
    // While open: the list's rectangle and one row's rectangle, in pixels.
    Rect listRect() const;
    Rect itemRect(int index) const;
    int highlighted() const { return highlighted_; }
    void setHighlighted(int i);

    void onPointerClick(const PointerEventData&) override;
    void onSubmit() override;
    bool onCancel() override;
    bool onMove(Vector2 dir) override;
    void uiRefresh() override;
    void onDisable() override;

private:
    int highlighted_ = -1;
};

}  // namespace engine
