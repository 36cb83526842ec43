// The GL driver checks and the options that forbid non-power-of-two textures, on given texts.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "../support/GlobalSlots.h"
#include "Framework/OpenGL/Capabilities.h"
#include "base/Error.h"

namespace {

// One table row: a driver version text, the pair parseGLVersion must return ({-1, -1} when
// unreadable), and whether versionAccepted lets it through.
struct VersionCase {
    const char* text;
    GLVersion version;
    bool accepted;
};

// Lets gtest name a parameter by its text. A null pointer prints as (null) instead of being
// streamed as a char pointer.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << '"' << (c.text ? c.text : "(null)") << '"'; }

class GLVersionTable : public testing::TestWithParam<VersionCase> {};

// Acceptance starts at 1.2. Minor numbers compare as numbers, so 1.10 passes while 1.1 and 1.0 do
// not.
TEST_P(GLVersionTable, ReadsMajorDotMinorAtTheStart) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(parseGLVersion(c.text), c.version) << (c.text ? c.text : "(null)");
    EXPECT_EQ(versionAccepted(parseGLVersion(c.text)), c.accepted);
}

// The text must open with digits, a dot and digits. Anything after that, such as a vendor string,
// is ignored, while a leading word, a space before the dot or a missing minor number all make the
// text unreadable.
INSTANTIATE_TEST_SUITE_P(Texts, GLVersionTable,
                         testing::Values(VersionCase{"2.1 NVIDIA-1.6.18", {2, 1}, true},
                                         VersionCase{"4.5 (Compatibility Profile) Mesa 22.3.6", {4, 5}, true},
                                         VersionCase{"1.2", {1, 2}, true}, VersionCase{"1.10", {1, 10}, true},
                                         VersionCase{"1.1 Mesa", {1, 1}, false}, VersionCase{"1.0", {1, 0}, false},
                                         VersionCase{"0.9", {0, 9}, false},
                                         // Unreadable texts are refused.
                                         VersionCase{"OpenGL 2.1", {-1, -1}, false}, VersionCase{"2", {-1, -1}, false},
                                         VersionCase{"2 .1", {-1, -1}, false}, VersionCase{"2.", {-1, -1}, false},
                                         VersionCase{"2.x", {-1, -1}, false}, VersionCase{".5", {-1, -1}, false},
                                         VersionCase{"", {-1, -1}, false}, VersionCase{nullptr, {-1, -1}, false},
                                         // A run of digits too long for an int saturates instead of overflowing.
                                         VersionCase{"99999999999999999999.1", {INT_MAX, 1}, true}));

// Runs of spaces, tabs, CRs and LFs separate names, and leading and trailing white space yields no
// empty names. A null or blank text gives an empty list.
TEST(Extensions, SplitAtRunsOfWhiteSpaceAndMatchWholeNamesWithCase) {
    const std::vector<std::string> words = splitExtensions("  GL_A \t GL_B\n\nGL_C\r\n");
    EXPECT_EQ(words, (std::vector<std::string>{"GL_A", "GL_B", "GL_C"}));
    EXPECT_TRUE(splitExtensions(nullptr).empty());
    EXPECT_TRUE(splitExtensions(" \n ").empty());

    const std::vector<std::string> list = splitExtensions("GL_ARB_shadow_ambient gl_arb_multisample");
    // extensionPresent needs a whole, case-exact match. The prefix GL_ARB_shadow does not match
    // GL_ARB_shadow_ambient, and the lower-cased multisample entry does not count.
    EXPECT_FALSE(extensionPresent(list, "GL_ARB_shadow"));
    EXPECT_FALSE(extensionPresent(list, "GL_ARB_multisample"));
    EXPECT_TRUE(extensionPresent(list, "GL_ARB_shadow_ambient"));
}

// One table row: the program's arguments and whether atiModeRequested must report ATI mode.
struct AtiCase {
    std::vector<std::string> arguments;
    bool requested;
};

void PrintTo(const AtiCase& c, std::ostream* os) { *os << testing::PrintToString(c.arguments); }

