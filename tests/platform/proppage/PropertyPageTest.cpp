// A COlePropertyPage through its IPropertyPage, as a frame drives it: its information (caption
// from the resources of the module it was made in, size from its template), the objects it holds,
// its window inside the frame's, its changed state and the site it tells, Apply through data
// exchange, and its life by reference count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/TaskMemory.h"
#include "platform/core/CRect.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/loop/Clock.h"
#include "platform/loop/WindowStyles.h"
#include "tests/platform/com/CountedDispatch.h"
#include "tests/platform/proppage/ProbePages.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/ScriptedPresenter.h"

namespace proppage_test {
namespace {

// A frame's site, writing down what the page tells it.
class LoggingSite final : public IPropertyPageSite {
public:
    // Every status the page reports, in order, so a test can compare the whole sequence or just
    // the last one.
    std::vector<DWORD> statuses;
    ULONG References() const { return m_nRef; }

    // Follows the COM rules: the out pointer is null when the interface is refused, and a pointer
    // handed out carries a reference that the receiver must give back.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown || riid == IID_IPropertyPageSite ? static_cast<IPropertyPageSite*>(this)
                                                                     : nullptr;
        if (*ppv == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRef; }
    // Reaching zero deletes nothing, because the site lives on the test's stack. The count is
    // there to be read through References().
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRef; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD dwFlags) override {
        statuses.push_back(dwFlags);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* pLcid) override {
        *pLcid = 0x0409;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** ppUnk) override {
        *ppUnk = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

private:
    // The 1 stands for the test itself, so a site held by one page reads 2 and drops back to 1
    // when the page lets go.
    ULONG m_nRef = 1;
};

// The window a page sits in, writing down the commands it gets.
class CommandLog final : public CWnd {
public:
    std::vector<int> commands;
    // The low word of wParam is the command's id; the high word, the notification code, is
    // dropped. The message still goes on to CWnd, so logging changes nothing in how it is handled.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// It is built with ProbePage's default ids, whose caption string is "Probe". A title of "Custom"
// can therefore come from nowhere but this override.
class TitledPage final : public ProbePage {
public:
    CString GetCaption() override { return "Custom"; }
};

// A null title reads "(null)", which keeps it apart from an empty one. A caption the resources
// lack must give an empty string, not a null pointer.
std::u16string TitleOf(const PROPPAGEINFO& info) {
    return info.pszTitle != nullptr ? std::u16string(info.pszTitle) : u"(null)";
}

class PropertyPage : public ::testing::Test {
protected:
    PropertyPage() {
        RegisterProbeTemplates();
        // The frame is created visible because a child window counts as visible only while its
        // parents are. Without WS_VISIBLE the checks after Show would fail.
        EXPECT_TRUE(frame.CreateEx(0, "frame", WS_POPUP | WS_VISIBLE, {0, 0, 500, 300}, nullptr, 0));
    }
    ~PropertyPage() override { EXPECT_EQ(0, g_nLivePages.load()) << "a page was left alive"; }

    // A page as its factory hands it out: one reference, the caller's.
    template <class Page = ProbePage>
    IPropertyPage* Make(Page*& pPage) {
        // The page is known in two ways: pPage for looking inside, and the returned interface,
        // which carries the one reference. Releasing that interface deletes the page, so pPage
        // must not be used afterwards. A test that forgets the Release fails in the fixture's
        // destructor.
        pPage = new Page;
        IPropertyPage* pInterface = nullptr;
        EXPECT_EQ(S_OK,
                  pPage->ExternalQueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&pInterface)));
        return pInterface;
    }

