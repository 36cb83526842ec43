// Names shown in messages: what is printable stays byte for byte, everything a terminal could
// act on or misread becomes an escape.
#include <gtest/gtest.h>

#include <string>

#include "base/PrintableName.h"

namespace {

// Well-formed UTF-8 passes byte for byte, except that C1 controls are escaped like C0 controls and
// DEL, while U+00A0 is kept. Every byte of a malformed, overlong, cut, surrogate or out-of-range
// sequence becomes an uppercase \xHH escape. An empty name shows as a fixed placeholder text.
TEST(PrintableName, EscapesControlsAndMalformedUtf8AndKeepsTheRest) {
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"plain path", "Data/busz_sutik.jpg", "Data/busz_sutik.jpg"},
        {"backslash and spaces", "Data\\a b.png", "Data\\a b.png"},
        {"empty", "", "(empty name)"},
        {"C0 controls and DEL", std::string("\x00\x01\x1f\x7f", 4), "\\x00\\x01\\x1F\\x7F"},
        {"two- to four-byte UTF-8", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5"},
        {"C1 control U+009B",
         "a\xc2\x9b"
         "b",
         "a\\xC2\\x9Bb"},
        {"U+00A0 is no control", "\xc2\xa0", "\xc2\xa0"},
        {"lone continuation byte", "\x80", "\\x80"},
        {"cut sequence at the end", "a\xe2\x82", "a\\xE2\\x82"},
        {"cut sequence before ASCII",
         "\xe2\x82"
         "b",
         "\\xE2\\x82b"},
        {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"overlong three-byte form", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"largest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"Latin-1 byte", "\xff", "\\xFF"},
    };
    // The case label names any case that fails.
    for (const auto& c : cases) EXPECT_EQ(printableName(c.name), c.shown) << c.what;
}

}  // namespace
