#pragma once
#include <string>

// Texts the start-up screens show. The consent text is the game's privacy policy; it has
// to say exactly what the game keeps and sends, nothing more and nothing less.
struct ConstantData {
    static const std::string AgreeString;         // shown in the consent panel (Chinese)
    static const std::string AgreeStringEnglish;  // its translation, one tap away on the same panel
};
