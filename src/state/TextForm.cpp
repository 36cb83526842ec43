// Writing is direct; reading is one deterministic pass: a tokenizer, a table of which opening
// parenthesis starts a group, and a recursive descent parser with a nesting limit, so every text
// is read in linear time and no input can exhaust the stack.
#include "state/TextForm.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

namespace {

// Names of the control codes 0 to 31 and their short escapes.
constexpr std::array<const char*, 32> controlNames{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
// The letter at index c - 7 is the escape of code c, for example 'n' at index 3 for code 10;
// showString writes these letters and escape reads them, both from this one table.
constexpr const char* shortEscapes = "abtnvfr";  // codes 7 to 13

// Concatenation by appending: one buffer, and none of the literal-plus-temporary forms that
// GCC 12 misreads as overlapping copies.
template <typename... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    (out.append(parts), ...);
    return out;
}

// Takes a finite x that is zero or positive. Values from 0.1 up to below 10^7 are written with a
// point, all others as one digit, a point, more digits and an exponent, always with a digit after
// the point.
std::string showNonNegative(float x) {
    if (x == 0.0f) return "0.0";
    char buffer[64];
    // Without a precision, to_chars in scientific form gives the fewest digits that read back as
    // exactly x.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // "d.ddde+XX": the shortest digits that read back as x, and the exponent of d.
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    const int e = exponent + 1;  // x = 0.d1d2... * 10^e
    const int n = static_cast<int>(digits.size());
    // Examples: 1234.5 is 1.2345e+03, so e = 4 and the text is 1234.5; 100 is 1e+02, e = 3, whole
    // 1 padded to 100 and rest 0, giving 100.0; 0.5 has e = 0 and gives 0.5.
    if (e >= 0 && e <= 7) {
        std::string whole = e == 0 ? "0" : digits.substr(0, static_cast<std::size_t>(std::min(e, n)));
        if (e > n) whole.append(static_cast<std::size_t>(e - n), '0');
        const std::string rest = e < n ? digits.substr(static_cast<std::size_t>(e)) : "0";
        return concat(whole, ".", rest);
    }
    // The exponent written is e - 1, the one to_chars gave. Examples: 0.05 gives 5.0e-2 and 1.5e8
    // gives 1.5e8.
    return concat(digits.substr(0, 1), ".", n > 1 ? digits.substr(1) : std::string("0"), "e", std::to_string(e - 1));
}

// Appends "(" e1 "," e2 ... ")".
void appendGroup(std::string& out, std::initializer_list<std::string> elements) {
    // The first element follows '(' and each later one a ','; an empty list would append only ')'.
    char separator = '(';
    for (const std::string& element : elements) {
        out += separator;
        out += element;
        separator = ',';
    }
    out += ')';
}

std::string showInt(std::int32_t value) { return std::to_string(value); }
std::string showBool(bool value) { return value ? "True" : "False"; }

// Components are written at componentPrecedence, so a negative one is put in parentheses when that
// precedence is above 6; readFloat reads either form.
std::string showVec2(const Vec2& v) {
    return concat("Vec2 ", showFloatAt(v.x, componentPrecedence), " ", showFloatAt(v.y, componentPrecedence));
}
std::string showVec3(const Vec3& v) {
    return concat("Vec3 ", showFloatAt(v.x, componentPrecedence), " ", showFloatAt(v.y, componentPrecedence), " ",
                  showFloatAt(v.z, componentPrecedence));
}

}  // namespace

// NaN is tested first, so a NaN with its sign bit set still prints NaN. Any other value with the
// sign bit, -0.0 included, gets a leading '-': -0.0 prints -0.0. Only negative text is wrapped,
// and only above precedence 6: showFloatAt(-2.5f, 7) gives (-2.5).
std::string showFloatAt(float value, int precedence) {
    if (std::isnan(value)) return "NaN";
    if (std::signbit(value)) {
        const std::string text = concat("-", std::isinf(value) ? std::string("Infinity") : showNonNegative(-value));
        return precedence > 6 ? concat("(", text, ")") : text;
    }
    return std::isinf(value) ? "Infinity" : showNonNegative(value);
}

