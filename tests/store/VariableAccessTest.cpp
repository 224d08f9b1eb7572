// Creating variables by name and reading and writing their values through the control.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "platform/core/MemoryException.h"
#include "tests/support/ControlFixture.h"
#include "tests/support/LockWatch.h"
#include "tests/support/PageEndText.h"

namespace zarn::test {
namespace {

using VariableAccess = ControlFixture;

TEST_F(VariableAccess, NamesInAnyCaseNameOneVariable) {
    ctrl->AddVariable("Gain");
    ctrl->AddVariable("GAIN");  // already there: nothing changes
    ctrl->AddVariable("gain");
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 1);

    // This spelling was not used in an add, so the write has to find the variable through its
    // upper-cased name as the reads do.
    ctrl->SetSingleValue("", "gAiN", 42, 0);
    for (const char* pszName : {"gain", "GAIN", "Gain", "gAIN"})
        EXPECT_EQ(ctrl->GetSingleValue(pszName, 0), 42) << pszName;
    ExpectLockReleased();
}

TEST_F(VariableAccess, AddingAnExistingNameKeepsItsValuesFieldsAndLinks) {
    ctrl->AddVariable("LEVEL");
    // Variable() looks straight into the map with the spelling it is given, so the tests hand it
    // the upper-case key; the control's own calls take any case.
    CZARN_Data* pVariable = Variable("LEVEL");
    ASSERT_NE(pVariable, nullptr);
    pVariable->m_dwAddress = 77;
    ctrl->SetSingleValue("x", "level", 9, 3);

    ctrl->AddVariable("level");
    // The same pointer shows that the second add did not put a new object in the old one's place,
    // which would also leave pVariable dangling for the checks below.
    EXPECT_EQ(Variable("LEVEL"), pVariable);
    EXPECT_EQ(pVariable->m_dwAddress, 77u);
    EXPECT_EQ(ctrl->GetSingleValue("LEVEL", 3), 9);
}

TEST_F(VariableAccess, NamesOfAnyLengthAreFoundInAnyCase) {
    // Around the length up to which a look-up copies the name on the stack.
    for (const std::size_t nLength :
         {std::size_t{1}, std::size_t{127}, std::size_t{128}, std::size_t{129}, std::size_t{4000}}) {
        std::string strLower(nLength, 'a');
        strLower.back() = '\xE9';  // e acute: upper-cased by the code page
        std::string strUpper(nLength, 'A');
        // At length 1 the accented letter is the whole name; at the other lengths it comes last,
        // so upper-casing has to reach the final character.
        strUpper.back() = '\xC9';
        ctrl->AddVariable(strLower.c_str());
        // The value is the name's own length, so a look-up that landed on another of the five
        // names would give a wrong number.
        ctrl->SetSingleValue("", strUpper.c_str(), static_cast<LONG>(nLength), 0);
        EXPECT_EQ(ctrl->GetSingleValue(strLower.c_str(), 0), static_cast<LONG>(nLength)) << nLength;
        // The add was given the lower-case spelling, so finding the upper-case one in the map
        // shows which form is kept as the key.
        EXPECT_NE(Variable(strUpper.c_str()), nullptr) << nLength;
    }
    // Five lengths, five entries: the writes and reads in the other case added none.
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 5);
}

