#pragma once
// Base64 (standard alphabet) and a UTF-8 check, for text that arrives over the network.
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

std::string base64Encode(std::string_view bytes);  // always padded
// Accepts padded or unpadded input. Any character outside the alphabet (whitespace included),
// misplaced padding, an impossible length or non-zero leftover bits gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);
// Strict: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
bool isValidUtf8(std::string_view text);

}  // namespace engine::net
