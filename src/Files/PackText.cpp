// The text forms of the packed file's entry records and flags: one line each, names quoted so that
// every byte stays visible.
#include "Files/PackText.h"

#include <string_view>

namespace {

// Quotes a name so that every byte stays visible: printable ASCII as is, the rest as decimal
// escapes ("\233"), with "\&" where a digit would otherwise join the escape.
std::string quotedName(std::string_view text) {
    std::string out = "\"";
    bool afterEscape = false;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        const bool digit = code >= '0' && code <= '9';
        if (afterEscape && digit) out += "\\&";
        afterEscape = false;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += ch;
        } else if (code >= 0x20 && code < 0x7f) {
            out += ch;
        } else {
            out += '\\' + std::to_string(code);
            afterEscape = true;
        }
    }
    return out + "\"";
}

std::string parenthesised(std::string text, int precedence) { return precedence >= 11 ? "(" + text + ")" : text; }

}  // namespace

std::string showFormat(Format format, int precedence) {
    const auto word = [](bool b) { return b ? "True" : "False"; };
    return parenthesised(std::string("Format {isEncrypted = ") + word(format.isEncrypted) +
                             ", isCompressed = " + word(format.isCompressed) + "}",
                         precedence);
}

std::string showFile(const File& entry, int precedence) {
    return parenthesised("File {f_name = " + quotedName(entry.f_name) + ", f_hash = " + showMD5(entry.f_hash) +
                             ", f_format = " + showFormat(entry.f_format) + ", f_len = " + std::to_string(entry.f_len) +
                             ", f_offset = " + std::to_string(entry.f_offset) + "}",
                         precedence);
}
