// The record text form: written exactly as the record files hold it, read back to equal values,
// and refused with the place and reason of the first fault.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "state/TextForm.h"

namespace {

const Targeted camera = cameraPreset;
const Targeted view = viewPreset;
const Targeted light = lightPreset;
const Targeted light2 = secondLightPreset;
const Targeted objectTrafo = objectTrafoPreset;
const Targeted backgroundTrafo = backgroundTrafoPreset;
// The preset values fill the scene's fields in declaration order. The three flags are all true and
// the object name is "velto01".
const Scene initialScene{{true, true, true}, camera, view, light, light2, objectTrafo, backgroundTrafo, "velto01"};

// The exact text showSceneMap writes for a one-entry store. Field names are written in full, and
// every negative float inside a constructor is wrapped in parentheses, as in Vec2 0.0 (-0.65).
const char* const introStore =
    "fromList [(\"intro\",Scene {scene_hatter = (True,True,True), scene_cam = Targeted {targeted_rot = Vec2 0.0 0.0, "
    "targeted_dist = 5.0, targeted_tgt = Vec3 0.0 0.0 0.0, targeted_roll = 0.0, targeted_fov = 35.0}, scene_uiview = "
    "Targeted {targeted_rot = Vec2 0.0 (-0.65), targeted_dist = 3.0, targeted_tgt = Vec3 0.0 0.0 0.0, targeted_roll = "
    "0.0, targeted_fov = 50.0}, scene_light = Targeted {targeted_rot = Vec2 0.2 (-0.2), targeted_dist = 5.0, "
    "targeted_tgt = Vec3 0.0 0.0 0.0, targeted_roll = 0.0, targeted_fov = 30.0}, scene_light2 = Targeted "
    "{targeted_rot = Vec2 (-0.2) (-0.2), targeted_dist = 5.0, targeted_tgt = Vec3 0.0 0.0 0.0, targeted_roll = 0.0, "
    "targeted_fov = 30.0}, scene_ojj_trafo = Targeted {targeted_rot = Vec2 0.0 0.0, targeted_dist = 0.0, targeted_tgt "
    "= Vec3 0.0 0.0 0.0, targeted_roll = 0.0, targeted_fov = 1.0}, scene_hat_trafo = Targeted {targeted_rot = Vec2 0.0 "
    "0.0, targeted_dist = 1.0, targeted_tgt = Vec3 0.0 0.0 0.0, targeted_roll = 0.0, targeted_fov = 0.0}, "
    "scene_ojjekt = \"velto01\"})]";

// Unwraps a successful read. On a ParseFailure it first records a non-fatal failure with the
// described reason, after which std::get throws std::bad_variant_access, so the test also stops
// there.
template <typename T>
const T& parsed(const std::variant<T, ParseFailure>& result) {
    if (const auto* failure = std::get_if<ParseFailure>(&result)) ADD_FAILURE() << describeParseFailure(*failure);
    return std::get<T>(result);
}

// Compares field by field with != and ==. A NaN field therefore never matches, and -0.0 matches
// 0.0, so the sign of zero goes unchecked here.
bool sameEvents(const std::vector<ParamEvent>& a, const std::vector<ParamEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].pe_time != b[i].pe_time || a[i].pe_flag != b[i].pe_flag || a[i].pe_name != b[i].pe_name ||
            a[i].pe_slot != b[i].pe_slot || a[i].pe_value != b[i].pe_value)
            return false;
    return true;
}