    zplat::ManualClock clock;
    zplat::ScopedClock clockScope{clock};
    zplat::ScriptedPresenter boxes;
    zplat::ScriptedDialogPresenter dialogs;
    CommandLog frame;
};

TEST_F(PropertyPage, ItsInformationIsTheCaptionOfItsModuleAndTheSizeOfItsTemplate) {
    struct Case {
        const char* pszName;
        UINT idDlg;
        UINT idCaption;
        bool bTitled;
        std::u16string title;
        RECT size;
    };
    // Base units of 6 by 13 pixels turn 150 by 40 dialog units into 150 * 6 / 4 = 225 and 40 * 13
    // / 8 = 65, the numbers checked after the loop. The second template's 210 by 56 become 315 by
    // 91.
    const RECT probeSize = zplat::DialogUnitsToPixels(0, 0, 150, 40);
    const Case cases[] = {
        {"the caption string", kProbeTemplate, kProbeTemplate, false, u"Probe", probeSize},
        {"another template and string", kSecondTemplate, kSecondTemplate, false, u"Second",
         zplat::DialogUnitsToPixels(0, 0, 210, 56)},
        {"a string the resources lack", kProbeTemplate, kNoCaption, false, u"", probeSize},
        {"a page with a caption of its own", kProbeTemplate, kNoCaption, true, u"Custom", probeSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The row's ids go to a plain ProbePage; a TitledPage takes none.
        ProbePage* pPage = c.bTitled ? new TitledPage : new ProbePage(c.idDlg, c.idCaption);
        PROPPAGEINFO info{};
        ASSERT_EQ(S_OK, pPage->GetPropertyPage()->GetPageInfo(&info));
        EXPECT_EQ(sizeof(PROPPAGEINFO), info.cb);
        EXPECT_EQ(c.title, TitleOf(info));
        EXPECT_EQ(c.size.right, info.size.cx);
        EXPECT_EQ(c.size.bottom, info.size.cy);
        EXPECT_EQ(nullptr, info.pszDocString);
        EXPECT_EQ(nullptr, info.pszHelpFile);
        EXPECT_EQ(0u, info.dwHelpContext);
        // The title is the caller's to free, with the COM task allocator.
        CoTaskMemFree(info.pszTitle);
        // GetPropertyPage gave out the interface without a reference to return, so these pages are
        // deleted directly and not through Release.
        delete pPage;
    }
    EXPECT_EQ(225, probeSize.right);
    EXPECT_EQ(65, probeSize.bottom);

    // No template is registered under 9398, so the page has no size to report and fails, leaving
    // no title to free. It lives on the stack, as no reference to it is ever taken.
    ProbePage noTemplate(9398, kProbeTemplate);
    PROPPAGEINFO info{};
    EXPECT_EQ(E_FAIL, noTemplate.GetPropertyPage()->GetPageInfo(&info));
    EXPECT_EQ(nullptr, info.pszTitle);
    EXPECT_EQ(E_POINTER, noTemplate.GetPropertyPage()->GetPageInfo(nullptr));
}

TEST_F(PropertyPage, ItHoldsTheObjectsItWasGivenUntilTheNextOnesOrItsEnd) {
    ProbePage* pPage = nullptr;
    IPropertyPage* pInterface = Make(pPage);
    CountedDispatch first;
    CountedDispatch second;
    CountedDispatch noDispatch(false);
    IUnknown* both[] = {first.Unknown(), second.Unknown()};
    ASSERT_EQ(S_OK, pInterface->SetObjects(2, both));
    // One reference is the test's and one the page's.
    EXPECT_EQ(2u, first.References());
    ULONG nObjects = 0;
    LPDISPATCH* ppObjects = pPage->GetObjectArray(&nObjects);
    ASSERT_EQ(2u, nObjects);
    EXPECT_EQ(static_cast<IDispatch*>(&first), ppObjects[0]);
    EXPECT_EQ(static_cast<IDispatch*>(&second), ppObjects[1]);

    // Refused whole: the page keeps what it had, and takes nothing of the new ones.
    IUnknown* withoutDispatch[] = {first.Unknown(), noDispatch.Unknown()};
    EXPECT_EQ(E_NOINTERFACE, pInterface->SetObjects(2, withoutDispatch));
    IUnknown* withNull[] = {second.Unknown(), nullptr};
    EXPECT_EQ(E_POINTER, pInterface->SetObjects(2, withNull));
    EXPECT_EQ(E_POINTER, pInterface->SetObjects(1, nullptr));
    EXPECT_EQ(2u, first.References());
    EXPECT_EQ(2u, second.References());
    EXPECT_EQ(1u, noDispatch.References());
    pPage->GetObjectArray(&nObjects);
    EXPECT_EQ(2u, nObjects);

    IUnknown* one[] = {second.Unknown()};
    // The new list replaces the old one: the first object is let go and drops to 1, while the
    // second, in both lists, stays at 2 and is not counted twice.
    ASSERT_EQ(S_OK, pInterface->SetObjects(1, one));
    EXPECT_EQ(1u, first.References());
    EXPECT_EQ(2u, second.References());
    // The last reference takes the page, and with it its hold on the objects.
    EXPECT_EQ(0u, pInterface->Release());
    EXPECT_EQ(1u, second.References());
}

TEST_F(PropertyPage, ActivationMakesItsWindowHiddenInTheFramesAtThePlaceGiven) {
    ProbePage* pPage = nullptr;
    IPropertyPage* pInterface = Make(pPage);
    const CRect place(10, 20, 300, 120);
    EXPECT_EQ(E_INVALIDARG, pInterface->Activate(nullptr, place, TRUE));
    EXPECT_EQ(E_POINTER, pInterface->Activate(frame.m_hWnd, nullptr, TRUE));
    // Show and Move need the window that Activate makes, and refuse until it exists.
    EXPECT_EQ(E_UNEXPECTED, pInterface->Show(SW_SHOW));
    EXPECT_EQ(E_UNEXPECTED, pInterface->Move(place));

    ASSERT_EQ(S_OK, pInterface->Activate(frame.m_hWnd, place, TRUE));
    EXPECT_EQ(&frame, pPage->GetParent());
    EXPECT_FALSE(pPage->IsWindowVisible());
    CRect rect;
    pPage->GetWindowRect(rect);
    // The frame is a popup without a border at 0, 0, so its client coordinates equal screen
    // coordinates and the rectangle given can be compared directly with the window's.
    EXPECT_EQ(place, rect);
    CString strValue;
    pPage->GetDlgItem(kValueField)->GetWindowText(strValue);
    EXPECT_EQ("5", strValue);  // its data exchange showed the member
    // A page that is already active refuses a second activation, whereas a second Deactivate,
    // further down, is accepted and does nothing.
    EXPECT_EQ(E_UNEXPECTED, pInterface->Activate(frame.m_hWnd, place, TRUE));

    ASSERT_EQ(S_OK, pInterface->Show(SW_SHOW));
    EXPECT_TRUE(pPage->IsWindowVisible());
    ASSERT_EQ(S_OK, pInterface->Move(CRect(0, 0, 100, 50)));
    pPage->GetWindowRect(rect);
    EXPECT_EQ(CRect(0, 0, 100, 50), rect);
    EXPECT_EQ(E_POINTER, pInterface->Move(nullptr));

    ASSERT_EQ(S_OK, pInterface->Deactivate());
    EXPECT_EQ(nullptr, pPage->GetSafeHwnd());
    EXPECT_EQ(S_OK, pInterface->Deactivate());
    // Active again, then released while active: the window goes with the page.
    ASSERT_EQ(S_OK, pInterface->Activate(frame.m_hWnd, place, FALSE));
    // The handle is copied first because Release deletes the page; afterwards it is the one way
    // left to ask whether the window went too.
    const HWND hwndPage = pPage->GetSafeHwnd();
    EXPECT_EQ(0u, pInterface->Release());
    EXPECT_FALSE(IsWindow(hwndPage));

    ProbePage noTemplate(9398, kProbeTemplate);
    EXPECT_EQ(E_FAIL, noTemplate.GetPropertyPage()->Activate(frame.m_hWnd, place, TRUE));
}

TEST_F(PropertyPage, TheUsersChangesMarkItAndApplyReadsThemThroughDataExchange) {
    ProbePage* pPage = nullptr;
    IPropertyPage* pInterface = Make(pPage);
    LoggingSite site;
    ASSERT_EQ(S_OK, pInterface->SetPageSite(&site));
    EXPECT_EQ(2u, site.References());

    // Without a window there are no fields: Apply reads nothing.
    pPage->SetModifiedFlag();
    EXPECT_EQ(S_OK, pInterface->IsPageDirty());
    // Apply succeeds and clears the changed state without a data exchange. The site hears of both
    // changes, first dirty and then clean.
    EXPECT_EQ(S_OK, pInterface->Apply());
    EXPECT_EQ(0, pPage->nExchanges);
    EXPECT_EQ(S_FALSE, pInterface->IsPageDirty());
    EXPECT_EQ((std::vector<DWORD>{PROPPAGESTATUS_DIRTY, PROPPAGESTATUS_CLEAN}), site.statuses);

    ASSERT_EQ(S_OK, pInterface->Activate(frame.m_hWnd, CRect(0, 0, 225, 65), TRUE));
    ASSERT_EQ(S_OK, pInterface->Show(SW_SHOW));
    EXPECT_EQ(S_FALSE, pInterface->IsPageDirty()) << "writing the fields is no change of the user's";
    zplat::DialogDriver user(*pPage);
    ASSERT_TRUE(user.Type(kValueField, "42"));
    EXPECT_EQ(S_OK, pInterface->IsPageDirty());
    // Typing marks the page as changed but leaves the text in the field; the member stays at 5
    // until Apply runs the exchange.
    EXPECT_EQ(5, pPage->m_lValue);
    EXPECT_EQ(S_OK, pInterface->Apply());
    EXPECT_EQ(42, pPage->m_lValue);
    EXPECT_EQ(S_FALSE, pInterface->IsPageDirty());
    EXPECT_EQ(PROPPAGESTATUS_CLEAN, site.statuses.back());

    // A button click counts as a change just as typing does, and the site is told again after the
    // clean state that Apply reported.
    ASSERT_TRUE(user.Click(kFastRadio));
    EXPECT_EQ(S_OK, pInterface->IsPageDirty());
    EXPECT_EQ(PROPPAGESTATUS_DIRTY, site.statuses.back());

    // A field it refuses: complained about, the page stays changed, the member as it was.
    ASSERT_TRUE(user.Type(kValueField, "many"));
    EXPECT_EQ(E_FAIL, pInterface->Apply());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(zplat::kEnterIntegerText, boxes.shown[0].strText);
    EXPECT_EQ(42, pPage->m_lValue);
    EXPECT_EQ(S_OK, pInterface->IsPageDirty());

    // Takes the page's reference off the site, which is a local of this test, while both still
    // exist.
    EXPECT_EQ(S_OK, pInterface->SetPageSite(nullptr));
    EXPECT_EQ(1u, site.References());
    pInterface->Release();
}

// The page answers neither key itself: it sends its parent IDOK for Enter and IDCANCEL for Escape.
// The parent here merely logs them, so the page stays open and visible.
TEST_F(PropertyPage, EnterAndEscapeInThePageAreTheFramesOKAndCancel) {
    ProbePage* pPage = nullptr;
    IPropertyPage* pInterface = Make(pPage);
    ASSERT_EQ(S_OK, pInterface->Activate(frame.m_hWnd, CRect(0, 0, 225, 65), TRUE));
    ASSERT_EQ(S_OK, pInterface->Show(SW_SHOW));
    zplat::DialogDriver user(*pPage);
    ASSERT_TRUE(user.PressEnter());
    ASSERT_TRUE(user.PressEscape());
    EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), frame.commands);
    EXPECT_TRUE(pPage->IsWindowVisible()) << "the page itself does not end";
    pInterface->Release();
}

