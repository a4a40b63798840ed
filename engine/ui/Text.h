#pragma once
// A text label: wraps to its rectangle, aligns, and takes rich-text colour tags
// (<color=#RRGGBB>red</color>). Chinese and Latin come from one font chain.
// What it shows is in the player's language: the string table's text for `key`, or for
// `text` when that is an English text of the table (engine/ui/Strings.h); `text` stays as
// authored or set, so code that reads it back sees what it wrote.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    NL_CLASS(Text, Graphic)
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    std::string text;
    std::string key;  // a string-table key; empty: `text` is looked up by its English
    std::shared_ptr<Font> font;  // null: the default chain
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;
    bool supportRichText = true;
    // The rectangle's height follows the text (long scrolling texts).
    bool fitHeight = false;

    Text() { raycastTarget = false; }
    void setText(std::string t) { text = std::move(t); }
    const std::string& getText() const { return text; }
    // The words drawn: `text` or `key` in the current language, with each
    // "{key:GameControls/Interacting|E}" replaced by the key the player bound to that action
    // (the part after | when no live action has one).
    const std::string& shownText() const;

    Font& usedFont() const;
    // Laid out for the current rectangle, in canvas units.
    TextLayout layout() const;
    TextLayout layoutForWidth(float width) const;
    float preferredWidth() const;
    float preferredHeight() const;  // for the current width

    void paint(ui::Painter& p, const Rect& px) override;

private:
    const TextLayout& cached(const TextSettings& s) const;
    struct Cache {
        bool valid = false;
        TextSettings s;
        std::string text;
        const Font* font = nullptr;
        TextLayout layout;
    };
    mutable Cache cache_;
    struct Shown {
        std::uint64_t generation = 0, bindings = 0;
        std::string text, key, value;
    };
    mutable Shown shown_;
};

}  // namespace engine
