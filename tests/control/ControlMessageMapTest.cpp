// The control's message map in its order, and the properties verb a container reaches through it.
#include <gtest/gtest.h>

#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerMessages.h"
#include "platform/com/OleObject.h"
#include "platform/com/OleVerbMap.h"
#include "platform/loop/WindowMessages.h"

namespace zarn::test {
namespace {

// Opens the control's message map to the tests and replaces its properties handler with one that
// counts calls and keeps the parent window. One test reads the map entry by entry; the other sends
// verbs through IOleObject and learns from the counter which of them reached the handler.
class MapCtrl : public CZARN_DataManagerCtrl {
public:
    const zplat::MessageMap* Map() const { return GetMessageMap(); }
    BOOL OnProperties(LPMSG, HWND hWndParent, LPCRECT) override {
        ++nProperties;
        hLastParent = hWndParent;
        return TRUE;
    }
    int nProperties = 0;
    HWND hLastParent = nullptr;
};

TEST(ControlMessageMap, EntriesStandInTheirOrder) {
    MapCtrl ctrl;
    const zplat::MessageMapEntry* pEntry = ctrl.Map()->entries;
    EXPECT_EQ(pEntry[0].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(pEntry[1].oleVerbName, AFX_IDS_VERB_PROPERTIES);
    // Registered messages get their numbers at run time, so the map holds the address of each
    // variable and the test compares addresses, not numbers.
    const UINT* expected[] = {&UM_UPDATEDATA,    &UM_UPDATEDATASEND2HARD, &UM_ADDNEWDESCRIPTION,
                              &UM_RELOAD_PRESET, &UM_INITCONTROL,         &UM_RELOAD_SETTINGS};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(pEntry[2 + i].registeredMessage, expected[i]);
    // Two entries checked above plus six registered messages put the end mark at index 8; a new
    // entry in the map moves it.
    EXPECT_EQ(pEntry[2 + std::size(expected)].thunk, nullptr);  // the end of the class's own map
}

TEST(ControlMessageMap, ThePropertiesVerbGoesThroughTheMap) {
    // Made with new because the control is reference counted: the final Release through pOle gives
    // back the one reference taken here, and the object goes with it.
    auto* pCtrl = new MapCtrl;
    pCtrl->ExternalAddRef();
    IOleObject* pOle = pCtrl->GetOleObject();
    const HWND hParent = reinterpret_cast<HWND>(0x1234);
    struct Case {
        LONG iVerb;
        HRESULT hr;
        int nProperties;
    };
    // The standard properties verb, then the class's first own verb (the same entry), then none.
    for (const Case& c : {Case{OLEIVERB_PROPERTIES, S_OK, 1}, Case{1, S_OK, 2},
                          Case{2, OLEOBJ_E_INVALIDVERB, 2}, Case{-99, OLEOBJ_E_INVALIDVERB, 2}}) {
        EXPECT_EQ(pOle->DoVerb(c.iVerb, nullptr, nullptr, 0, hParent, nullptr), c.hr) << c.iVerb;
        // The count runs on across the cases, so the two invalid verbs must leave it at 2.
        EXPECT_EQ(pCtrl->nProperties, c.nProperties) << c.iVerb;
    }
    EXPECT_EQ(pCtrl->hLastParent, hParent);
    EXPECT_STREQ(zplat::OleVerbNameText(AFX_IDS_VERB_PROPERTIES), "&Properties");
    EXPECT_EQ(pOle->Release(), 0u);
}

}  // namespace
}  // namespace zarn::test