TEST_F(PropertyPage, ItIsACountedObjectOfTwoInterfacesAndItsClass) {
    ProbePage* pPage = nullptr;
    IPropertyPage* pInterface = Make(pPage);
    EXPECT_TRUE(pPage->IsKindOf(RUNTIME_CLASS(COlePropertyPage)));
    // ProbePage declares no runtime class of its own, so the tests ask about the base class.
    EXPECT_STREQ("COlePropertyPage", RUNTIME_CLASS(COlePropertyPage)->m_lpszClassName);
    IUnknown* pUnknown = nullptr;
    ASSERT_EQ(S_OK, pInterface->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)));
    // By COM's identity rule, asking for IUnknown through any interface must give the same
    // pointer, here the controlling unknown.
    EXPECT_EQ(pPage->GetControllingUnknown(), pUnknown);
    // A value that is not null, so the check below shows that a refused query clears it.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pInterface->QueryInterface(IID_IDispatch, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_EQ(E_NOTIMPL, pInterface->Help(u"help"));
    EXPECT_EQ(S_FALSE, pInterface->TranslateAccelerator(nullptr));
    // Both interfaces share one count: giving back the IUnknown leaves 1 and the page alive, and
    // the last Release, through the other interface, deletes it.
    EXPECT_EQ(1u, pUnknown->Release());
    EXPECT_EQ(1, g_nLivePages.load());
    EXPECT_EQ(0u, pInterface->Release());
    EXPECT_EQ(0, g_nLivePages.load());
}

}  // namespace
}  // namespace proppage_test