// A look-up reads the caller's name in aligned words: a name of any length up to 40 whose zero
// byte ends a page, or whose first byte starts one, next to a page that may not be read, is read
// within its page and found in any case; an absent one so placed is absent.
TEST_F(VariableAccess, NamesAgainstAPageThatMayNotBeReadAreFound) {
    // Repeats a pattern of four characters: n = 6 in upper case gives G, \xC9, _, 1, G, \xC9. The
    // accented letter falls on changing places within a word, and _ and 1 have no other case.
    auto nameOf = [](std::size_t n, bool bUpper) {
        std::string strName;
        for (std::size_t i = 0; i < n; ++i) strName += bUpper ? "G\xC9_1"[i % 4] : "g\xE9_1"[i % 4];
        return strName;
    };
    // n = 0 is the empty name. The values run from 100 to 140, so none of them equals 0 or the
    // 1168 that stands for an absent name.
    for (std::size_t n = 0; n <= 40; ++n) {
        ctrl->AddVariable(nameOf(n, true).c_str());
        ctrl->SetSingleValue("", nameOf(n, true).c_str(), static_cast<LONG>(n + 100), 0);
    }
    PageEndText page;
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string strLower = nameOf(n, false);
        EXPECT_EQ(ctrl->GetSingleValue(page.AtEnd(strLower), 0), static_cast<LONG>(n + 100)) << n;
        EXPECT_EQ(ctrl->GetSingleValue(page.AtStart(strLower), 0), static_cast<LONG>(n + 100)) << n;
        // The single write at position 0 gave the variable one value; an absent name would give -1
        // here.
        EXPECT_EQ(ctrl->GetValueSize(page.AtEnd(strLower)), 1) << n;
        // No added name holds an x, so the longer name must be absent. For n = 4 a look-up that
        // compared the first four characters alone would wrongly give 104.
        EXPECT_EQ(ctrl->GetSingleValue(page.AtEnd(strLower + "x"), 0), CZARN_DataManagerCtrl::kAbsentValue)
            << n;
    }
    ExpectLockReleased();
}

TEST_F(VariableAccess, Windows1252LettersAreUpperCasedByTheCodePage) {
    // The literal is split because a hex escape takes in all hex digits that follow it: unsplit,
    // the b of "bit" would become part of \xE9. The upper-case literals below are split before
    // their B for the same reason.
    ctrl->AddVariable(
        "d\xE9"
        "bit");  // e acute
    EXPECT_NE(Variable("D\xC9"
                       "BIT"),
              nullptr);
    ctrl->SetSingleValue("",
                         "D\xC9"
                         "BIT",
                         5, 0);
    EXPECT_EQ(ctrl->GetSingleValue("d\xE9"
                                   "bit",
                                   0),
              5);
}

TEST_F(VariableAccess, TheEmptyNameIsAValidName) {
    // Read before the add, this shows that the empty name is absent like any other until it is
    // added.
    EXPECT_EQ(ctrl->GetSingleValue("", 0), CZARN_DataManagerCtrl::kAbsentValue);
    ctrl->AddVariable("");
    ctrl->SetSingleValue("", "", 3, 0);
    EXPECT_EQ(ctrl->GetSingleValue("", 0), 3);
}

TEST_F(VariableAccess, AbsentNamesGiveTheirFixedResultsAndChangeNothing) {
    ctrl->AddVariable("PRESENT");
    // Serves first as the source for SetValues and then as the target for GetValue; three
    // different numbers make any overwritten element show.
    std::array<LONG, 3> values{11, 12, 13};
    ctrl->SetSingleValue("any", "absent", 5, 0);
    ctrl->SetValues("", "absent", reinterpret_cast<LONG_PTR>(values.data()), 3, 0);
    // Writing to an unknown name does not create it: PRESENT is still the one entry.
    EXPECT_EQ(ctrl->m_mapVariables.GetCount(), 1);

    EXPECT_EQ(ctrl->GetSingleValue("absent", 0), 1168);
    EXPECT_EQ(ctrl->GetValue("absent", reinterpret_cast<LONG_PTR>(values.data()), 3, 0), 1168);
    EXPECT_EQ(values, (std::array<LONG, 3>{11, 12, 13}));  // the caller's array is untouched
    EXPECT_EQ(ctrl->GetValueSize("absent"), -1);

    // Both start at 99, so the zeros below must have been written by the call. An absent name
    // clears the outputs when both pointers are given.
    SHORT sLoc = 99;
    LONG lAdr = 99;
    ctrl->GetVarLocAdr("absent", &sLoc, &lAdr);
    EXPECT_EQ(sLoc, 0);
    EXPECT_EQ(lAdr, 0);
    ExpectLockReleased();
    // Absent names are no error: nothing is written to the log for them.
    for (const auto& strText : log.Texts()) EXPECT_EQ(strText.find("absent"), std::string::npos);
}