// Printable ASCII passes as it is except the quote and backslash; codes 7 to 13 get letters, other
// codes below 32 and 127 names, bytes 128 to 255 decimal codes. Example: byte 200 then '5' becomes
// \200\&5, since the reader would take 2005 as one code and refuse it.
std::string showString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool nextIsDigit = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c >= 32 && c <= 126) {
            out += static_cast<char>(c);
        } else if (c >= 7 && c <= 13) {
            out += '\\';
            out += shortEscapes[c - 7];
        } else if (c == 14) {
            out += "\\SO";
            if (i + 1 < text.size() && text[i + 1] == 'H') out += "\\&";
        } else if (c < 32) {
            out += "\\";
            out += controlNames[c];
        } else if (c == 127) {
            out += "\\DEL";
        } else {
            out += '\\';
            out += std::to_string(c);
            if (nextIsDigit) out += "\\&";
        }
    }
    return out + "\"";
}

std::string showTargeted(const Targeted& t) {
    return concat("Targeted {targeted_rot = ", showVec2(t.targeted_rot),
                  ", targeted_dist = ", showFloatAt(t.targeted_dist, topPrecedence),
                  ", targeted_tgt = ", showVec3(t.targeted_tgt),
                  ", targeted_roll = ", showFloatAt(t.targeted_roll, topPrecedence),
                  ", targeted_fov = ", showFloatAt(t.targeted_fov, topPrecedence), "}");
}

std::string showScene(const Scene& s) {
    std::string hatter;
    appendGroup(hatter, {showBool(s.scene_hatter[0]), showBool(s.scene_hatter[1]), showBool(s.scene_hatter[2])});
    return concat(
        "Scene {scene_hatter = ", hatter, ", scene_cam = ", showTargeted(s.scene_cam),
        ", scene_uiview = ", showTargeted(s.scene_uiview), ", scene_light = ", showTargeted(s.scene_light),
        ", scene_light2 = ", showTargeted(s.scene_light2), ", scene_ojj_trafo = ", showTargeted(s.scene_ojj_trafo),
        ", scene_hat_trafo = ", showTargeted(s.scene_hat_trafo), ", scene_ojjekt = ", showString(s.scene_ojjekt), "}");
}

// Names come in the map's key order; entries are separated by ',' without spaces, and an empty map
// gives fromList [].
std::string showSceneMap(const SceneMap& map) {
    std::string out = "fromList [";
    bool first = true;
    for (const auto& [name, scene] : map) {
        if (!first) out += ",";
        first = false;
        appendGroup(out, {showString(name), showScene(scene)});
    }
    return out + "]";
}

// Each event is a group of time, flag, name, slot and value, the order readParamEvent expects; no
// events give [].
std::string showParamEvents(const std::vector<ParamEvent>& events) {
    std::string out = "[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ParamEvent& e = events[i];
        if (i > 0) out += ",";
        appendGroup(out, {showFloatAt(e.pe_time, topPrecedence), showBool(e.pe_flag), showString(e.pe_name),
                          showInt(e.pe_slot), showFloatAt(e.pe_value, topPrecedence)});
    }
    return out + "]";
}

// A change is written as slot, time, value, not in the order of a recorded event.
std::string showTakeChanges(const std::vector<TakeChange>& changes) {
    std::string out = "[";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TakeChange& c = changes[i];
        if (i > 0) out += ",";
        appendGroup(
            out, {showInt(c.tc_slot), showFloatAt(c.tc_time, topPrecedence), showFloatAt(c.tc_value, topPrecedence)});
    }
    return out + "]";
}

std::string showViewMode(ViewMode mode) { return mode == ViewMode::UIView ? "UIView" : "CamView"; }