// Each float is written in the fewest digits that read back to the same value. Fixed notation is
// used from 0.1 up to below 10^7, and exponent form outside that: 0.099999994 gives 9.9999994e-2,
// 9999999 stays fixed, 1.0e7 switches. Precedence 11 wraps negatives, including -0.0 and
// -Infinity, in parentheses, while precedence 0 leaves them bare.
TEST(FloatText, ShortestDigitsFixedOrExponent) {
    struct Row {
        float value;
        int precedence;
        const char* text;
    };
    const Row rows[] = {
        {0.0f, 0, "0.0"},
        {0.1f, 0, "0.1"},
        {0.65f, 0, "0.65"},
        {5.0f, 0, "5.0"},
        {12.5f, 0, "12.5"},
        {100.0f, 0, "100.0"},
        {253.03846f, 0, "253.03847"},
        {1234567.0f, 0, "1234567.0"},
        {0.05f, 0, "5.0e-2"},
        {1.25e-3f, 0, "1.25e-3"},
        {1.0e7f, 0, "1.0e7"},
        {-0.65f, 0, "-0.65"},
        {-0.65f, 11, "(-0.65)"},
        {-0.0f, 0, "-0.0"},
        {-0.0f, 11, "(-0.0)"},
        {-1.0e-2f, 0, "-1.0e-2"},
        {std::numeric_limits<float>::infinity(), 0, "Infinity"},
        {-std::numeric_limits<float>::infinity(), 11, "(-Infinity)"},
        {std::numeric_limits<float>::quiet_NaN(), 0, "NaN"},
        {0.25f, 0, "0.25"},
        {1.0f, 0, "1.0"},
        {123.5f, 0, "123.5"},
        {9999999.0f, 0, "9999999.0"},
        {1.5e10f, 0, "1.5e10"},
        {0.099999994f, 0, "9.9999994e-2"},
        {1.0f / 12.0f, 0, "8.3333336e-2"},
        {-0.5f, 0, "-0.5"},
        {-0.001f, 0, "-1.0e-3"},
        {std::numeric_limits<float>::denorm_min(), 0, "1.0e-45"},
        {std::numeric_limits<float>::max(), 0, "3.4028235e38"},
        {-std::numeric_limits<float>::infinity(), 0, "-Infinity"},
    };
    for (const Row& r : rows) EXPECT_EQ(showFloatAt(r.value, r.precedence), r.text) << r.text;
}

// Control characters are written as names such as \NUL, \ESC and \DEL, and bytes of 128 or more as
// decimal codes. A \& separator follows an escape only when the next character would extend it.
// \SO before H would read as \SOH, and \169 before the digit 1 would read as a longer number. \SO
// before A needs no separator.
TEST(StringText, EscapesEverythingOutsidePrintableAscii) {
    struct Row {
        std::string value;
        const char* text;
    };
    const Row rows[] = {
        {"velto01", "\"velto01\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\a\b\t\n\v\f\r", 7), "\"\\a\\b\\t\\n\\v\\f\\r\""},
        {std::string("\x0e"
                     "H\x0e"
                     "A",
                     4),
         "\"\\SO\\&H\\SOA\""},
        {std::string("\0\x1b\x7f", 3), "\"\\NUL\\ESC\\DEL\""},
        {"\xc3\xa9"
         "1",
         "\"\\195\\169\\&1\""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(showString(r.value), r.text);
        // Read back through a parameter event's name.
        const std::string text = std::string("[(0.0,True,") + r.text + ",0,0.0)]";
        EXPECT_EQ(parsed(readParamEvents(text)).at(0).pe_name, r.value) << r.text;
    }
}

TEST(RecordText, InitialSceneStoreWrittenAndReadExactly) {
    const SceneMap store{{"intro", initialScene}};
    EXPECT_EQ(showSceneMap(store), introStore);
    EXPECT_TRUE(parsed(readSceneMap(introStore)) == store);
    // An empty store is written as "fromList []".
    EXPECT_EQ(showSceneMap({}), "fromList []");
}

TEST(RecordText, ParameterFileWrittenAndReadExactly) {
    const std::vector<ParamEvent> events{{0.0f, true, "blur", 0, 0.25f}, {1.5f, false, "blur", 3, -1.0e-2f}};
    const std::string text = "[(0.0,True,\"blur\",0,0.25),(1.5,False,\"blur\",3,-1.0e-2)]";
    // Inside tuples the precedence is 0, so -1.0e-2 is written without parentheses. Booleans are
    // written True and False.
    EXPECT_EQ(showParamEvents(events), text);
    EXPECT_TRUE(sameEvents(parsed(readParamEvents(text)), events));
    EXPECT_EQ(showParamEvents({}), "[]");
    EXPECT_EQ(showTakeChanges({{3, 12.5f, 0.5f}, {1, -1.0f, 0.25f}}), "[(3,12.5,0.5),(1,-1.0,0.25)]");
    EXPECT_EQ(showViewMode(ViewMode::CamView), "CamView");
    // The reader skips surrounding spaces and redundant parentheses.
    EXPECT_EQ(parsed(readViewMode(" ( UIView ) ")), ViewMode::UIView);
}

