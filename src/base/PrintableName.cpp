// Escaping of names for messages. A name is untrusted bytes: raw, it could move the cursor, ring
// the bell, rewrite the line before it or break the one-line rule of every message.
#include "base/PrintableName.h"

#include <cstdint>

namespace {

void appendEscaped(std::string& out, std::uint8_t byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xf];
}

bool isContinuation(std::uint8_t byte) { return (byte & 0xc0) == 0x80; }

// Length of the well-formed UTF-8 sequence that starts at `at` (2 to 4 bytes, no overlong forms,
// no surrogates, nothing above U+10FFFF); 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

}  // namespace

std::string printableName(std::string_view name) {
    if (name.empty()) return "(empty name)";
    std::string out;
    out.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<std::uint8_t>(name[at]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += name[at++];
            continue;
        }
        const std::size_t length = byte >= 0x80 ? utf8SequenceLength(name, at) : 0;
        // U+0080 to U+009F (C2 80 to C2 9F) are control characters too: some terminals obey them.
        const bool c1Control = length == 2 && byte == 0xc2 && static_cast<std::uint8_t>(name[at + 1]) < 0xa0;
        if (length == 0 || c1Control) {
            appendEscaped(out, byte);
            ++at;
            continue;
        }
        out.append(name.substr(at, length));
        at += length;
    }
    return out;
}
