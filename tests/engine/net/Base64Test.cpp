#include "engine/net/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace net = engine::net;

namespace {

using namespace std::string_literals;

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\0\0\0"s, "AAAA"},
        {"\xfb\xff\xbf"s, "+/+/"},  // the two characters that differ between alphabets
        {"\xff"s, "/w=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::base64Encode(c.bytes), c.text);
        EXPECT_EQ(net::base64Decode(c.text), c.bytes) << c.text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(net::base64Decode(net::base64Encode(all)), all);
}

TEST(Base64, DecodeAcceptsMissingPaddingAndRejectsMalformedText) {
    EXPECT_EQ(net::base64Decode("Zg"), "f");
    EXPECT_EQ(net::base64Decode("Zm8"), "fo");
    EXPECT_EQ(net::base64Decode("Zm9vYg"), "foob");
    for (const char* bad : {
             "Z",          // a lone character carries fewer than 8 bits
             "Zm9vY",      // the same after a full group
             "Zg=",        // padding that does not complete the group
             "Zg===",      // too much padding
             "====",       // nothing but padding
             "Zg==Zg==",   // padding in the middle
             "Zm 9v",      // whitespace
             "Zm9v\n",     // line break
             "Zm9-",       // URL-safe alphabet
             "Zm9_",
             "Zh==",       // leftover bits not zero: not the encoding of any byte string
             "Zm9=",
             "\xc3\xa9" "AAA",
         }) {
        EXPECT_EQ(net::base64Decode(bad), std::nullopt) << bad;
    }
}

TEST(Utf8, AcceptsWellFormedAndRejectsMalformedSequences) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\0inside"s, true},
        {"caf\xc3\xa9", true},                   // U+00E9
        {"\xe5\x8f\xa3\xe4\xbb\xa4", true},       // CJK
        {"\xf0\x9f\x98\x80", true},               // U+1F600
        {"\xf4\x8f\xbf\xbf", true},               // U+10FFFF, the last code point
        {"\xef\xbf\xbf", true},                   // U+FFFF
        {"\x80", false},                          // stray continuation
        {"\xc3", false},                          // cut off at the end
        {"\xe5\x8f", false},
        {"\xc3(", false},                         // continuation missing
        {"\xc0\xaf", false},                      // overlong '/'
        {"\xc1\xbf", false},
        {"\xe0\x80\xaf", false},                  // overlong, three bytes
        {"\xf0\x80\x80\xaf", false},              // overlong, four bytes
        {"\xed\xa0\x80", false},                  // U+D800, a surrogate
        {"\xed\xbf\xbf", false},                  // U+DFFF
        {"\xf4\x90\x80\x80", false},              // U+110000
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
    };
    for (const auto& c : cases) {
        std::string hex;
        for (unsigned char ch : c.text) hex += std::to_string(ch) + " ";
        EXPECT_EQ(net::isValidUtf8(c.text), c.valid) << hex;
    }
}

}  // namespace