class AtiOptionTable : public testing::TestWithParam<AtiCase> {};

// One matching argument anywhere in the list is enough, and an empty list never matches. Near
// forms such as -ati, --ati=1, a leading space or atis are refused.
TEST_P(AtiOptionTable, ComparesEveryLowerCasedArgumentWhole) {
    EXPECT_EQ(atiModeRequested(GetParam().arguments), GetParam().requested);
}

INSTANTIATE_TEST_SUITE_P(Arguments, AtiOptionTable,
                         testing::Values(AtiCase{{"--ati"}, true}, AtiCase{{"--ATI"}, true}, AtiCase{{"ATI"}, true},
                                         AtiCase{{"--I-Have-A-Stupid-ATI-Card"}, true},
                                         AtiCase{{"--fullscreen", "Ati"}, true},
                                         // U+0130, capital I with dot, lower-cases to a plain "i".
                                         AtiCase{{"AT\xC4\xB0"}, true}, AtiCase{{}, false}, AtiCase{{"-ati"}, false},
                                         AtiCase{{"--ati=1"}, false}, AtiCase{{" ati"}, false},
                                         AtiCase{{"atis"}, false},
                                         // U+0131, dotless i, stays non-ASCII.
                                         AtiCase{{"at\xC4\xB1"}, false}));

// The message is a fixed sentence, a line break, then the names joined by ", " and closed with a
// full stop.
TEST(Extensions, MissingMessageListsTheNamesAfterALineEnd) {
    EXPECT_EQ(missingExtensionsError({"GL_EXT_framebuffer_object", "GL_ARB_shadow"}),
              "The following OpenGL extensions are required but not supported: \n"
              "GL_EXT_framebuffer_object, GL_ARB_shadow.");
    EXPECT_EQ(missingExtensionsError({"GL_ARB_multitexture"}),
              "The following OpenGL extensions are required but not supported: \n"
              "GL_ARB_multitexture.");
}

// Every extension either group requires, plus the two optional ones, as a driver would list them.
std::string extensionText(const std::vector<std::string>& leaveOut) {
    // The two optional names come first, then the core group, then the shader group. Each name is
    // followed by two spaces and a newline, so the parser must cope with trailing white space.
    // Names in leaveOut are skipped.
    std::vector<std::string> names{"GL_ARB_texture_non_power_of_two", "GL_ARB_multisample"};
    names.insert(names.end(), coreExtensions.begin(), coreExtensions.end());
    names.insert(names.end(), shaderExtensions.begin(), shaderExtensions.end());
    std::string text;
    for (const std::string& name : names) {
        if (std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end()) text += name + "  \n";
    }
    return text;
}

class CheckCapabilities : public testing::Test {
protected:
    // Empties the global slots so each test starts with unfilled flags. The loop in one test calls
    // SetUp again to reset between rounds.
    void SetUp() override { resetGlobalSlots(); }

    // Runs the check and returns the error message it raised (if any); output goes to printed.
    std::optional<std::string> check(const char* version, const char* extensions,
                                     const std::vector<std::string>& arguments = {}) {
        // Capture starts before the check and is collected after the catch, so printed also holds
        // output written before a DemoError was thrown.
        testing::internal::CaptureStdout();
        std::optional<std::string> error;
        try {
            checkCapabilities(version, extensions, arguments);
        } catch (const DemoError& e) {
            error = e.what();
        }
        printed = testing::internal::GetCapturedStdout();
        return error;
    }

    std::string printed;
};

TEST_F(CheckCapabilities, AFullDriverPassesSilentlyAndRecordsBothFlags) {
    // A 2.1 driver listing everything, with no arguments, raises nothing, prints nothing and fills
    // both flags with true.
    EXPECT_EQ(check("2.1 ATI-1.4.18", extensionText({}).c_str()), std::nullopt);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(npotSupportedVar.get());
    EXPECT_TRUE(multisampleVar.get());
}

