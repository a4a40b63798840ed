#include "game/story/dialogue.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"

using namespace engine;

NL_REGISTER(dialogue) {
    c.field("textComponent", &dialogue::textComponent)
        .field("lines", &dialogue::lines)
        .field("index", &dialogue::index)
        .field("textSpeed", &dialogue::textSpeed)
        .field("Timer", &dialogue::Timer)
        .field("Panel", &dialogue::Panel)
        .op("StartDialogue", &dialogue::StartDialogue)
        .op("NextLine", &dialogue::NextLine);
}

namespace {
// The bytes of each UTF-8 character, and how many UTF-16 code units it counts for: the
// typing pace is one code unit per wait, but half a character is never shown.
struct Glyph {
    std::string bytes;
    int units;
};
std::vector<Glyph> splitUtf8(const std::string& s) {
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + n > s.size()) n = s.size() - i;
        out.push_back({s.substr(i, n), n == 4 ? 2 : 1});
        i += n;
    }
    return out;
}
}  // namespace

void dialogue::onFirstFrame() {
    if (textComponent) textComponent->setText("");
    index = 0;
    startRoutine(TypeLine());
    startRoutine(ExitDialogue());
}

void dialogue::StartDialogue() {
    index = 0;
    startRoutine(TypeLine());
}

void dialogue::NextLine() {
    if (index < static_cast<int>(lines.size()) - 1) {
        ++index;
        if (textComponent) textComponent->setText("");
        startRoutine(TypeLine());
    }
}

// The box the line is typed in: the nearest backdrop around the label (captions stand over it).
RectTransform* dialogue::panelBox() const {
    if (!textComponent) return nullptr;
    for (Transform* t = &textComponent->transform(); t; t = t->parent())
        if (t->sceneObject().getComponent<Image>()) return t->sceneObject().getComponent<RectTransform>();
    return textComponent->getComponent<RectTransform>();
}

Routine dialogue::TypeLine() {
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        log::warning("dialogue on " + sceneObject().path() + ": no line " + std::to_string(index) + " to show.");
        co_return;
    }
    // 1. this line, as it is now: a later NextLine() does not change what this copy types
    //    (in the player's language when the string tables have it)
    const std::string line = strings::display(lines[static_cast<std::size_t>(index)]);
    const std::vector<Glyph> glyphs = splitUtf8(line);
    // Read along: the caption stays while the line is typed and a little after.
    int units = 0;
    for (const Glyph& g : glyphs) units += g.units;
    captions::line(lines[static_cast<std::size_t>(index)], units * textSpeed + 2.f, panelBox());
    // 2. one character, then the pause
    for (const Glyph& g : glyphs) {
        if (textComponent) textComponent->setText(textComponent->text + g.bytes);
        for (int u = 0; u < g.units; ++u) co_await seconds(textSpeed);
    }
    // 3. the finished line stays; said in the log too, so headless runs show the story
    log::info("dialogue: \"" + line + "\"");
}

Routine dialogue::ExitDialogue() {
    co_await seconds(Timer);
    if (Panel) world().destroy(*Panel);
}
