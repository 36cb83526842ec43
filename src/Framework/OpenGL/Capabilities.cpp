// The start-up checks of the GL driver and the options that change what it may be asked for.
#include "Framework/OpenGL/Capabilities.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/Error.h"
#include "platform/GL.h"

// Filled by recordProgramArguments and read by checkOpenGL, which passes it to checkCapabilities
// for the option test.
Slot<std::vector<std::string>> programArgumentsVar("programArguments");
// checkCapabilities fills this from the extension list, then sets it to false if an option word
// was given.
Slot<bool> npotSupportedVar("npotSupported");
Slot<bool> multisampleVar("multisample");

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads the run of digits at text[pos], moving pos past it; a run too long for an int saturates.
int readNumber(std::string_view text, std::size_t& pos) {
    long long value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = std::min<long long>(value * 10 + (text[pos] - '0'), INT_MAX);
        ++pos;
    }
    return static_cast<int>(value);
}

// Lower-cases an argument for the comparison with the option words. Besides the ASCII letters,
// U+0130 (capital I with dot) and U+212A (Kelvin sign) are the only characters whose simple
// lower-case form is ASCII; every other non-ASCII character stays non-ASCII and so never matches.
std::string lowerCaseForOptions(std::string_view argument) {
    std::string lowered;
    lowered.reserve(argument.size());
    // For example, "--ATI" becomes "--ati". Characters that are not ASCII letters are copied byte
    // by byte unless they start one of the two sequences below.
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const char c = argument[i];
        const std::string_view rest = argument.substr(i);
        if (c >= 'A' && c <= 'Z') {
            lowered += static_cast<char>(c - 'A' + 'a');
        } else if (rest.starts_with("\xC4\xB0")) {
            lowered += 'i';
            // The loop's own ++i then steps past the last byte, so the whole two-byte sequence
            // becomes one 'i'.
            i += 1;
        } else if (rest.starts_with("\xE2\x84\xAA")) {
            lowered += 'k';
            // Together with ++i this skips all three bytes of the sequence.
            i += 2;
        } else {
            lowered += c;
        }
    }
    return lowered;
}

// The missing names keep their order within the group, so the error message lists them in that
// order.
template <std::size_t N>
std::vector<std::string_view> missingOf(const std::array<std::string_view, N>& group,
                                        const std::vector<std::string>& extensions) {
    std::vector<std::string_view> missing;
    for (std::string_view name : group) {
        if (!extensionPresent(extensions, name)) missing.push_back(name);
    }
    return missing;
}

const char* glText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

}  // namespace

void recordProgramArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    programArgumentsVar.fill(std::move(arguments));
}

// Only a leading "digits.digits" is read, and whatever follows is ignored. "2.1.2 vendor" gives
// {2, 1}, while "2", ".5" and " 2.1" all give {-1, -1}.
GLVersion parseGLVersion(const char* versionText) {
    constexpr GLVersion unreadable{-1, -1};
    const std::string_view text = versionText != nullptr ? versionText : "";
    std::size_t pos = 0;
    if (pos >= text.size() || !isDigit(text[pos])) return unreadable;
    const int major = readNumber(text, pos);
    if (pos >= text.size() || text[pos] != '.') return unreadable;
    ++pos;
    if (pos >= text.size() || !isDigit(text[pos])) return unreadable;
    const int minor = readNumber(text, pos);
    return {major, minor};
}

// The unreadable {-1, -1} fails this test, as does 1.1. Both 1.2 and 2.0 pass.
bool versionAccepted(GLVersion version) {
    return version.gv_major > 1 || (version.gv_major == 1 && version.gv_minor >= 2);
}

// Leading, trailing and repeated white space never yields an empty name. Duplicate names are kept.
std::vector<std::string> splitExtensions(const char* extensionsText) {
    std::vector<std::string> words;
    if (extensionsText == nullptr) return words;
    const std::string_view text = extensionsText;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isSpace(text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !isSpace(text[pos])) ++pos;
        if (pos > start) words.emplace_back(text.substr(start, pos - start));
    }
    return words;
}

bool extensionPresent(const std::vector<std::string>& extensions, std::string_view name) {
    return std::find(extensions.begin(), extensions.end(), name) != extensions.end();
}

// An empty argument list gives false. Each argument must match an option word as a whole: "--atix"
// does not count.
bool atiModeRequested(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        const std::string lowered = lowerCaseForOptions(argument);
        return std::find(atiOptions.begin(), atiOptions.end(), lowered) != atiOptions.end();
    });
}

std::string missingExtensionsError(const std::vector<std::string_view>& missing) {
    // The heading ends in a space and a newline. Missing {A, B} yields the heading followed by "A,
    // B.".
    std::string message = "The following OpenGL extensions are required but not supported: \n";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) message += ", ";
        message += missing[i];
    }
    message += ".";
    return message;
}

void checkCapabilities(const char* versionText, const char* extensionsText, const std::vector<std::string>& arguments) {
    // The version is checked first, so with a refused version neither flag is filled.
    if (!versionAccepted(parseGLVersion(versionText))) throw DemoError("OpenGL 1.2 required.");
    const std::vector<std::string> extensions = splitExtensions(extensionsText);
    npotSupportedVar.fill(extensionPresent(extensions, "GL_ARB_texture_non_power_of_two"));
    // The option overrides the extension even when the driver offers it.
    if (atiModeRequested(arguments)) npotSupportedVar.set(false);
    // The notice is printed and both flags are filled before any missing extension raises an
    // error. A failed run can therefore still have printed this line.
    if (!npotSupportedVar.get()) std::puts("non-power-of-two textures not allowed.");
    multisampleVar.fill(extensionPresent(extensions, "GL_ARB_multisample"));
    std::vector<std::string_view> missing = missingOf(coreExtensions, extensions);
    // The shader group is checked only when no core extension is missing. One message therefore
    // never mixes the two groups.
    if (missing.empty()) missing = missingOf(shaderExtensions, extensions);
    if (!missing.empty()) throw DemoError(missingExtensionsError(missing));
}

// This needs a current GL context. A null text from glGetString reads as an unreadable version,
// which raises "OpenGL 1.2 required.".
void checkOpenGL() { checkCapabilities(glText(GL_VERSION), glText(GL_EXTENSIONS), programArgumentsVar.get()); }
