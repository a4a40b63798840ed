/*
 * Looks up interface texts by key in an English and a Chinese table, with English as the fallback.
 * One shared State holds the tables, the language and the warnings already given; the tables are
 * read on the first lookup and the language is decided when first asked for. tr(), trOr(),
 * display() and format() all end in lookup(). A change of language raises the generation number
 * and calls the delegate, so holders of translated text can tell that it is out of date. State has
 * no lock, so calls from several threads need outside ordering.
 */
#include "engine/ui/Strings.h"

#include <SDL.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Project.h"

namespace engine::strings {

namespace {

using Table = std::unordered_map<std::string, std::string>;

struct State {
    bool loaded = false;
    Table en, zh;
    // English text to key, built from `en`; this is how display() and keyOf() find the key of a
    // text written in plain English.
    std::unordered_map<std::string, std::string> keyByEnglish;
    std::string language;  // empty: not decided yet
    std::uint64_t generation = 1;
    std::set<std::string> reported;  // "file|key" said once each
    Delegate<> changed;
};

State& state() {
    static State s;
    return s;
}

void reportOnce(const std::string& file, const std::string& key, const std::string& what) {
    State& s = state();
    // insert() tells whether the pair is new, so a text fetched each frame does not flood the log.
    // reload() empties the set and lets warnings appear again.
    if (!s.reported.insert(file + "|" + key).second) return;
    log::warning(file + ": key \"" + key + "\": " + what);
}

Table readTable(const char* name) {
    Table t;
    std::string file = std::string("strings/") + name + ".json";
    std::string bytes, error;
    if (!files::read(assetsDir() / file, bytes, error)) {
        log::error(file + ": cannot read the string table (" + error + "); the English text is used");
        return t;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // falls into the same error path.
    auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_object()) {
        log::error(file + ": not a JSON object of key to text; the English text is used");
        return t;
    }
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            reportOnce(file, key, "the text is not a string; the English text is used");
            continue;
        }
        t.emplace(key, value.get<std::string>());
    }
    return t;
}

void ensureLoaded() {
    State& s = state();
    if (s.loaded) return;
    // Set before reading, so a missing or broken file is reported once and not tried again on each
    // lookup; reload() allows another try.
    s.loaded = true;
    s.en = readTable("en");
    s.zh = readTable("zh");
    s.keyByEnglish.clear();
    for (auto& [key, text] : s.en) {
        // Two keys with one English text: the first by name, so the choice is stable.
        auto it = s.keyByEnglish.find(text);
        if (it == s.keyByEnglish.end() || key < it->second) s.keyByEnglish[text] = key;
    }
}

bool known(std::string_view lang) { return lang == "en" || lang == "zh"; }

// Only the first two letters count: "zh_CN.UTF-8" and "zh-TW" give "zh", and \"de_DE\" gives "en"
// like everything else.
std::string fromLocale(std::string_view locale) {
    if (locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') && (locale[1] == 'h' || locale[1] == 'H'))
        return "zh";
    return "en";
}

// The pointer leads into the table and is good only until the table is read again, so the public
// functions copy the text at once.
const std::string* find(const Table& t, std::string_view key) {
    auto it = t.find(std::string(key));
    return it == t.end() ? nullptr : &it->second;
}

// The text of a key in the current language; null when English lacks the key too.
const std::string* lookup(std::string_view key) {
    ensureLoaded();
    State& s = state();
    if (language() == "zh") {
        if (const std::string* z = find(s.zh, key)) return z;
        if (const std::string* e = find(s.en, key)) {
            // Reported only when English has the text. A key that both tables lack returns null
            // and is left to the caller, so it is not blamed on the Chinese file.
            reportOnce("strings/zh.json", std::string(key), "missing; the English text is used");
            return e;
        }
        return nullptr;
    }
    return find(s.en, key);
}

}  // namespace