std::string describeParseFailure(const ParseFailure& f) {
    return concat("line ", std::to_string(f.pf_line), ", column ", std::to_string(f.pf_column), ": ",
                  f.pf_kind == ParseFailure::Kind::NoParse ? "no parse: " : "ambiguous parse: ", f.pf_what);
}

// ---- reading ----

namespace {

enum class TokenKind { Identifier, Punctuation, Operator, Number, Character, String, End };

struct Token {
    TokenKind tk_kind;
    std::string tk_text;  // identifier, operator or number text; character or string bytes
    // Line and column are 1-based and point at the token's first byte; columns count bytes.
    int tk_line;
    int tk_column;
    std::size_t tk_match = 0;     // for "(": index of its ")" (0 when unmatched)
    bool tk_startsGroup = false;  // for "(": a "," directly inside it
};

// The parse stops at the first fault it meets; nothing outside this file sees the exception.
struct Refusal {
    ParseFailure r_failure;
};

// readWhole catches the Refusal and turns it into the result.
[[noreturn]] void refuse(int line, int column, std::string what) {
    throw Refusal{{ParseFailure::Kind::NoParse, line, column, std::move(what)}};
}

// The '\0' test is needed because strchr also finds the terminating NUL of its set; peek answers
// '\0' at the end of the text, so an operator never runs past it.
bool isSymbol(char c) { return c != '\0' && std::strchr("!#$%&*+./<=>?\\^|-~:@", c) != nullptr; }
bool isIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// Identifiers start with a letter or '_' and go on with letters, digits, '_' and apostrophes.
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9') || c == '\''; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctDigit(char c) { return c >= '0' && c <= '7'; }
// Whitespace is the space, the codes 9 to 13 and the byte 160, tested on the byte's unsigned
// value.
bool isSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= 9 && u <= 13) || u == 160;
}
int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : t_text(text) {}

    // Spaces are skipped before each token and its position taken after them; the End token
    // carries the position after the last space. A refusal inside next leaves run by exception,
    // with no token list.
    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            while (t_pos < t_text.size() && isSpace(t_text[t_pos])) advance();
            const int line = t_line, column = t_column;
            if (t_pos >= t_text.size()) {
                tokens.push_back({TokenKind::End, "", line, column});
                break;
            }
            tokens.push_back(next(line, column));
        }
        markGroups(tokens);
        return tokens;
    }