TEST(RecordText, ReaderAcceptsEveryEquivalentSpelling) {
    const char* spellings[] = {
        "Targeted {targeted_rot = Vec2 -0.2 -0.2, targeted_dist = 5, targeted_tgt = Vec3 0 0 0, targeted_roll = 0, "
        "targeted_fov = 3e1}",
        "Targeted {targeted_rot = Vec2 (-0.2) (-0.2), targeted_dist = 5e0, targeted_tgt = Vec3 0x0 0o0 0.0, "
        "targeted_roll = -0.0, targeted_fov = 30.0}",
        "((Targeted\n{ targeted_rot=(Vec2 ((-0.2)) (-0.2))\t,targeted_dist = 5.0,targeted_tgt = Vec3 0.0 0.0 0.0, "
        "targeted_roll = 0.0, targeted_fov = 30.0 }))  \n",
    };
    // All three spellings read as the same value. They show that the reader accepts bare negative
    // literals, whole numbers and exponent forms for floats, hexadecimal and octal literals, extra
    // parentheses, and tabs or newlines between tokens.
    for (const char* text : spellings) EXPECT_TRUE(parsed(readTargeted(text)) == light2) << text;
    // A later entry of a name replaces an earlier one; the map is written in byte order.
    const SceneMap twice =
        parsed(readSceneMap(std::string("fromList [(\"b\",") + showScene(initialScene) + "),(\"B\"," +
                            showScene(initialScene) + "),(\"b\"," + showScene(initialScene) + ")]"));
    // The second "b" entry replaces the first, leaving two keys. "B" (0x42) sorts before "b"
    // (0x62), so it comes first.
    EXPECT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice.begin()->first, "B");
    // Strings as character lists and with every escape form.
    const auto named =
        parsed(readParamEvents("[(1,False,['a','\\n'],0,0),(2,False,\"\\x41\\o102\\^C\\SOH\\ \n \\z\",1,0)]"));
    // A string may also be written as a list of character literals.
    EXPECT_EQ(named.at(0).pe_name, "a\n");
    // \x41 is hexadecimal and gives A, \o102 is octal and gives B, \^C gives 0x03, and \SOH gives
    // 0x01. The whitespace gap between two backslashes is dropped, leaving the final z.
    EXPECT_EQ(named.at(1).pe_name, "AB\x03\x01z");
}

TEST(RecordText, RoundTripsExtremeValues) {
    const std::vector<ParamEvent> events{
        {std::numeric_limits<float>::denorm_min(), false, std::string("\x01\xff\"\\", 4), 7, -0.0f},
        {-3.4028235e38f, true, "", 0, std::numeric_limits<float>::infinity()},
        {1.0e-38f, false, "x", 5, 16777217.0f},
    };
    // The extremes include the smallest denormal, the most negative finite float and 16777217. The
    // last is not representable and rounds to 16777216 on both sides of the comparison. The name
    // holds a 0xff byte, a quote and a backslash.
    EXPECT_TRUE(sameEvents(parsed(readParamEvents(showParamEvents(events))), events));
    const auto limits = parsed(readParamEvents("[(1.0,False,\"x\",0,1e999),(2.0,False,\"x\",0,-1e-999)]"));
    EXPECT_EQ(limits.at(0).pe_value, std::numeric_limits<float>::infinity());
    // A literal too large becomes infinity. One too small becomes zero, and -1e-999 keeps its
    // negative sign.
    EXPECT_EQ(limits.at(1).pe_value, 0.0f);
    EXPECT_TRUE(std::signbit(limits.at(1).pe_value));
}