TEST_F(VariableAccess, AStoredValueOf1168ReadsLikeAnAbsentName) {
    ctrl->AddVariable("V");
    ctrl->SetSingleValue("", "V", 1168, 0);
    EXPECT_EQ(ctrl->GetSingleValue("V", 0), ctrl->GetSingleValue("NOT THERE", 0));
    // GetValue tells the two apart: 0 for a present variable.
    LONG lValue = 0;
    EXPECT_EQ(ctrl->GetValue("V", reinterpret_cast<LONG_PTR>(&lValue), 1, 0), 0);
    EXPECT_EQ(lValue, 1168);
}

TEST_F(VariableAccess, SetValuesAndGetValueCopyFromAPosition) {
    ctrl->AddVariable("ARR");
    const std::array<LONG, 4> in{-1, 2, 300000, 4};
    // Writing four values from position 2 into a variable without values makes it 2 + 4 = 6 long,
    // with zeros in positions 0 and 1.
    ctrl->SetValues("", "arr", reinterpret_cast<LONG_PTR>(in.data()), 4, 2);
    std::array<LONG, 6> out{};
    // With -7 everywhere first, the two leading zeros in the result must have been copied from the
    // variable and not left over from the array.
    out.fill(-7);
    EXPECT_EQ(ctrl->GetValue("ARR", reinterpret_cast<LONG_PTR>(out.data()), 6, 0), 0);
    EXPECT_EQ(out, (std::array<LONG, 6>{0, 0, -1, 2, 300000, 4}));
    EXPECT_EQ(ctrl->GetValueSize("arr"), 6);
}

// Counts above 65535 lose their upper half: 65536 is 0x10000 and reads as 0, 0x12345 reads as
// 0x2345. The largest count reads as 65535 and not as -1, which stays the mark of an absent name.
TEST_F(VariableAccess, ValueSizeIsTheLow16BitsOfTheVariablesCount) {
    ctrl->AddVariable("S");
    struct Case {
        DWORD dwValueSize;
        LONG lExpected;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{65535, 65535}, Case{65536, 0}, Case{0x12345, 0x2345},
                          Case{0xFFFFFFFFu, 65535}}) {
        // The count is set on the object itself, so no values of that number have to exist;
        // GetValueSize reports the field and not the stored values.
        Variable("S")->m_dwValueSize = c.dwValueSize;
        EXPECT_EQ(ctrl->GetValueSize("s"), c.lExpected) << c.dwValueSize;
    }
}

TEST_F(VariableAccess, VarLocAdrReportsTheVariablesPlace) {
    ctrl->AddVariable("P");
    Variable("P")->m_sLocation = -3;
    // The largest 16-bit address: passed through a signed 16-bit type, it would come out as -1.
    Variable("P")->m_dwAddress = 65535;
    SHORT sLoc = 0;
    LONG lAdr = 0;
    ctrl->GetVarLocAdr("p", &sLoc, &lAdr);
    EXPECT_EQ(sLoc, -3);
    EXPECT_EQ(lAdr, 65535);
}

TEST_F(VariableAccess, VarLocAdrWithANullArgumentWritesNothing) {
    ctrl->AddVariable("P");
    SHORT sLoc = 5;
    LONG lAdr = 6;
    struct Case {
        const char* pszName;
        SHORT* psLoc;
        LONG* plAdr;
    };
    // One null among the three arguments is enough to stop the call, and the output that could
    // still be written keeps its value. The last two cases show that this also goes before the
    // zeros an absent name otherwise gives.
    for (const Case& c : {Case{nullptr, &sLoc, &lAdr}, Case{"P", nullptr, &lAdr}, Case{"P", &sLoc, nullptr},
                          Case{"absent", nullptr, &lAdr}, Case{"absent", &sLoc, nullptr}}) {
        ctrl->GetVarLocAdr(c.pszName, c.psLoc, c.plAdr);
        EXPECT_EQ(sLoc, 5);
        EXPECT_EQ(lAdr, 6);
    }
    ExpectLockReleased();
}

TEST_F(VariableAccess, AVariableCreatedBeforeAnyDescriptionHasNoCommunicationLayer) {
    // The fixture has done no more than create the control and its window by now.
    ctrl->AddVariable("EARLY");
    EXPECT_EQ(Variable("EARLY")->m_pCommunicationLayer, nullptr);
    EXPECT_EQ(Variable("EARLY")->GetIndex(), 0);
}