private:
    // Answers '\0' past the end, which a NUL byte in the text also gives; string tells the two
    // apart by position.
    char peek(std::size_t ahead = 0) const { return t_pos + ahead < t_text.size() ? t_text[t_pos + ahead] : '\0'; }
    char advance() {
        const char c = t_text[t_pos++];
        if (c == '\n') {
            ++t_line;
            t_column = 1;
        } else {
            ++t_column;
        }
        return c;
    }

    // The first byte picks the kind. Numbers are unsigned: a minus is an operator token that the
    // parser takes. A run of symbol bytes forms one operator, so -- is one token. Any other byte
    // is refused with its code.
    Token next(int line, int column) {
        const char c = peek();
        if (isIdentStart(c)) {
            std::string text;
            while (isIdentChar(peek())) text += advance();
            return {TokenKind::Identifier, text, line, column};
        }
        if (std::strchr("()[]{},;`", c) != nullptr)
            return {TokenKind::Punctuation, std::string(1, advance()), line, column};
        if (isSymbol(c)) {
            std::string text;
            while (isSymbol(peek())) text += advance();
            return {TokenKind::Operator, text, line, column};
        }
        if (isDigit(c)) return {TokenKind::Number, number(), line, column};
        if (c == '\'') return {TokenKind::Character, character(line, column), line, column};
        if (c == '"') return {TokenKind::String, string(line, column), line, column};
        refuse(line, column, "unexpected character code " + std::to_string(static_cast<unsigned char>(c)));
    }

    // A 0x or 0o prefix is taken only when a digit of its base follows, else 0x is the number 0
    // and the identifier x. A fraction needs a digit after the point, an exponent digits after e
    // and an optional sign: 1.5e-3 is one token, 1e is 1 then e.
    std::string number() {
        std::string text;
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X') && isHexDigit(peek(2))) {
            text += advance();
            text += advance();
            while (isHexDigit(peek())) text += advance();
            return text;
        }
        if (peek() == '0' && (peek(1) == 'o' || peek(1) == 'O') && isOctDigit(peek(2))) {
            text += advance();
            text += advance();
            while (isOctDigit(peek())) text += advance();
            return text;
        }
        while (isDigit(peek())) text += advance();
        if (peek() == '.' && isDigit(peek(1))) {
            text += advance();
            while (isDigit(peek())) text += advance();
        }
        const bool signedExponent = (peek(1) == '+' || peek(1) == '-') && isDigit(peek(2));
        if ((peek() == 'e' || peek() == 'E') && (isDigit(peek(1)) || signedExponent)) {
            text += advance();
            if (signedExponent) text += advance();
            while (isDigit(peek())) text += advance();
        }
        return text;
    }

    // One escape after the backslash; nothing for the empty escape and gaps (strings only).
    std::optional<char> escape(int line, int column, bool inString) {
        const char c = peek();
        // The text ends, or holds a NUL byte, right after the backslash.
        if (c == '\0') refuse(line, column, "literal ends inside an escape");
        if (const char* p = std::strchr(shortEscapes, c); p != nullptr && c != '\0') {
            advance();
            return static_cast<char>(7 + (p - shortEscapes));
        }
        if (c == '\\' || c == '"' || c == '\'') return advance();
        // \& stands for nothing and exists only in strings; showString uses it to end a numeric
        // escape before a digit or a \SO before H.
        if (inString && c == '&') {
            advance();
            return std::nullopt;
        }
        if (inString && isSpace(c)) {
            while (isSpace(peek())) advance();
            if (peek() != '\\') refuse(t_line, t_column, "string gap not closed by a backslash");
            advance();
            return std::nullopt;
        }
        // \^ takes a byte from @ to _ and answers its code minus that of @: \^@ is 0 and \^A is 1.
        if (c == '^') {
            advance();
            const char d = peek();
            if (d < '@' || d > '_') refuse(t_line, t_column, "bad control escape");
            advance();
            return static_cast<char>(d - '@');
        }
        // Decimal digits, or x or o followed by a digit of that base, give a numeric code; the
        // test after each digit stops long runs early. Examples: \x41 is 65, \255 is 255, \256 is
        // refused. An x or o without such a digit goes on to the names.
        if (isDigit(c) || ((c == 'x' || c == 'o') && (c == 'x' ? isHexDigit(peek(1)) : isOctDigit(peek(1))))) {
            int base = 10;
            if (c == 'x' || c == 'o') {
                base = c == 'x' ? 16 : 8;
                advance();
            }
            long code = 0;
            while (base == 16 ? isHexDigit(peek()) : base == 8 ? isOctDigit(peek()) : isDigit(peek())) {
                code = code * base + digitValue(advance());
                if (code > 255) refuse(line, column, "character code above 255");
            }
            return static_cast<char>(code);
        }
        // Control names, longest first: "\SOH" is one character, "\SO" followed by "H" another.
        for (std::size_t length : {3u, 2u}) {
            const std::string_view candidate = t_text.substr(t_pos, length);
            for (std::size_t code = 0; code < controlNames.size(); ++code) {
                if (candidate == controlNames[code] && std::strlen(controlNames[code]) == length) {
                    for (std::size_t k = 0; k < length; ++k) advance();
                    return static_cast<char>(code);
                }
            }
            // DEL and SP are read as 127 and 32 after the control names; showString writes DEL but
            // never SP.
            if (candidate == (length == 3 ? "DEL" : "SP")) {
                for (std::size_t k = 0; k < length; ++k) advance();
                return static_cast<char>(length == 3 ? 127 : 32);
            }
        }
        refuse(line, column, std::string("unknown escape \\") + c);
    }

    // Exactly one byte or one escape between single quotes. Outside strings escape never answers
    // nothing, so the dereference always has a byte; '' is refused as empty.
    std::string character(int line, int column) {
        advance();  // the opening quote
        std::string text;
        if (peek() == '\\') {
            advance();
            text += *escape(line, column, false);
        } else if (peek() != '\'' && peek() != '\0') {
            text += advance();
        } else {
            refuse(line, column, "empty character literal");
        }
        if (peek() != '\'') refuse(line, column, "character literal not closed");
        advance();
        return text;
    }

    // Bytes other than the quote, backslash and newline are taken as they are, control bytes and
    // bytes above 127 included; a raw newline is refused, so a string stays on one line except
    // across a gap.
    std::string string(int line, int column) {
        advance();  // the opening quote
        std::string text;
        for (;;) {
            const char c = peek();
            // A '\0' before the end of the text is a NUL byte of the string and is kept; only the
            // real end refuses.
            if (c == '\0' && t_pos >= t_text.size()) refuse(line, column, "string literal not closed");
            advance();
            if (c == '"') return text;
            if (c == '\n') refuse(line, column, "line break inside a string literal");
            if (c != '\\') {
                text += c;
                continue;
            }
            if (const std::optional<char> e = escape(line, column, true)) text += *e;
        }
    }

    // Which "(" open a group: those with a "," directly inside them.
    static void markGroups(std::vector<Token>& tokens) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (t.tk_kind != TokenKind::Punctuation) continue;
            if (t.tk_text == "(" || t.tk_text == "[" || t.tk_text == "{") {
                open.push_back(i);
            } else if ((t.tk_text == ")" || t.tk_text == "]" || t.tk_text == "}") && !open.empty()) {
                if (tokens[open.back()].tk_text == "(") tokens[open.back()].tk_match = i;
                open.pop_back();
            } else if (t.tk_text == "," && !open.empty() && tokens[open.back()].tk_text == "(") {
                tokens[open.back()].tk_startsGroup = true;
            }
        }
    }

    // Only a view: the text must outlive the tokenizer, but tokens copy their bytes and do not
    // depend on it.
    std::string_view t_text;
    std::size_t t_pos = 0;
    int t_line = 1;
    int t_column = 1;
};