// The reader takes back whatever the writer wrote: slots are any 32-bit number (playback, not the
// file, refuses one outside 0..7) and times any float, written "NaN", "Infinity", "-Infinity".
TEST(RecordText, EveryWrittenEventReadsBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<ParamEvent> events{
        {nan, false, "a", 9, 0.5f},
        {inf, true, "b", -1, nan},
        {-inf, false, "c", std::numeric_limits<std::int32_t>::min(), -inf},
        {1.0f, false, "d", std::numeric_limits<std::int32_t>::max(), 2.0f},
        {2.0f, true, "e", 8, 0.0f},
    };
    const std::string text = showParamEvents(events);
    EXPECT_EQ(text,
              "[(NaN,False,\"a\",9,0.5),(Infinity,True,\"b\",-1,NaN),(-Infinity,False,\"c\",-2147483648,-Infinity),"
              "(1.0,False,\"d\",2147483647,2.0),(2.0,True,\"e\",8,0.0)]");
    const std::vector<ParamEvent> read = parsed(readParamEvents(text));
    // NaN never equals itself, so the comparison goes through the rewritten text instead.
    EXPECT_EQ(showParamEvents(read), text);
    ASSERT_EQ(read.size(), events.size());
    EXPECT_TRUE(std::isnan(read[0].pe_time));
    EXPECT_EQ(read[2].pe_slot, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(read[2].pe_time, -inf);
}

// Columns are 1-based and point at the start of the faulty token. In the first row the stray x is
// the 28th character. A bad string is reported at its opening quote, column 12. The reason only
// has to appear within the failure message.
TEST(RecordText, MalformedTextsAreRefusedWithPlaceAndReason) {
    struct Row {
        const char* text;
        int line, column;
        const char* reason;
    };
    const Row rows[] = {
        {"[(0.0,True,\"blur\",0,0.25)] x", 1, 28, "text after the value"},
        {"[(0.0,True,\"blur\",0.5,0.25)]", 1, 19, "expected a whole number"},
        {"[(0.0,True,\"blur\",2147483648,0.25)]", 1, 19, "2147483648 is outside the 32-bit range"},
        {"[(0.0,True,\"blur\",1)]", 1, 20, "expected ','"},
        {"[(0.0,Maybe,\"blur\",1,0.0)]", 1, 7, "expected True or False"},
        {"[(0.0,True,\"bl\nur\",1,0.0)]", 1, 12, "line break inside a string literal"},
        {"[(0.0,True,\"\\999\",1,0.0)]", 1, 12, "character code above 255"},
        {"[\n (0.0, True, \"x\", 1, 0.0),\n (1.0, True, \"x\", 1, 0.0]", 3, 25, "expected ')'"},
    };
    for (const Row& r : rows) {
        const auto result = readParamEvents(r.text);
        ASSERT_TRUE(std::holds_alternative<ParseFailure>(result)) << r.text;
        const ParseFailure& f = std::get<ParseFailure>(result);
        EXPECT_EQ(f.pf_line, r.line) << r.text;
        EXPECT_EQ(f.pf_column, r.column) << r.text;
        EXPECT_NE(f.pf_what.find(r.reason), std::string::npos) << r.text << ": " << f.pf_what;
    }
    // These forms are all refused: '=' run together with '-', fields out of order, a misspelled
    // field name, and a missing field.
    const char* targetedRows[] = {
        "Targeted {targeted_rot = Vec2 0 0, targeted_dist =-5.0, targeted_tgt = Vec3 0 0 0, targeted_roll = 0, "
        "targeted_fov = 0}",
        "Targeted {targeted_dist = 5.0, targeted_rot = Vec2 0 0, targeted_tgt = Vec3 0 0 0, targeted_roll = 0, "
        "targeted_fov = 0}",
        "Targeted {targeted_rots = Vec2 0 0, targeted_dist = 5.0, targeted_tgt = Vec3 0 0 0, targeted_roll = 0, "
        "targeted_fov = 0}",
        "Targeted {targeted_rot = Vec2 0 0, targeted_dist = 5.0, targeted_tgt = Vec3 0 0 0, targeted_roll = 0}",
    };
    for (const char* text : targetedRows) EXPECT_TRUE(std::holds_alternative<ParseFailure>(readTargeted(text))) << text;
    // A described failure reads "line L, column C: " followed by the reason. Here column 2 is the
    // '1' that stood where '(' was expected.
    EXPECT_EQ(describeParseFailure(std::get<ParseFailure>(readParamEvents("[1"))),
              "line 1, column 2: no parse: expected '(', found '1'");
}

TEST(RecordText, DeepNestingIsRefusedNotRecursedInto) {
    // 100000 levels of parentheses are refused with a nesting message, while 150 levels still
    // read. The depth limit therefore lies between 150 and 100000.
    const std::string deep = std::string(100000, '(') + "UIView" + std::string(100000, ')');
    const auto result = readViewMode(deep);
    ASSERT_TRUE(std::holds_alternative<ParseFailure>(result));
    EXPECT_NE(std::get<ParseFailure>(result).pf_what.find("nesting deeper than"), std::string::npos);
    EXPECT_EQ(parsed(readViewMode(std::string(150, '(') + "CamView" + std::string(150, ')'))), ViewMode::CamView);
}

}  // namespace
