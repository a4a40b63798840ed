/*
 * Reads and parses links.json anew on each call, so an edited file counts from the next lookup.
 * Every failure returns an empty string.
 */
#include "game/shell/ExternalLinks.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Project.h"

using nlohmann::json;

std::string ExternalLinks::url(std::string_view name) {
    const auto file = engine::assetsDir() / "links.json";
    std::string text, missing;
    if (!engine::files::read(file, text, missing)) return {};
    // With exceptions turned off by the last argument, a syntax error yields a discarded value,
    // which the next test catches.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log::error(file.string() + ": not a JSON object of link addresses");
        return {};
    }
    auto it = root.find(name);
    if (it == root.end() || it->is_null()) return {};
    if (!it->is_string()) {
        engine::log::error(file.string() + ": " + std::string(name) + ": expected an address (a string)");
        return {};
    }
    return it->get<std::string>();
}
