// Key names for data files, scripts and the named-button table. keyName gives the one
// canonical spelling; keyFromName also takes the camel-case control names of action
// bindings ("leftShift", "digit1") and a few common aliases, ignoring case and spaces.
#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

#include "engine/input/InputEvent.h"

namespace engine {

namespace {

// Count is the last enumerator, so it equals the number of values before it, None included. A new
// key has to go above Count to get a slot in the name table.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Builds the table once, on the first call, indexed by the enum's value. A key added to Key needs
// an entry here too, otherwise its name stays empty. The views point at string literals, so they
// stay valid for the whole run.
const std::array<std::string_view, kKeyCount>& canonicalNames() {
    static const std::array<std::string_view, kKeyCount> names = [] {
        std::array<std::string_view, kKeyCount> n{};
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* keypad[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]"};
        static const char* fkeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
        n[0] = "none";
        // These four loops rely on the letters, digits, keypad digits and function keys each being
        // consecutive in Key: Key::A + 25 has to be Key::Z. Putting another key inside one of
        // those runs would shift the names after it.
        for (int i = 0; i < 26; ++i) n[static_cast<int>(Key::A) + i] = letters[i];
        for (int i = 0; i < 10; ++i) n[static_cast<int>(Key::Alpha0) + i] = digits[i];
        // The brackets keep the keypad apart from the digit row: "1" is Alpha1 while "[1]" is
        // Keypad1. Without them both would want the same entry in the lookup table.
        for (int i = 0; i < 10; ++i) n[static_cast<int>(Key::Keypad0) + i] = keypad[i];
        for (int i = 0; i < 12; ++i) n[static_cast<int>(Key::F1) + i] = fkeys[i];
        auto set = [&](Key k, const char* s) { n[static_cast<int>(k)] = s; };
        set(Key::Space, "space");
        set(Key::Return, "return");
        set(Key::Escape, "escape");
        set(Key::Tab, "tab");
        set(Key::Backspace, "backspace");
        set(Key::Delete, "delete");
        set(Key::Insert, "insert");
        set(Key::Home, "home");
        set(Key::End, "end");
        set(Key::PageUp, "page up");
        set(Key::PageDown, "page down");
        set(Key::UpArrow, "up");
        set(Key::DownArrow, "down");
        set(Key::LeftArrow, "left");
        set(Key::RightArrow, "right");
        set(Key::LeftShift, "left shift");
        set(Key::RightShift, "right shift");
        set(Key::LeftControl, "left ctrl");
        set(Key::RightControl, "right ctrl");
        set(Key::LeftAlt, "left alt");
        set(Key::RightAlt, "right alt");
        set(Key::Minus, "-");
        set(Key::Equals, "=");
        set(Key::LeftBracket, "[");
        set(Key::RightBracket, "]");
        set(Key::Semicolon, ";");
        set(Key::Quote, "'");
        set(Key::Comma, ",");
        set(Key::Period, ".");
        set(Key::Slash, "/");
        set(Key::Backslash, "\\");
        set(Key::BackQuote, "`");
        set(Key::KeypadEnter, "keypad enter");
        return n;
    }();
    return names;
}

// Reduces a spelling to the form used as a lookup key: "Page_Down", "page down" and "pageDown" all
// become "pagedown". The cast to unsigned char is needed because std::tolower is undefined for
// negative char values.
std::string normalise(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ' && c != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// Maps normalised spellings to keys, built once on first use. emplace leaves an existing entry
// alone, so the canonical names, inserted first, win over any later spelling that collides with
// them.
const std::unordered_map<std::string, Key>& lookup() {
    static const std::unordered_map<std::string, Key> table = [] {
        std::unordered_map<std::string, Key> t;
        const auto& names = canonicalNames();
        // Starts at 1 to leave None out of the table; the name "none" then simply misses, and
        // keyFromName still answers Key::None.
        for (std::size_t i = 1; i < kKeyCount; ++i) t.emplace(normalise(names[i]), static_cast<Key>(i));
        for (int i = 0; i < 10; ++i) {
            std::string d = std::to_string(i);
            t.emplace("alpha" + d, static_cast<Key>(static_cast<int>(Key::Alpha0) + i));
            t.emplace("digit" + d, static_cast<Key>(static_cast<int>(Key::Alpha0) + i));
            t.emplace("keypad" + d, static_cast<Key>(static_cast<int>(Key::Keypad0) + i));
            t.emplace("numpad" + d, static_cast<Key>(static_cast<int>(Key::Keypad0) + i));
        }
        // These go in without normalise, so each has to be written in lower case with no spaces or
        // underscores, or no search will match it. A bare "shift", "ctrl" or "alt" means the
        // left-hand key.
        const std::pair<const char*, Key> aliases[] = {
            {"enter", Key::Return},          {"esc", Key::Escape},
            {"uparrow", Key::UpArrow},       {"downarrow", Key::DownArrow},
            {"leftarrow", Key::LeftArrow},   {"rightarrow", Key::RightArrow},
            {"leftcontrol", Key::LeftControl}, {"rightcontrol", Key::RightControl},
            {"ctrl", Key::LeftControl},      {"shift", Key::LeftShift},  {"alt", Key::LeftAlt},
            {"minus", Key::Minus},           {"equals", Key::Equals},
            {"leftbracket", Key::LeftBracket}, {"rightbracket", Key::RightBracket},
            {"semicolon", Key::Semicolon},   {"quote", Key::Quote},      {"comma", Key::Comma},
            {"period", Key::Period},         {"slash", Key::Slash},      {"backslash", Key::Backslash},
            {"backquote", Key::BackQuote},   {"numpadenter", Key::KeypadEnter},
            {"pageup", Key::PageUp},         {"pagedown", Key::PageDown},
        };
        for (auto& [n, k] : aliases) t.emplace(n, k);
        return t;
    }();
    return table;
}

}  // namespace

// The result is the same for an unknown name and for "none", so a caller that treats Key::None as
// an error rejects both.
Key keyFromName(std::string_view name) {
    auto it = lookup().find(normalise(name));
    return it == lookup().end() ? Key::None : it->second;
}

// Any value from Count upwards gets "none" instead of reading past the table.
std::string_view keyName(Key k) {
    auto i = static_cast<std::size_t>(k);
    return i < kKeyCount ? canonicalNames()[i] : std::string_view("none");
}

// Tries the word table first, then the keypad digits, then camel-cases the canonical name.
// PageDown goes from "page down" to "pageDown", which normalise turns back into "pagedown", so
// keyFromName finds the same key.
std::string keyControlName(Key k) {
    // Symbols have word names so a path never holds a second '/'.
    static const std::pair<Key, const char*> words[] = {
        {Key::Minus, "minus"},       {Key::Equals, "equals"},     {Key::LeftBracket, "leftBracket"},
        {Key::RightBracket, "rightBracket"}, {Key::Semicolon, "semicolon"}, {Key::Quote, "quote"},
        {Key::Comma, "comma"},       {Key::Period, "period"},     {Key::Slash, "slash"},
        {Key::Backslash, "backslash"}, {Key::BackQuote, "backquote"}, {Key::UpArrow, "upArrow"},
        {Key::DownArrow, "downArrow"}, {Key::LeftArrow, "leftArrow"}, {Key::RightArrow, "rightArrow"},
        {Key::KeypadEnter, "numpadEnter"}};
    for (auto& [key, w] : words)
        if (key == k) return w;
    auto i = static_cast<int>(k);
    // Has to come before the general loop, which would return the bracketed canonical name:
    // Keypad3 gives "numpad3" here rather than "[3]".
    if (k >= Key::Keypad0 && k <= Key::Keypad9) return "numpad" + std::to_string(i - static_cast<int>(Key::Keypad0));
    std::string out;
    bool upper = false;
    // A space is dropped and only marks the next character for upper case, so "left ctrl" becomes
    // "leftCtrl" and a one-word name such as "space" passes through unchanged.
    for (char c : keyName(k)) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        out.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        upper = false;
    }
    return out;
}

// Fixed wording is looked up first; the rest comes from the canonical name with each word
// capitalised, so "left shift" becomes "Left Shift" and "f5" becomes "F5". Symbols pass through
// toupper unchanged.
std::string keyDisplayName(Key k) {
    static const std::pair<Key, const char*> words[] = {
        {Key::UpArrow, "Up arrow"}, {Key::DownArrow, "Down arrow"}, {Key::LeftArrow, "Left arrow"},
        {Key::RightArrow, "Right arrow"}, {Key::Escape, "Esc"}, {Key::Return, "Enter"}};
    for (auto& [key, w] : words)
        if (key == k) return w;
    if (k >= Key::Keypad0 && k <= Key::Keypad9)
        return "Numpad " + std::to_string(static_cast<int>(k) - static_cast<int>(Key::Keypad0));
    std::string out(keyName(k));
    bool start = true;
    for (char& c : out) {
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Set after the character is handled, so it is the one following a space that gets the
        // capital.
        start = c == ' ';
    }
    return out;
}

}  // namespace engine
