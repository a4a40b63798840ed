/*
 * Converts bytes to Base64 text and back, and checks whether text is well-formed UTF-8. Encoding
 * and decoding share one alphabet, from which the decoding table is derived at compile time. The
 * decoder and the check are strict and report bad input through their result, without throwing.
 * The functions keep no state between calls.
 */
#include "engine/net/Base64.h"

#include <array>
#include <cstdint>

namespace engine::net {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte value to its 6-bit number, or -1 outside the alphabet. The cast to unsigned char
// matters because a negative char would index before the table.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes become four 6-bit numbers: "Man" is 0x4D616E, split into 19, 22, 5 and 46,
        // giving "TWFu".
        std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One byte left gives two characters and "==", as "M" becomes "TQ=="; two give three and "=",
    // as "Ma" becomes "TWE=".
    if (rest > 0) {
        std::uint32_t v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Padding may be left out: "TQ" and "TQ==" both give "M". Empty text gives an empty string, not a
// failure.
std::optional<std::string> base64Decode(std::string_view text) {
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::string_view data = text.substr(0, text.size() - padding);
    // Padding, when present, must complete a group of four.
    if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
    // A single leftover character carries 6 bits, too few for a byte.
    if (data.size() % 4 == 1) return std::nullopt;

    std::string out;
    out.reserve(data.size() / 4 * 3 + 2);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : data) {
        std::int8_t v = kDecode[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;  // also catches '=' inside the data
        // "TQ" gives 19 and 16, so acc is 1232 with 12 bits; shifting by 4 yields 77, "M", and the
        // 4 bits left are 0. "TR" would leave 1 and is refused.
        acc = (acc << 6 | static_cast<std::uint32_t>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // Leftover bits must be zero, so every byte string has exactly one encoding.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

// Decodes each sequence to its code point and checks the value, not just the byte pattern. Empty
// text and zero bytes pass.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < n) {
        unsigned char c = at(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;  // stray continuation byte, overlong 2-byte lead, or beyond U+10FFFF
        }
        // i is below n here, so the subtraction cannot wrap; a sequence cut off by the end is
        // refused before it is read.
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char cc = at(i + k);
            if ((cc & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
            cp = cp << 6 | (cc & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;  // overlong
        // The range D800 to DFFF is reserved for UTF-16 surrogates and is not valid in UTF-8.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace engine::net
