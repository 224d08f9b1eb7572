// Dialog data exchange: what a number field takes and what it refuses, with exactly one
// complaint; where a failed exchange stops and where the focus goes; showing members back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "tests/platform/dialogs/DialogTest.h"

namespace zplat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DataExchange : public DialogTest {
protected:
    DataExchange() { EXPECT_TRUE(dialog.Create(kFormTemplate, &owner)); }

    void SetField(int nId, const char* pszText) { dialog.GetDlgItem(nId)->SetWindowText(pszText); }
    // Reads what the control shows, not the dialog's member, so a test can tell the two sides of
    // an exchange apart.
    std::string Field(int nId) {
        CString strText;
        dialog.GetDlgItem(nId)->GetWindowText(strText);
        return std::string(strText.View());
    }
    // Also checks the style of every box while collecting its text. The boxes add up over a test,
    // so loops that expect one complaint per case clear them first.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : boxes.shown) {
            EXPECT_EQ(box.uStyle, MB_ICONEXCLAMATION | MB_OK);
            texts.push_back(box.strText);
        }
        return texts;
    }

    CFormDialog dialog;
};

// bTaken decides which of the last two fields counts. The value is a long long because the signed
// and the unsigned table share the type, and it has to hold both INT32_MIN and UINT32_MAX.
struct NumberCase {
    const char* text;
    bool bTaken;
    long long llValue;         // when taken
    const char* pszComplaint;  // when refused
};

TEST_F(DataExchange, ASignedFieldTakesWholeDecimalNumbersOfThirtyTwoBits) {
    // Spaces and tabs around the number, a plus sign and leading zeros are taken. The refusals
    // come in two kinds: text that is no whole number, and a number outside the range. 2147483647
    // passes and 2147483648 does not; the long run of nines exceeds 64 bits too and must still
    // count as out of range.
    const std::vector<NumberCase> cases = {
        {"42", true, 42, nullptr},
        {"  -7\t", true, -7, nullptr},
        {"+5", true, 5, nullptr},
        {"007", true, 7, nullptr},
        {"2147483647", true, INT32_MAX, nullptr},
        {"-2147483648", true, INT32_MIN, nullptr},
        {"", false, 0, kEnterIntegerText},
        {"   ", false, 0, kEnterIntegerText},
        {"abc", false, 0, kEnterIntegerText},
        {"4 2", false, 0, kEnterIntegerText},
        {"1.5", false, 0, kEnterIntegerText},
        {"0x10", false, 0, kEnterIntegerText},
        {"-", false, 0, kEnterIntegerText},
        {"--1", false, 0, kEnterIntegerText},
        {"2147483648", false, 0, kEnterIntegerInRangeText},
        {"-2147483649", false, 0, kEnterIntegerInRangeText},
        {"99999999999999999999999", false, 0, kEnterIntegerInRangeText},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        boxes.shown.clear();
        // No row holds 1234, so finding it afterwards proves that a refusal wrote nothing to the
        // member.
        dialog.m_lNumber = 1234;
        SetField(kNumber, c.text);
        EXPECT_EQ(dialog.UpdateData(TRUE), c.bTaken ? TRUE : FALSE);
        if (c.bTaken) {
            EXPECT_EQ(dialog.m_lNumber, c.llValue);
            EXPECT_THAT(Complaints(), IsEmpty());
        } else {
            EXPECT_EQ(dialog.m_lNumber, 1234);
            EXPECT_THAT(Complaints(), ElementsAre(c.pszComplaint));
            // The refused field gets the focus, so that the user can correct it at once.
            EXPECT_EQ(dialog.State().FocusedControl(), dialog.State().FindControl(kNumber));
        }
    }
}

TEST_F(DataExchange, AnUnsignedFieldRefusesAMinusSign) {
    // The sign itself is refused, not just a negative value: "-0" fails with the same complaint as
    // "-1". The upper limit is 4294967295; one more gets the range complaint.
    const std::vector<NumberCase> cases = {
        {"25", true, 25, nullptr},
        {" 0 ", true, 0, nullptr},
        {"+3", true, 3, nullptr},
        {"4294967295", true, UINT32_MAX, nullptr},
        {"-1", false, 0, kEnterPositiveIntegerText},
        {"-0", false, 0, kEnterPositiveIntegerText},
        {"", false, 0, kEnterPositiveIntegerText},
        {"x1", false, 0, kEnterPositiveIntegerText},
        {"4294967296", false, 0, kEnterPositiveIntegerInRangeText},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        boxes.shown.clear();
        dialog.m_uCount = 99;
        SetField(kCount, c.text);
        EXPECT_EQ(dialog.UpdateData(TRUE), c.bTaken ? TRUE : FALSE);
        // Either the row's value or the 99 set above, which no row holds.
        EXPECT_EQ(dialog.m_uCount, c.bTaken ? static_cast<UINT>(c.llValue) : 99U);
        if (c.bTaken) {
            EXPECT_THAT(Complaints(), IsEmpty());
        } else {
            EXPECT_THAT(Complaints(), ElementsAre(c.pszComplaint));
        }
    }
}

