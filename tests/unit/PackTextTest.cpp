// The text forms of an entry record and its flags: field order, precedence, and names whose every
// byte stays visible.
#include <gtest/gtest.h>

#include "Files/PackText.h"
#include "Files/Packed.h"

namespace {

TEST(PackText, TextualForms) {
    // The digest of "abc" is shown as four colon-separated hex words, and the format flags are
    // shown by name.
    const File entry{"Data/x.png", md5Buffer("abc", 3), Format{true, false}, 10, 88};
    EXPECT_EQ(showFile(entry),
              "File {f_name = \"Data/x.png\", f_hash = 98500190:b04fd23c:7d3f96d6:727fe128, "
              "f_format = Format {isEncrypted = True, isCompressed = False}, f_len = 10, "
              "f_offset = 88}");
    // A precedence of 11 wraps the record in parentheses; 10 does not.
    EXPECT_EQ(showFormat(Format{false, true}, 11), "(Format {isEncrypted = False, isCompressed = True})");
    EXPECT_EQ(showFormat(Format{false, false}, 10), "Format {isEncrypted = False, isCompressed = False}");
    // The quote and the backslash are escaped, byte 0xe9 becomes \233, \& keeps the following
    // digit 1 from joining that escape, and the newline becomes \10.
    EXPECT_EQ(showFile(File{"q\"\\\xe9"
                            "1\n",
                            MD5{}, Format{}, 0, 0},
                       11),
              "(File {f_name = \"q\\\"\\\\\\233\\&1\\10\", f_hash = 00000000:00000000:00000000:00000000, "
              "f_format = Format {isEncrypted = False, isCompressed = False}, f_len = 0, "
              "f_offset = 0})");
}

}  // namespace