// Each enter() is one level: a peeled parenthesis, a group, a list or a record; level 201 is
// refused before recursion goes deeper.
constexpr int maxNesting = 200;

// Reads the token vector with one index. The End token is last and no reader consumes it, so
// current() always has a token.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : p_tokens(std::move(tokens)) {}

    // Anything but End after the value is refused, so a text holds exactly one value.
    void expectEnd() {
        if (current().tk_kind != TokenKind::End) failHere("text after the value");
    }

    // Any number of "(" ... ")" around a value that is not itself a group.
    template <typename F>
    auto wrapped(F&& bare) -> decltype(bare()) {
        if (isPunct("(") && !current().tk_startsGroup) {
            enter();
            ++p_index;
            auto value = wrapped(bare);
            expectPunct(")");
            --p_depth;
            return value;
        }
        return bare();
    }
    // Parentheses around a group: the innermost "(" with a "," inside starts the group itself.
    template <typename F>
    auto wrappedGroup(F&& group) -> decltype(group()) {
        if (isPunct("(") && !current().tk_startsGroup) {
            enter();
            ++p_index;
            auto value = wrappedGroup(group);
            expectPunct(")");
            --p_depth;
            return value;
        }
        enter();
        auto value = group();
        --p_depth;
        return value;
    }

    float readFloat() {
        return wrapped([&] {
            // A '-' must be followed by the number itself: -(1.0) is refused while (-1.0), the
            // form showFloatAt writes, is read through wrapped. The sign is applied after
            // conversion, so -0.0 keeps its sign.
            const bool negative = takeOperator("-");
            if (negative && isPunct("(")) failHere("expected a number after '-'");
            const Token& t = current();
            float value = 0.0f;
            if (t.tk_kind == TokenKind::Identifier && (t.tk_text == "NaN" || t.tk_text == "Infinity")) {
                value = t.tk_text == "NaN" ? std::numeric_limits<float>::quiet_NaN()
                                           : std::numeric_limits<float>::infinity();
            } else if (t.tk_kind == TokenKind::Number) {
                value = numberAsFloat(t);
            } else {
                failHere("expected a number");
            }
            ++p_index;
            return negative ? -value : value;
        });
    }

    std::int32_t readInt() {
        return wrapped([&] {
            const bool negative = takeOperator("-");
            const Token& t = current();
            if (t.tk_kind != TokenKind::Number) failHere("expected a whole number");
            // Tokens with a point or exponent are refused, but hex tokens are exempt since e and E
            // are hex digits there: 0x1E is 30.
            if (t.tk_text.find_first_of(".eE") != std::string::npos && t.tk_text.rfind("0x", 0) != 0 &&
                t.tk_text.rfind("0X", 0) != 0)
                failHere("expected a whole number");
            const std::optional<std::uint64_t> magnitude = integerValue(t.tk_text);
            // The negative limit is one larger: -2147483648 is read, 2147483648 is refused, and so
            // is a magnitude that does not fit 64 bits.
            const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
            if (!magnitude || *magnitude > limit)
                failHere((negative ? "-" : "") + t.tk_text + " is outside the 32-bit range");
            ++p_index;
            return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude))
                            : static_cast<std::int32_t>(*magnitude);
        });
    }

    bool readBool() {
        return wrapped([&] {
            const Token& t = current();
            if (t.tk_kind == TokenKind::Identifier && (t.tk_text == "True" || t.tk_text == "False")) {
                ++p_index;
                return t.tk_text == "True";
            }
            failHere("expected True or False");
        });
    }

    std::string readString() {
        return wrapped([&] {
            const Token& t = current();
            if (t.tk_kind == TokenKind::String) {
                ++p_index;
                return t.tk_text;
            }
            // Besides a string literal, a list of character literals reads as their bytes in
            // order: ['a','b'] gives ab and [] the empty string. A trailing ',' is refused.
            if (!isPunct("[")) failHere("expected a string");
            // A list of character literals.
            std::string text;
            ++p_index;
            if (!isPunct("]")) {
                for (;;) {
                    if (current().tk_kind != TokenKind::Character) failHere("expected a character literal");
                    text += current().tk_text;
                    ++p_index;
                    if (!isPunct(",")) break;
                    ++p_index;
                }
            }
            expectPunct("]");
            return text;
        });
    }

    template <typename F>
    auto readList(F&& element) -> std::vector<decltype(element())> {
        // The list counts one level around its elements, so nested lists stay within maxNesting.
        // After a ',' another element must follow, so [1,] is refused; [] gives an empty vector.
        return wrapped([&] {
            std::vector<decltype(element())> items;
            expectPunct("[");
            enter();
            if (!isPunct("]")) {
                for (;;) {
                    items.push_back(element());
                    if (!isPunct(",")) break;
                    ++p_index;
                }
            }
            expectPunct("]");
            --p_depth;
            return items;
        });
    }

    // "(" then the elements, each through its reader, separated by ","; then ")".
    template <typename... Readers>
    auto readGroup(Readers&&... readers) {
        return wrappedGroup([&] {
            expectPunct("(");
            bool first = true;
            auto element = [&](auto& reader) {
                if (!first) expectPunct(",");
                first = false;
                return reader();
            };
            // Braced initialization evaluates its elements left to right, so the ',' checks and
            // reads happen in token order. The number of readers fixes the size: a longer group
            // fails at the ')'.
            std::tuple<decltype(readers())...> values{element(readers)...};
            expectPunct(")");
            return values;
        });
    }

    Vec2 readVec2() {
        return wrapped([&] {
            expectIdentifier("Vec2");
            const float x = readFloat();
            return Vec2{x, readFloat()};
        });
    }
    Vec3 readVec3() {
        return wrapped([&] {
            expectIdentifier("Vec3");
            const float x = readFloat();
            const float y = readFloat();
            return Vec3{x, y, readFloat()};
        });
    }

    Targeted readTargeted() {
        return wrapped([&] {
            // Every field must be present, named and in exactly the order showTargeted writes; the
            // braces count one nesting level.
            expectIdentifier("Targeted");
            expectPunct("{");
            enter();
            Targeted t{};
            field("targeted_rot", true);
            t.targeted_rot = readVec2();
            field("targeted_dist", false);
            t.targeted_dist = readFloat();
            field("targeted_tgt", false);
            t.targeted_tgt = readVec3();
            field("targeted_roll", false);
            t.targeted_roll = readFloat();
            field("targeted_fov", false);
            t.targeted_fov = readFloat();
            expectPunct("}");
            --p_depth;
            return t;
        });
    }

    Scene readScene() {
        return wrapped([&] {
            expectIdentifier("Scene");
            expectPunct("{");
            enter();
            Scene s{};
            field("scene_hatter", true);
            auto [h0, h1, h2] =
                readGroup([&] { return readBool(); }, [&] { return readBool(); }, [&] { return readBool(); });
            s.scene_hatter = {h0, h1, h2};
            field("scene_cam", false);
            s.scene_cam = readTargeted();
            field("scene_uiview", false);
            s.scene_uiview = readTargeted();
            field("scene_light", false);
            s.scene_light = readTargeted();
            field("scene_light2", false);
            s.scene_light2 = readTargeted();
            field("scene_ojj_trafo", false);
            s.scene_ojj_trafo = readTargeted();
            field("scene_hat_trafo", false);
            s.scene_hat_trafo = readTargeted();
            field("scene_ojjekt", false);
            s.scene_ojjekt = readString();
            expectPunct("}");
            --p_depth;
            return s;
        });
    }

    SceneMap readSceneMap() {
        return wrapped([&] {
            expectIdentifier("fromList");
            SceneMap map;
            const auto entries =
                readList([&] { return readGroup([&] { return readString(); }, [&] { return readScene(); }); });
            // A name given twice keeps the later scene, since insert_or_assign replaces the
            // earlier one.
            for (const auto& [name, scene] : entries) map.insert_or_assign(name, scene);
            return map;
        });
    }

    // Any slot number and any time, as they were written: playback is what refuses a slot.
    ParamEvent readParamEvent() {
        auto [time, flag, name, slot, value] =
            readGroup([&] { return readFloat(); }, [&] { return readBool(); }, [&] { return readString(); },
                      [&] { return readInt(); }, [&] { return readFloat(); });
        return ParamEvent{time, flag, name, slot, value};
    }

    ViewMode readViewMode() {
        return wrapped([&] {
            const Token& t = current();
            if (t.tk_kind == TokenKind::Identifier && (t.tk_text == "UIView" || t.tk_text == "CamView")) {
                ++p_index;
                return t.tk_text == "UIView" ? ViewMode::UIView : ViewMode::CamView;
            }
            failHere("expected UIView or CamView");
        });
    }

