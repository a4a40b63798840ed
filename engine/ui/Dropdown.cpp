/*
 * Keeps a chosen index over a list of option strings and drives the pop-up list that changes it.
 * Whether the list is open is not stored here: UiSystem holds the one expanded drop-down, and
 * show(), hide() and expanded() all go through it. Click, submit, cancel and move act on that
 * state, and a pick closes the list before setValue() raises the event.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::setValue(int v) {
    int n = static_cast<int>(options.size());
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    // An index that is unchanged after clamping raises nothing: with 3 options, setting 7 while 2
    // is chosen is no change.
    if (v == value) return;
    value = v;
    // The caption is refreshed before the event, so listeners already see the new text.
    refreshShownValue();
    onValueChanged.invoke(value);
}

void Dropdown::setValueWithoutNotify(int v) {
    int n = static_cast<int>(options.size());
    value = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    value = 0;
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    // value is a public field and may lie outside the options, in which case the caption is
    // emptied.
    if (Text* t = captionText.get())
        t->text = value >= 0 && value < static_cast<int>(options.size()) ? options[value] : std::string();
}

bool Dropdown::expanded() const {
    auto* s = UiSystem::current();
    return s && s->expandedDropdown() == this;
}

void Dropdown::show() {
    if (options.empty()) return;
    if (auto* s = UiSystem::current()) {
        s->setExpandedDropdown(this);
        highlighted_ = value;
    }
}

void Dropdown::hide() {
    auto* s = UiSystem::current();
    // Only the owner of the open list may close it; hiding another drop-down leaves that list
    // open.
    if (s && s->expandedDropdown() == this) s->setExpandedDropdown(nullptr);
    highlighted_ = -1;
}

void Dropdown::setHighlighted(int i) {
    int n = static_cast<int>(options.size());
    highlighted_ = n == 0 ? -1 : std::clamp(i, 0, n - 1);
}

// With 5 options in rows of 60 pixels the list is 300 tall. Under a box spanning y 900 to 960 on a
// 1080 screen it would end at 1260, so it starts at 600 instead. When neither side has room it
// stays below.
Rect Dropdown::listRect() const {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->rect();
    float row = itemHeight > 0 ? itemHeight * rt->pixelScale() : r.height;
    float total = row * static_cast<float>(options.size());
    float y = r.yMax();
    // Opens upwards when the screen has no room below.
    if (y + total > UiSystem::screenSize().y && r.y - total >= 0) y = r.y - total;
    return {r.x, y, r.width, total};
}

Rect Dropdown::itemRect(int i) const {
    Rect l = listRect();
    float row = options.empty() ? 0 : l.height / static_cast<float>(options.size());
    return {l.x, l.y + row * static_cast<float>(i), l.width, row};
}

void Dropdown::onPointerClick(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (!expanded()) {
        show();
        return;
    }
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (itemRect(i).contains(e.position)) {
            hide();
            setValue(i);
            return;
        }
    hide();
}

void Dropdown::onSubmit() {
    if (!isInteractable()) return;
    if (!expanded()) {
        show();
        return;
    }
    // hide() resets highlighted_ to -1, so the pick is copied first.
    int pick = highlighted_;
    hide();
    if (pick >= 0) setValue(pick);
}

bool Dropdown::onCancel() {
    if (!expanded()) return false;
    hide();
    return true;
}

bool Dropdown::onMove(Vector2 dir) {
    if (!expanded()) return false;
    // Rows run downwards, so up means a smaller index; setHighlighted() stops at both ends without
    // wrapping.
    if (dir.y > 0) setHighlighted(highlighted_ - 1);
    else if (dir.y < 0) setHighlighted(highlighted_ + 1);
    return true;
}

void Dropdown::uiRefresh() {
    Selectable::uiRefresh();
    int n = static_cast<int>(options.size());
    // Code that edits options or value directly is caught here, silently: onValueChanged is not
    // raised.
    if (n > 0 && (value < 0 || value >= n)) value = std::clamp(value, 0, n - 1);
    refreshShownValue();
    auto* in = InputSystem::current();
    // The row under a moving mouse lights up; a resting one leaves the keys in charge.
    if (expanded() && in && in->mouseDelta() != Vector2{}) {
        Vector2 m = in->mousePosition();
        if (listRect().contains(m))
            for (int i = 0; i < n; ++i)
                if (itemRect(i).contains(m)) highlighted_ = i;
    }
}

void Dropdown::onDisable() {
    // Otherwise UiSystem would go on naming a disabled drop-down as the expanded one.
    hide();
    Selectable::onDisable();
}

NL_REGISTER(Dropdown) {
    c.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("listColor", &Dropdown::listColor)
        .field("itemHighlightColor", &Dropdown::itemHighlightColor)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .op("SetValue", &Dropdown::setValue)
        .op("Show", &Dropdown::show)
        .op("Hide", &Dropdown::hide);
}

}  // namespace engine
