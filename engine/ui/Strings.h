#pragma once
// The game's words in the player's language: two tables, assets/strings/en.json and
// zh.json (key → text). Texts are named by key, or by their authored English: a text that
// is in en.json shows in the chosen language, anything else as it is (numbers, names).
//
// The language is the preference "Language" ("en" or "zh"); on the first launch it follows
// the system's locale. A table that is broken or lacks a key costs one log line naming the
// file and the key, and the English text is shown.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Delegate.h"

namespace engine::strings {

// "en" or "zh".
const std::string& language();
// Sets, stores and commits the preference; raises onLanguageChanged when it changed.
// Anything else than "en" or "zh" is refused with a log line.
void setLanguage(std::string_view lang);
// Counts changes of language or tables: widgets re-read their words when it moves.
std::uint64_t generation();
Delegate<>& onLanguageChanged();

// The text of a key in the current language; the English one when the language lacks it;
// the key itself (and one log line) when neither table has it.
std::string tr(std::string_view key);
// Same, with `fallback` for a key no table has (no log line).
std::string trOr(std::string_view key, std::string_view fallback);
// An authored English text in the current language, or the text itself when no key has it.
std::string display(std::string_view english);
bool hasKey(std::string_view key);
// The key whose English text this is; empty when none.
std::string keyOf(std::string_view english);
// A format key's text with its {name} fields filled in: format("hud.prompt", {{"key", "E"}}).
std::string format(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string_view>> args);

// The system's language, from SDL's preferred locales, else LC_ALL / LC_MESSAGES / LANG:
// "zh" for any Chinese locale, "en" for everything else.
std::string systemLanguage();

// Reads the tables again (after a change of the assets folder) and forgets the language,
// as a fresh start of the game would.
void reload();

}  // namespace engine::strings