// The exchange runs in DoDataExchange's order: long 101, UINT 102, CString 103, CString 104.
TEST_F(DataExchange, AFailedExchangeKeepsTheValuesBeforeTheBadFieldAndLeavesTheRest) {
    SetField(kNumber, "11");
    SetField(kCount, "-3");
    SetField(kName, "new name");
    // Puts the focus on a field other than the bad one, so that the refusal has to move it.
    DialogDriver(dialog).Focus(kName);

    EXPECT_FALSE(dialog.UpdateData(TRUE));
    // The number comes before the bad field and is already stored. The count keeps its former 25,
    // and the name after it is never read, although its field holds "new name".
    EXPECT_EQ(dialog.m_lNumber, 11);
    EXPECT_EQ(dialog.m_uCount, 25U);
    EXPECT_STREQ(dialog.m_strName, "start");
    EXPECT_THAT(Complaints(), ElementsAre(kEnterPositiveIntegerText));
    EXPECT_EQ(dialog.State().FocusedControl(), dialog.State().FindControl(kCount));
}

TEST_F(DataExchange, MembersAreShownInPlainDecimalAndTextsAsTheyAre) {
    dialog.m_lNumber = -12;
    // As a signed number these bits would show as -1, so this value proves that the field is
    // written as unsigned.
    dialog.m_uCount = UINT32_MAX;
    dialog.m_strName = "a name";
    dialog.m_strNotes = "line one\r\nline two";
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(Field(kNumber), "-12");
    EXPECT_EQ(Field(kCount), "4294967295");
    EXPECT_EQ(Field(kName), "a name");
    EXPECT_EQ(Field(kNotes), "line one\r\nline two");

    // And read back unchanged.
    dialog.m_lNumber = 0;
    // The members are cleared first, so the values checked below can only have come from the
    // fields.
    dialog.m_uCount = 0;
    dialog.m_strNotes.Empty();
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_lNumber, -12);
    EXPECT_EQ(dialog.m_uCount, UINT32_MAX);
    EXPECT_STREQ(dialog.m_strNotes, "line one\r\nline two");
}

TEST_F(DataExchange, AControlThatIsNotThereIsPassedOver) {
    // DoDataExchange names this control before the other text fields, yet the form template has no
    // item for it. The exchange must succeed both ways, report nothing and leave the member at 7.
    dialog.m_lAbsent = 7;
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.m_lAbsent, 7);
    EXPECT_THAT(Complaints(), IsEmpty());
}

// A one-line edit tells its parent EN_CHANGE when its text is set; while UpdateData runs, that
// notification does not reach the handlers, and a field that already shows the text is not set.
TEST_F(DataExchange, TheControlsNotificationsDoNotReachTheHandlersWhileTheExchangeRuns) {
    // Drops what creating the dialog has noted, so that only the exchange below can add to the
    // list.
    dialog.notes.clear();
    dialog.m_lNumber = 5;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_THAT(dialog.notes, IsEmpty());
    EXPECT_EQ(Field(kNumber), "5");

    // The same kind of change outside UpdateData does reach the handlers, EN_UPDATE before
    // EN_CHANGE. This shows that the silence above comes from the exchange and not from a missing
    // notification.
    dialog.GetDlgItem(kNumber)->SetWindowText("6");
    EXPECT_THAT(dialog.notes, ElementsAre("EN_UPDATE 101", "EN_CHANGE 101"));
}

// A field's focus-loss handler that reads all fields, as the configuration dialog's does: the
// refusal sends the focus back to the bad field, and the field that had just got it loses it
// again without a second complaint.
TEST_F(DataExchange, ARefusalInAFocusLossHandlerComplainsOnceAndTakesTheFocusBack) {
    // Makes OnNumberKillFocus call UpdateData(TRUE), which reads every field and not just the one
    // that lost the focus.
    dialog.bReadOnNumberKillFocus = true;
    DialogDriver driver(dialog);
    ASSERT_TRUE(driver.Type(kNumber, "abc"));
    dialog.notes.clear();

    // The number field loses the focus, its handler reads "abc", and the refusal shows one box and
    // takes the focus back. That happens while UpdateData still runs, so the further focus changes
    // reach no handler and a single note remains.
    ASSERT_TRUE(driver.Focus(kCount));
    EXPECT_THAT(Complaints(), ElementsAre(kEnterIntegerText));
    EXPECT_EQ(dialog.State().FocusedControl(), dialog.State().FindControl(kNumber));
    EXPECT_THAT(dialog.notes, ElementsAre("EN_KILLFOCUS 101"));
}

TEST_F(DataExchange, OkWithARefusedFieldKeepsTheDialogOpenUntilTheFieldIsRight) {
    CFormDialog modal(kFormTemplate, &owner);
    // The steps are queued before DoModal because that call returns only once the dialog has
    // ended. They enter a bad count, try OK, correct the count and then confirm.
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.Type(kCount, "-1"); });
    dialogs.Then(kFormTemplate, [](DialogDriver& d) {
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog().IsWindowVisible());
        EXPECT_EQ(d.Dialog().State().FocusedControl(), d.Dialog().State().FindControl(kCount));
    });
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.Type(kCount, "8"); });
    // Enter stands for the default button, which is IDOK in this template.
    dialogs.Then(kFormTemplate, [](DialogDriver& d) { d.PressEnter(); });

    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(modal.m_uCount, 8U);
    // One complaint, from the first OK; the second attempt finds 8 in the field and closes the
    // dialog.
    EXPECT_THAT(Complaints(), ElementsAre(kEnterPositiveIntegerText));
    EXPECT_EQ(dialogs.nUnscripted, 0);
}

}  // namespace
}  // namespace zplat::test