TEST_F(VariableAccess, OnlyAddVariableAndSetSingleValueWriteTraceLines) {
    // Drops what the control's creation may have logged, so the exact comparison below covers just
    // the calls of this test.
    log.Clear();
    ctrl->AddVariable("T");
    ctrl->SetSingleValue("", "T", 1, 0);
    ctrl->SetSingleValue("", "absent", 1, 0);
    LONG lValue = 0;
    ctrl->SetValues("", "T", reinterpret_cast<LONG_PTR>(&lValue), 1, 0);
    ctrl->GetSingleValue("T", 0);
    ctrl->GetValue("T", reinterpret_cast<LONG_PTR>(&lValue), 1, 0);
    ctrl->GetValueSize("T");
    // One line for the add and two for SetSingleValue: the write to the absent name is traced as
    // well, by method and without the name.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"CZARN_DataManagerCtrl::AddVariable",
                                                     "CZARN_DataManagerCtrl::SetSingleValue",
                                                     "CZARN_DataManagerCtrl::SetSingleValue"}));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.cLevel, 0);
}

TEST_F(VariableAccess, EveryMethodLeavesTheLockAsOftenAsItEnteredIt) {
    ctrl->AddVariable("L");
    LONG lValue = 0;
    SHORT sLoc = 0;
    for (const char* pszName : {"L", "absent"}) {
        ctrl->AddVariable(pszName);
        // Checking after each call, and not once at the end, keeps an extra enter in one method
        // from being cancelled by an extra leave in another.
        ExpectLockReleased();
        ctrl->SetSingleValue("", pszName, 1, 0);
        ExpectLockReleased();
        ctrl->SetValues("", pszName, reinterpret_cast<LONG_PTR>(&lValue), 1, 0);
        ExpectLockReleased();
        ctrl->GetSingleValue(pszName, 0);
        ExpectLockReleased();
        ctrl->GetValue(pszName, reinterpret_cast<LONG_PTR>(&lValue), 1, 0);
        ExpectLockReleased();
        ctrl->GetValueSize(pszName);
        ExpectLockReleased();
        ctrl->GetVarLocAdr(pszName, &sLoc, &lValue);
        ExpectLockReleased();
    }
}

// A caller on another thread must wait while the lock is held elsewhere (here by the test, as a
// polling pass on the host's thread would hold it), and then sees what the holder did.
TEST_F(VariableAccess, ValueCallsWaitForTheLockAndSeeWhatItsHolderChanged) {
    ctrl->AddVariable("Q");
    CZARN_Data* pVariable = Variable("Q");
    const std::array<LONG, 2> alIn{5, 6};
    std::array<LONG, 2> alOut{};
    LONG lSize = 0;
    SHORT sLoc = 0;
    LONG lAdr = 0;
    // One call to run against the held lock, and what must be true once it has gone through.
    struct Case {
        const char* pszWhat;
        std::function<void()> call;
        std::function<void()> check;
    };
    // The order matters, as the cases share one variable: SetValues puts 5 and 6 at positions 1
    // and 2, and GetValue then expects that 5 behind the holder's 7.
    const Case cases[] = {
        {"SetValues", [&] { ctrl->SetValues("", "q", reinterpret_cast<LONG_PTR>(alIn.data()), 2, 1); },
         [&] {
             // SetValues starts at position 1, so the 7 that the holder stored at position 0 must
             // survive it.
             EXPECT_EQ(pVariable->GetValue(0), 7);
             EXPECT_EQ(pVariable->GetValue(2), 6);
         }},
        {"GetValue", [&] { ctrl->GetValue("q", reinterpret_cast<LONG_PTR>(alOut.data()), 2, 0); },
         [&] {
             EXPECT_EQ(alOut, (std::array<LONG, 2>{7, 5}));
         }},
        {"GetValueSize", [&] { lSize = ctrl->GetValueSize("q"); }, [&] { EXPECT_EQ(lSize, 40); }},
        {"GetVarLocAdr", [&] { ctrl->GetVarLocAdr("q", &sLoc, &lAdr); },
         [&] {
             EXPECT_EQ(sLoc, -4);
             EXPECT_EQ(lAdr, 4000);
         }},
    };
    for (const Case& c : cases) {
        // The last argument is what the lock's holder does before letting go. It makes the same
        // changes in each round, so a check can rely on them whichever case ran before.
        const bool bQueued = CallQueuesBehindLock(&ctrl->m_csAccess, c.call, [&] {
            pVariable->SetSingleValue(7, 0);
            pVariable->m_dwValueSize = 40;
            pVariable->m_sLocation = -4;
            pVariable->m_dwAddress = 4000;
        });
        EXPECT_TRUE(bQueued) << c.pszWhat << " went on without the lock";
        // The outputs are plain locals filled by the call, so they may be read here only because
        // the call has ended by now.
        c.check();
        ExpectLockReleased();
    }
}

