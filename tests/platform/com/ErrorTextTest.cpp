// The table of result codes: each code once, with a name and a sentence, and the one-line form
// the tools print.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/com/ErrorText.h"

namespace {

// The set's insert reports false in second when the value is already there, so a repeated code or
// name fails at its second entry, with the entry's name in the message.
TEST(ErrorText, EveryCodeOnceWithANameAndASentence) {
    std::set<HRESULT> codes;
    std::set<std::string> names;
    for (const zplat::HResultText& text : zplat::HResultTexts()) {
        EXPECT_TRUE(codes.insert(text.hr).second) << text.pszName << " is in the table twice";
        EXPECT_TRUE(names.insert(text.pszName).second) << text.pszName << " names two codes";
        // ASSERT rather than EXPECT, because strlen below would read through a null pointer.
        ASSERT_NE(text.pszSentence, nullptr) << text.pszName;
        // The sentence reads after a colon: lower case first, no final stop.
        const std::size_t nLength = std::strlen(text.pszSentence);
        // Also an ASSERT: with a length of 0, nLength - 1 would wrap round to the largest size_t
        // and index far outside the sentence.
        ASSERT_GT(nLength, 0u) << text.pszName;
        EXPECT_FALSE(text.pszSentence[0] >= 'A' && text.pszSentence[0] <= 'Z') << text.pszName;
        EXPECT_NE(text.pszSentence[nLength - 1], '.') << text.pszName;
        // Compares addresses, not contents: the lookup must return the table's own entry. This
        // works only while the loop binds by reference; a copy in text would have another address.
        EXPECT_EQ(zplat::FindHResultText(text.hr), &text) << text.pszName;
    }
}

TEST(ErrorText, NamesAndTheLineTheToolsPrint) {
    struct Case {
        HRESULT hr;
        const char* pszName;  // null: not in the table
        const char* pszLine;
    };
    // HRESULT_FROM_WIN32 puts a nonzero Win32 code under 0x80070000, so 193 (0xC1) becomes
    // 0x800700C1. The last two rows have no table entry, and there the top bit alone decides
    // between failure and success.
    const Case cases[] = {
        {S_OK, "S_OK", "0x00000000 (S_OK: success)"},
        {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH",
         "0x80020005 (DISP_E_TYPEMISMATCH: an argument's type does not fit its parameter)"},
        {RPC_E_WRONG_THREAD, "RPC_E_WRONG_THREAD",
         "0x8001010E (RPC_E_WRONG_THREAD: the call came from a thread other than the object's own)"},
        {SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB",
         "0x80040200 (SELFREG_E_TYPELIB: the module could not register or unregister its type library)"},
        {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), "ERROR_MOD_NOT_FOUND",
         "0x8007007E (ERROR_MOD_NOT_FOUND: the module file was not found)"},
        {HRESULT_FROM_WIN32(193), "ERROR_BAD_EXE_FORMAT",
         "0x800700C1 (ERROR_BAD_EXE_FORMAT: the file is not a module that can be loaded)"},
        {CO_E_CLASSSTRING, "CO_E_CLASSSTRING",
         "0x800401F3 (CO_E_CLASSSTRING: the ProgID is not registered, or the class text is no CLSID)"},
        {static_cast<HRESULT>(0x80012345u), nullptr, "0x80012345 (a failure without a known meaning)"},
        {0x00012345, nullptr, "0x00012345 (success)"},
    };
    for (const Case& c : cases) {
        const char* pszName = zplat::HResultName(c.hr);
        if (c.pszName == nullptr) {
            EXPECT_EQ(pszName, nullptr) << c.pszLine;
            EXPECT_EQ(zplat::HResultSentence(c.hr), nullptr) << c.pszLine;
        } else {
            EXPECT_STREQ(pszName, c.pszName);
        }
        EXPECT_EQ(zplat::DescribeHResult(c.hr), c.pszLine);
    }
}

}  // namespace
