#pragma once
// The addresses of the main menu's external link buttons, kept in one place:
// assets/links.json, {"videos": "https://...", "news": ..., "store": ..., "gallery": ...}.
#include <string>
#include <string_view>

class ExternalLinks {
public:
    // The address under `name`, or empty when the file or the key is missing; a broken
    // file or a key that is not a string logs one error naming the file and the key.
    static std::string url(std::string_view name);
};