TEST_F(CheckCapabilities, AtiOptionOrMissingExtensionForbidsNpotWithOneNotice) {
    const std::string full = extensionText({});
    const std::string noNpot = extensionText({"GL_ARB_texture_non_power_of_two", "GL_ARB_multisample"});
    // The ATI option alone forbids non-power-of-two textures even though the extension is listed,
    // and the notice is printed once.
    EXPECT_EQ(check("2.1", full.c_str(), {"--ATI"}), std::nullopt);
    EXPECT_EQ(printed, "non-power-of-two textures not allowed.\n");
    EXPECT_FALSE(npotSupportedVar.get());

    // When the extension is missing, the notice appears once whether or not ati is also given; the
    // two causes do not print twice.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"ati"}}) {
        SetUp();
        EXPECT_EQ(check("2.1", noNpot.c_str(), arguments), std::nullopt);
        EXPECT_EQ(printed, "non-power-of-two textures not allowed.\n");
        EXPECT_FALSE(npotSupportedVar.get());
        EXPECT_FALSE(multisampleVar.get());
    }
}

TEST_F(CheckCapabilities, RefusedVersionStopsBeforeAnythingIsRecordedOrPrinted) {
    // Versions below 1.2, unreadable texts and null all raise the 1.2 message before any flag is
    // filled or any line printed, even with --ati given.
    for (const char* version : {"1.1", "OpenGL 2.1", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(check(version, extensionText({}).c_str(), {"--ati"}), "OpenGL 1.2 required.");
        EXPECT_EQ(printed, "");
        EXPECT_FALSE(npotSupportedVar.isFilled());
        EXPECT_FALSE(multisampleVar.isFilled());
    }
}

TEST_F(CheckCapabilities, MissingCoreExtensionsAreReportedBeforeShaderOnes) {
    // Both a shader extension and a core one are missing, but only the core one is reported: the
    // core group raises before the shader group is checked.
    const std::string text = extensionText({"GL_ARB_shadow", "GL_ARB_multitexture"});
    EXPECT_EQ(check("2.0", text.c_str()),
              "The following OpenGL extensions are required but not supported: \nGL_ARB_multitexture.");
    // The flags are recorded before the required groups are looked at.
    EXPECT_TRUE(npotSupportedVar.get());
    EXPECT_TRUE(multisampleVar.get());
}

TEST_F(CheckCapabilities, MissingShaderExtensionsAreListedInTheGroupsOrder) {
    // The missing names follow the group's own order, not the order they were left out in.
    const std::string text = extensionText({"GL_ARB_shadow", "GL_ARB_vertex_shader", "GL_EXT_framebuffer_object"});
    EXPECT_EQ(check("2.0", text.c_str()),
              "The following OpenGL extensions are required but not supported: \n"
              "GL_ARB_vertex_shader, GL_EXT_framebuffer_object, GL_ARB_shadow.");
}

TEST_F(CheckCapabilities, NullExtensionTextMissesTheFourCoreExtensions) {
    // With no extension text, all four core names are missing. The non-power-of-two notice is
    // still printed, because the flags are recorded before the groups are checked.
    EXPECT_EQ(check("1.5", nullptr),
              "The following OpenGL extensions are required but not supported: \n"
              "GL_ARB_texture_cube_map, GL_ARB_multitexture, GL_EXT_multi_draw_arrays, "
              "GL_ARB_vertex_buffer_object.");
    EXPECT_EQ(printed, "non-power-of-two textures not allowed.\n");
}

TEST(ProgramArguments, AreKeptWithoutTheProgramName) {
    // argv[0] is dropped and the rest are kept as given, spaces included. The slots are reset
    // afterwards so later tests do not see these arguments.
    resetGlobalSlots();
    const char* argv[] = {"./demo", "--ATI", "x y", nullptr};
    recordProgramArguments(3, argv);
    EXPECT_EQ(programArgumentsVar.get(), (std::vector<std::string>{"--ATI", "x y"}));
    resetGlobalSlots();
}

}  // namespace