private:
    const Token& current() const { return p_tokens[p_index]; }
    bool isPunct(std::string_view p) const {
        return current().tk_kind == TokenKind::Punctuation && current().tk_text == p;
    }
    [[noreturn]] void failHere(const std::string& what) const {
        const Token& t = current();
        const std::string found = t.tk_kind == TokenKind::End ? "the end of the text" : "'" + t.tk_text + "'";
        refuse(t.tk_line, t.tk_column, what + ", found " + found);
    }
    // Depth is counted before the test; on refusal the parser is dropped, so nothing restores it.
    void enter() {
        if (++p_depth > maxNesting) failHere("nesting deeper than " + std::to_string(maxNesting));
    }
    void expectPunct(std::string_view p) {
        if (!isPunct(p)) failHere("expected '" + std::string(p) + "'");
        ++p_index;
    }
    void expectIdentifier(std::string_view name) {
        if (current().tk_kind != TokenKind::Identifier || current().tk_text != name)
            failHere("expected " + std::string(name));
        ++p_index;
    }
    // Matches the whole operator token only: the text -- is one token and is not taken as a minus.
    bool takeOperator(std::string_view op) {
        if (current().tk_kind == TokenKind::Operator && current().tk_text == op) {
            ++p_index;
            return true;
        }
        return false;
    }
    // A record field: "," (except before the first), its name and "=".
    void field(std::string_view name, bool first) {
        if (!first) expectPunct(",");
        expectIdentifier(name);
        if (current().tk_kind != TokenKind::Operator || current().tk_text != "=")
            failHere("expected '=' after " + std::string(name));
        ++p_index;
    }

    // The tokenizer guarantees at least one digit after a prefix. from_chars must use the whole
    // text and fit 64 bits, else nothing is answered.
    static std::optional<std::uint64_t> integerValue(const std::string& text) {
        int base = 10;
        std::size_t start = 0;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, start = 2;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'o' || text[1] == 'O')) base = 8, start = 2;
        std::uint64_t value = 0;
        const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value, base);
        if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
        return value;
    }

    float numberAsFloat(const Token& t) const {
        const std::string& text = t.tk_text;
        // Hex and octal values are exact when they fit 64 bits and then rounded once to float;
        // longer ones are summed in long double, so they become a large value or infinity instead
        // of failing.
        if (text.size() > 2 && text[0] == '0' && std::strchr("xXoO", text[1]) != nullptr) {
            const int base = (text[1] == 'x' || text[1] == 'X') ? 16 : 8;
            if (const auto exact = integerValue(text)) return static_cast<float>(*exact);
            long double value = 0;
            for (std::size_t i = 2; i < text.size(); ++i) value = value * base + digitValue(text[i]);
            return static_cast<float>(value);
        }
        // Correctly rounded; beyond the float range infinity, below it zero.
        float value = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // On out of range from_chars leaves value unchanged, so strtof converts the text again,
        // giving infinity for 1e40 and zero for 1e-50.
        if (result.ec == std::errc::result_out_of_range) {
            errno = 0;
            return std::strtof(text.c_str(), nullptr);
        }
        return value;
    }

    std::vector<Token> p_tokens;
    std::size_t p_index = 0;
    int p_depth = 0;
};

template <typename T, typename F>
std::variant<T, ParseFailure> readWhole(std::string_view text, F&& read) {
    // The whole text is tokenized first, so a tokenizer refusal also becomes the failure result;
    // only Refusal is caught, other exceptions pass on.
    try {
        Parser parser(Tokenizer(text).run());
        T value = read(parser);
        parser.expectEnd();
        return value;
    } catch (const Refusal& refusal) {
        return refusal.r_failure;
    }
}

}  // namespace

std::variant<SceneMap, ParseFailure> readSceneMap(std::string_view text) {
    return readWhole<SceneMap>(text, [](Parser& p) { return p.readSceneMap(); });
}

std::variant<std::vector<ParamEvent>, ParseFailure> readParamEvents(std::string_view text) {
    return readWhole<std::vector<ParamEvent>>(text,
                                              [](Parser& p) { return p.readList([&] { return p.readParamEvent(); }); });
}

std::variant<Targeted, ParseFailure> readTargeted(std::string_view text) {
    return readWhole<Targeted>(text, [](Parser& p) { return p.readTargeted(); });
}

std::variant<ViewMode, ParseFailure> readViewMode(std::string_view text) {
    return readWhole<ViewMode>(text, [](Parser& p) { return p.readViewMode(); });
}
