// CString construction, search, slicing, replacement and concatenation: the clamping and
// zero-byte rules are where callers pass odd arguments, so those get the tables.
#include <gtest/gtest.h>

#include <climits>
#include <string_view>

#include "platform/core/CString.h"

namespace {

// Pins down the CString rules for odd input: null counts as empty, a zero byte ends the text, and
// positions or counts out of range are clamped or ignored. Tables hold the value computed by the
// call next to the expected one, while tests that change a string step by step use separate
// checks. Several tests pass a string a pointer into its own text, which works only if the source
// is still readable while the result is made.
TEST(CString, ConstructionEndsAtTheFirstZeroByte) {
    // No zero byte follows 'c', so the constructor must rely on the given length of 3.
    const char unterminated[3] = {'a', 'b', 'c'};
    struct Case {
        const char* what;
        CString actual;
        const char* expected;
    };
    // A length is an upper bound: "ab\0cd" with 5 still ends at the zero and gives "ab". Null
    // stays empty even with a length of 4, and a negative length gives an empty text.
    const Case cases[] = {
        {"null", CString(static_cast<const char*>(nullptr)), ""},
        {"zero inside", CString("ab\0cd"), "ab"},
        {"view with zero", CString(std::string_view("ab\0cd", 5)), "ab"},
        {"length with zero", CString("ab\0cd", 5), "ab"},
        {"length shorter", CString("abcdef", 3), "abc"},
        {"unterminated", CString(unterminated, 3), "abc"},
        {"null with length", CString(nullptr, 4), ""},
        {"negative length", CString("abc", -1), ""},
        {"repeated char", CString('x', 3), "xxx"},
        {"zero repeat", CString('x', 0), ""},
        {"zero char", CString('\0', 3), ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.actual, c.expected) << c.what;
        // EXPECT_STREQ stops at the first zero and would not see bytes kept behind it; the length
        // shows them.
        EXPECT_EQ(c.actual.GetLength(), static_cast<int>(std::string_view(c.expected).size())) << c.what;
    }
}

TEST(CString, Assignment) {
    CString text("a text longer than the short buffer");
    // Source and destination overlap, shifted by two, so the old text must not be destroyed before
    // it is copied.
    text = text.GetString() + 2;  // from inside itself
    EXPECT_STREQ(text, "text longer than the short buffer");
    text = static_cast<const char*>(nullptr);
    EXPECT_TRUE(text.IsEmpty());
    text = 'q';
    EXPECT_STREQ(text, "q");
    text = '\0';
    EXPECT_TRUE(text.IsEmpty());
}

TEST(CString, ShortCopyStaysInsideTheObject) {
    // Fifteen characters and the closing zero fill sixteen bytes.
    const CString original("fifteen bytes!!");
    ASSERT_EQ(original.GetLength(), 15);
    const CString copy(original);
    // The text must start within the bytes of the copy itself, which shows that it has neither
    // separate storage nor a pointer into original.
    const auto* object = reinterpret_cast<const char*>(&copy);
    EXPECT_GE(copy.GetString(), object);
    EXPECT_LT(copy.GetString(), object + sizeof copy);
}

TEST(CString, CharacterAccessOutsideTheText) {
    CString text("abc");
    EXPECT_EQ(text.GetAt(-1), '\0');
    EXPECT_EQ(text.GetAt(3), '\0');
    EXPECT_EQ(text[2], 'c');
    text.SetAt(3, 'x');
    text.SetAt(-1, 'x');
    // Writing a zero would cut the text to "a", so it is ignored like the two writes outside the
    // range.
    text.SetAt(1, '\0');
    EXPECT_STREQ(text, "abc");
    text.SetAt(1, 'X');
    EXPECT_STREQ(text, "aXc");
}

TEST(CString, ComparesBytesUnsigned) {
    // 0xE9 is 233 and 'a' is 97. As signed char the byte would be negative and sort first.
    EXPECT_GT(CString("\xE9").Compare("a"), 0);
    EXPECT_LT(CString("a").Compare("\xE9"), 0);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    EXPECT_LT(CString("ab").Compare("abc"), 0);
    EXPECT_EQ(CString().Compare(nullptr), 0);
    EXPECT_TRUE(CString() == static_cast<const char*>(nullptr));
    EXPECT_TRUE(CString("a") < CString("\x80"));
    EXPECT_FALSE(CString("abc") == "abd");
}

TEST(CString, FindClampsItsStart) {
    const CString text("abcabc");
    struct Case {
        const char* what;
        int actual;
        int expected;
    };
    // A negative start counts as 0. The end itself, 6, is a valid start: a character is not found
    // there, but an empty or null text is found right at the start position. From 7 on even the
    // empty text gives -1.
    const Case cases[] = {
        {"Find('b')", text.Find('b'), 1},
        {"Find('b', 2)", text.Find('b', 2), 4},
        {"Find('b', -5)", text.Find('b', -5), 1},
        {"Find('b', 6)", text.Find('b', 6), -1},
        {"Find('b', INT_MAX)", text.Find('b', INT_MAX), -1},
        {"Find('\\0')", text.Find('\0'), -1},
        {"Find(\"ca\")", text.Find("ca"), 2},
        {"Find(\"bc\", 2)", text.Find("bc", 2), 4},
        {"Find(\"abcabcd\")", text.Find("abcabcd"), -1},
        {"Find(\"\", 3)", text.Find("", 3), 3},
        {"Find(\"\", 6)", text.Find("", 6), 6},
        {"Find(\"\", 7)", text.Find("", 7), -1},
        {"Find(null, 2)", text.Find(static_cast<const char*>(nullptr), 2), 2},
        {"ReverseFind('a')", text.ReverseFind('a'), 3},
        {"ReverseFind('x')", text.ReverseFind('x'), -1},
        {"ReverseFind('\\0')", text.ReverseFind('\0'), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(CString, SlicesClampTheirArguments) {
    const CString text("hello");
    struct Case {
        const char* what;
        CString actual;
        const char* expected;
    };
    // Start and count are clamped separately: Mid(-1, 2) starts at 0 and still takes two
    // characters. Mid(1, INT_MAX) must limit the count to the 4 characters left, since adding it
    // to the start would overflow an int.
    const Case cases[] = {
        {"Left(-1)", text.Left(-1), ""},
        {"Left(0)", text.Left(0), ""},
        {"Left(2)", text.Left(2), "he"},
        {"Left(99)", text.Left(99), "hello"},
        {"Mid(-3)", text.Mid(-3), "hello"},
        {"Mid(2)", text.Mid(2), "llo"},
        {"Mid(5)", text.Mid(5), ""},
        {"Mid(99)", text.Mid(99), ""},
        {"Mid(1, 3)", text.Mid(1, 3), "ell"},
        {"Mid(-1, 2)", text.Mid(-1, 2), "he"},
        {"Mid(3, 99)", text.Mid(3, 99), "lo"},
        {"Mid(2, -1)", text.Mid(2, -1), ""},
        {"Mid(99, 2)", text.Mid(99, 2), ""},
        {"Mid(1, INT_MAX)", text.Mid(1, INT_MAX), "ello"},
        {"Mid(INT_MAX, INT_MAX)", text.Mid(INT_MAX, INT_MAX), ""},
        {"Right(-1)", text.Right(-1), ""},
        {"Right(2)", text.Right(2), "lo"},
        {"Right(99)", text.Right(99), "hello"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.actual, c.expected) << c.what;
}

TEST(CString, ReplaceSubstrings) {
    struct Case {
        const char* text;
        const char* oldText;
        const char* newText;
        const char* expected;
        int count;
    };
    // The scan goes on behind each match: in "aaa" it takes places 0 and 1, and the single 'a'
    // left stays. An empty or null search text matches nothing, and a null replacement deletes the
    // match. The last row grows from 11 to 35 characters, so room must be made for longer
    // replacements.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba", 1},  // overlapping matches count once
        {"aaaa", "aa", "b", "bb", 2},
        {"abc", "b", "bb", "abbc", 1},  // the inserted text is not scanned again
        {"abab", "ab", "abab", "abababab", 2},
        {"a.b.c", ".", "", "abc", 2},
        {"abc", "b", nullptr, "ac", 1},
        {"hello", "hello", "", "", 1},
        {"abc", "", "x", "abc", 0},
        {"abc", nullptr, "x", "abc", 0},
        {"abc", "x", "y", "abc", 0},
        {"", "a", "b", "", 0},
        {"ab", "abc", "x", "ab", 0},
        {"one two one", "one", "three-long-word", "three-long-word two three-long-word", 2},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(text.Replace(c.oldText, c.newText), c.count)
            << c.text << " / " << (c.oldText ? c.oldText : "null");
        EXPECT_STREQ(text, c.expected) << c.text << " / " << (c.oldText ? c.oldText : "null");
    }
}

TEST(CString, ReplaceWithItsOwnText) {
    CString whole("abc");
    // The search text is the string's own content, which the replacement overwrites.
    EXPECT_EQ(whole.Replace(whole.GetString(), "x"), 1);
    EXPECT_STREQ(whole, "x");

    CString inserted("abc");
    // The inserted text is the whole old "abc", put between 'a' and 'c'; it must be read as it was
    // before the change.
    EXPECT_EQ(inserted.Replace("b", inserted.GetString()), 1);
    EXPECT_STREQ(inserted, "aabcc");
}

TEST(CString, ReplaceCharacters) {
    CString text("abca");
    EXPECT_EQ(text.Replace('a', 'x'), 2);
    EXPECT_STREQ(text, "xbcx");
    EXPECT_EQ(text.Replace('q', 'y'), 0);
    // A zero as the new character would end the text early, so nothing is replaced and the count
    // is 0.
    EXPECT_EQ(text.Replace('b', '\0'), 0);
    EXPECT_EQ(text.Replace('\0', 'y'), 0);
    EXPECT_STREQ(text, "xbcx");
}

TEST(CString, Concatenation) {
    CString text("ab");
    text += CString("cd");
    text += "ef";
    text += static_cast<const char*>(nullptr);
    text += 'g';
    // Appending a zero character or null adds nothing.
    text += '\0';
    EXPECT_STREQ(text, "abcdefg");
    // Growing may move the text that is also the source, yet all seven old characters must be
    // appended once.
    text += text;
    EXPECT_STREQ(text, "abcdefgabcdefg");

    EXPECT_STREQ(CString("a") + CString("b"), "ab");
    EXPECT_STREQ(CString("a") + "b", "ab");
    EXPECT_STREQ("a" + CString("b"), "ab");
    EXPECT_STREQ(CString("a") + 'b', "ab");
    // A null on the left counts as an empty text too.
    EXPECT_STREQ(static_cast<const char*>(nullptr) + CString("b"), "b");
}

}  // namespace