// The first variable that is set and not empty decides, in the order of precedence that POSIX
// gives them. Without an answer there, SDL is asked, and "en" remains if SDL has none either.
std::string systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string_view value(v);
        // This leaves the loop and does not try the next variable: with LC_ALL=C and LANG=zh_CN,
        // LANG is ignored and SDL is asked.
        if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) break;  // no language said
        return fromLocale(value);
    }
    std::string lang = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) lang = fromLocale(locales[0].language);
        // SDL returns the list as a single allocation that the caller must free; `lang` already
        // holds its own copy.
        SDL_free(locales);
    }
    return lang;
}

const std::string& language() {
    State& s = state();
    if (!s.language.empty()) return s.language;
    std::string stored = prefs().getString("Language");
    if (known(stored)) {
        s.language = stored;
    } else {
        if (!stored.empty()) log::warning("preference \"Language\": unknown language \"" + stored + "\"; the system's is used");
        // First launch: the system's language, kept from now on.
        s.language = systemLanguage();
        // This also replaces an unknown stored value, so its warning does not come back at the
        // next decision.
        prefs().setString("Language", s.language);
    }
    return s.language;
}

void setLanguage(std::string_view lang) {
    if (!known(lang)) {
        log::warning("Language: unknown language \"" + std::string(lang) + "\" (\"en\" or \"zh\")");
        return;
    }
    State& s = state();
    // Must come before the assignment. Calling language() also settles an undecided language
    // first, so the comparison is with what was really in use.
    bool changed = language() != lang;
    s.language = std::string(lang);
    prefs().setString("Language", lang);
    // Choosing the current language again still saves the preference but notifies nobody.
    prefs().save();
    if (!changed) return;
    // Raised before the delegate runs, so a listener that compares generations already sees the
    // new number.
    ++s.generation;
    s.changed.invoke();
}

std::uint64_t generation() { return state().generation; }
Delegate<>& onLanguageChanged() { return state().changed; }

std::string tr(std::string_view key) {
    if (const std::string* t = lookup(key)) return *t;
    reportOnce("strings/en.json", std::string(key), "missing; the key is shown");
    return std::string(key);
}

// Unlike tr(), this says nothing when both tables lack the key, so it suits keys that may be
// absent.
std::string trOr(std::string_view key, std::string_view fallback) {
    if (const std::string* t = lookup(key)) return *t;
    return std::string(fallback);
}

std::string display(std::string_view english) {
    if (english.empty()) return {};
    ensureLoaded();
    State& s = state();
    auto it = s.keyByEnglish.find(std::string(english));
    // Text that is not in the English table, such as a player's own input, comes back unchanged
    // and without a warning.
    if (it == s.keyByEnglish.end()) return std::string(english);
    if (const std::string* t = lookup(it->second)) return *t;
    return std::string(english);
}

bool hasKey(std::string_view key) {
    ensureLoaded();
    // Asks the English table alone; a key found just in the Chinese one counts as absent.
    return find(state().en, key) != nullptr;
}

std::string keyOf(std::string_view english) {
    ensureLoaded();
    auto& m = state().keyByEnglish;
    auto it = m.find(std::string(english));
    return it == m.end() ? std::string() : it->second;
}

// Replaces {name} with the matching argument. "{n} of {max}" with only n = 3 gives "3 of {max}":
// unknown names stay visible. Values go straight to `out` and are not scanned again, so braces
// inside a value are harmless to the result.
std::string format(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string_view>> args) {
    std::string pattern = tr(key), out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            auto close = pattern.find('}', i);
            if (close != std::string::npos) {
                std::string_view name(pattern.data() + i + 1, close - i - 1);
                bool filled = false;
                for (auto& [n, v] : args)
                    if (n == name) {
                        out += v;
                        filled = true;
                        break;
                    }
                if (filled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unfilled brace is copied as one character and the scan goes on right after it, so
        // "{{n}" with n = 3 still gives "{3".
        out += pattern[i++];
    }
    return out;
}

void reload() {
    State& s = state();
    s.loaded = false;
    // The next language() call reads the preference again. The delegate is not called here; only
    // the generation number shows that texts may differ.
    s.language.clear();
    s.reported.clear();
    ++s.generation;
}

}  // namespace engine::strings
