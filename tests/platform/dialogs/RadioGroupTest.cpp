// Automatic radio buttons: checking one, by a click or by BM_SETCHECK, clears the others of its
// group, which runs from a radio button with WS_GROUP (or the first after another control) over
// the radio buttons that follow it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/DialogDriver.h"
#include "tests/platform/dialogs/DialogTest.h"

namespace zplat::test {
namespace {

class RadioGroups : public DialogTest {};

// The checks of A1 A2 A3 | B1 B2 | (a text) C1, as "100 10 1".
std::string Checks(CDialog& dialog) {
    std::string checks;
    for (int nId : {kRadioA1, kRadioA2, kRadioA3, 0, kRadioB1, kRadioB2, 0, kRadioC1}) {
        if (nId == 0) {
            checks += ' ';
            continue;
        }
        checks +=
            ::SendMessageA(dialog.GetDlgItem(nId)->m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0';
    }
    return checks;
}

TEST_F(RadioGroups, CheckingOneClearsTheOthersOfItsGroupOnly) {
    auto click = [](int nId) { return [nId](CDialog& dialog) { DialogDriver(dialog).Click(nId); }; };
    auto set = [](int nId, WPARAM wCheck) {
        return [nId, wCheck](CDialog& dialog) { dialog.GetDlgItem(nId)->SendMessage(BM_SETCHECK, wCheck); };
    };
    struct Case {
        const char* name;
        std::vector<std::function<void(CDialog&)>> steps;
        const char* checks;
    };
    const std::vector<Case> cases = {
        {"none at first", {}, "000 00 0"},
        {"a click checks one", {click(kRadioA2)}, "010 00 0"},
        {"a click moves the check within the group", {click(kRadioA2), click(kRadioA3)}, "001 00 0"},
        {"WS_GROUP starts the next group", {click(kRadioA1), click(kRadioB2)}, "100 01 0"},
        {"another control ends a group", {click(kRadioB1), click(kRadioC1)}, "000 10 1"},
        {"BM_SETCHECK clears the others too", {click(kRadioA1), set(kRadioA3, BST_CHECKED)}, "001 00 0"},
        {"BM_SETCHECK with 0 clears only that one",
         {click(kRadioB1), set(kRadioB1, BST_UNCHECKED)},
         "000 00 0"},
        {"a second click changes nothing", {click(kRadioA1), click(kRadioA1)}, "100 00 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFormDialog dialog;
        ASSERT_TRUE(dialog.Create(kFormTemplate, &owner));
        for (const auto& step : c.steps) step(dialog);
        EXPECT_EQ(Checks(dialog), c.checks);
    }
}

}  // namespace
}  // namespace zplat::test