// The moment a call reads or writes the caller's array, the lock is held: it is not let go
// between the look-up and the work.
TEST_F(VariableAccess, TheCallersMemoryIsTouchedOnlyUnderTheLock) {
    ctrl->AddVariable("W");
    // A value at position 1 makes the variable two long, so the GetValue below has two values to
    // copy into the watched page.
    ctrl->SetSingleValue("", "W", 3, 1);
    LockDepthPage page(&ctrl->m_csAccess);
    LONG* plPage = page.As<LONG>();
    struct Case {
        const char* pszWhat;
        std::function<void()> call;
    };
    // Arrays and outputs all lie in the watched page. GetVarLocAdr gets two separate places in it,
    // so whichever it writes first is noticed.
    const Case cases[] = {
        {"GetValue", [&] { ctrl->GetValue("w", reinterpret_cast<LONG_PTR>(plPage), 2, 0); }},
        {"SetValues", [&] { ctrl->SetValues("", "w", reinterpret_cast<LONG_PTR>(plPage), 2, 0); }},
        {"GetVarLocAdr", [&] { ctrl->GetVarLocAdr("w", reinterpret_cast<SHORT*>(plPage + 1), plPage); }},
    };
    for (const Case& c : cases) {
        // Armed anew for each case, since the depth is taken at the first touch after arming.
        page.Arm();
        c.call();
        // Checked along with the depth, which says nothing about a call that never came to the
        // page.
        EXPECT_TRUE(page.Touched()) << c.pszWhat;
        // 1 means entered once and still held at that moment; 0 would mean the lock had been let
        // go before the copy.
        EXPECT_EQ(page.DepthAtFirstTouch(), 1) << c.pszWhat;
        ExpectLockReleased();
    }
}

TEST_F(VariableAccess, TheHostMayCallInWhileTheLockIsHeldOnItsThread) {
    // A modal question opened by a polling pass keeps the lock; calls from its loop re-enter.
    zplat::CriticalSectionScope held(&ctrl->m_csAccess);
    ctrl->AddVariable("R");
    ctrl->SetSingleValue("", "R", 8, 0);
    EXPECT_EQ(ctrl->GetSingleValue("R", 0), 8);
    // The depth is back to the 1 of this test's own scope. ExpectLockReleased would fail here, as
    // it expects 0.
    EXPECT_EQ(zplat::CriticalSectionDepth(&ctrl->m_csAccess), 1);
}

TEST_F(VariableAccess, AddVariableFailingForMemoryEntersNothingAndReleasesTheLock) {
    // Fails the add at two different allocations in turn, so that both a failure early on and one
    // with part of the work done have to be undone.
    for (zplat::AllocSite site : {zplat::AllocSite::Object, zplat::AllocSite::Collection}) {
        zplat::FailAllocation(site);
        EXPECT_THROW(ctrl->AddVariable("NEW"), CMemoryException);
        // Neither failure may leave an entry behind: a later add would take the name as already
        // there and change nothing.
        EXPECT_EQ(Variable("NEW"), nullptr);
        ExpectLockReleased();
    }
    // This works only if the throw has used up the armed fault. The fixture's destructor resets
    // the faults too, so that none reaches the next test.
    ctrl->AddVariable("NEW");  // memory is back: the name can be added
    EXPECT_NE(Variable("NEW"), nullptr);
}

}  // namespace
}  // namespace zarn::test
