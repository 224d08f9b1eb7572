// OleCreatePropertyFrame with pages the program registers itself: the frame as the text renderer
// draws it, its buttons and tabs through the scripted dialog presenter, the pages' calls in order
// and their release whatever way the frame ends, and the frame that is never shown because a page
// cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/PropertyFrame.h"
#include "platform/core/CRect.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/loop/Clock.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/TextRenderer.h"
#include "tests/platform/com/CountedDispatch.h"
#include "tests/platform/proppage/ProbePages.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/Snapshot.h"

namespace proppage_test {
namespace {

using zplat::DialogDriver;
using Kind = PageFactory::Kind;

// Binds the shared helper to this program's snapshot directory, so a test gives just the
// snapshot's name and the rendered text.
void ExpectSnapshot(const std::string& name, const std::string& text) {
    zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, name, text);
}

// Each test queues steps with Then and afterwards calls Open, which returns once the frame has
// ended. The order matters: a step queued after Open would come too late for that frame. The
// destructor's body runs while the members still live, so its two checks can read the object's
// count after the frame has let go.
class PropertyFrame : public ::testing::Test {
protected:
    PropertyFrame() {
        RegisterProbeTemplates();
        EXPECT_TRUE(owner.CreateEx(0, "owner", WS_POPUP | WS_VISIBLE, {100, 50, 700, 450}, nullptr, 0));
        // A RecordingPage keeps its log by reference, so the factory needs the fixture's log
        // before it is asked for a page.
        recordingFactory.pLog = &log;
    }
    ~PropertyFrame() override {
        EXPECT_EQ(0, g_nLivePages.load()) << "a page was left alive";
        EXPECT_EQ(1u, object.References()) << "a page kept the object";
    }

    // Opens a frame at 10, 20 relative to the owner, for one object and locale 0x0409. The vector
    // is taken by value so that data() gives the non-const pointer the call wants, even where a
    // test passes a const list.
    HRESULT Open(std::vector<CLSID> pages, LPCOLESTR pszCaption = u"Probe object") {
        IUnknown* pObject = object.Unknown();
        return OleCreatePropertyFrame(owner.m_hWnd, 10, 20, pszCaption, 1, &pObject,
                                      static_cast<ULONG>(pages.size()), pages.data(), 0x0409, 0, nullptr);
    }
    // The page belongs to the frame, which releases it on closing. Use this inside a step and copy
    // out what is needed afterwards; once Open has returned, the pointer may name a deleted page.
    // The cast holds because a factory of Kind::Probe makes ProbePages.
    ProbePage& Probe() const { return *static_cast<ProbePage*>(probeFactory.pLastPage); }
    // Steps are queued by dialog template, not by frame. Several steps can therefore serve one
    // frame in turn, and a frame opened inside another draws from the same queue.
    void Then(zplat::ScriptedDialogPresenter::Step step) {
        dialogs.Then(IDD_PROPERTY_FRAME, std::move(step));
    }

    // Members are built from top to bottom and destroyed in reverse. The clock must outlive its
    // scope, the log must outlive the factories that point to it, and the factories must outlive
    // the ScopedClass objects that registered them.
    zplat::ManualClock clock;
    zplat::ScopedClock clockScope{clock};
    zplat::ScriptedPresenter boxes;
    zplat::ScriptedDialogPresenter dialogs;
    CWnd owner;
    CountedDispatch object;
    std::vector<std::string> log;
    PageFactory probeFactory{Kind::Probe};
    PageFactory secondFactory{Kind::Second};
    PageFactory recordingFactory{Kind::Recording};
    ScopedClass probeClass{CLSID_ProbePage, probeFactory};
    ScopedClass secondClass{CLSID_SecondPage, secondFactory};
    ScopedClass recordingClass{CLSID_RecordingPage, recordingFactory};
};

TEST_F(PropertyFrame, ItShowsItsPageInsideItUnderTheObjectsNameAndClosesWithCancel) {
    Then([&](DialogDriver& d) {
        ExpectSnapshot("frame-probe", zplat::RenderDialogText(d.Dialog()));
        CRect rect;
        d.Dialog().GetWindowRect(rect);
        // The owner was created with its corner at 100, 50 and Open asks for 10, 20, which makes
        // 110 and 70.
        EXPECT_EQ(110, rect.left);  // the owner's corner and the place given
        EXPECT_EQ(70, rect.top);
        EXPECT_TRUE(Probe().IsWindowVisible());
        EXPECT_EQ(&d.Dialog(), Probe().GetParent());
        ULONG nObjects = 0;
        LPDISPATCH* ppObjects = Probe().GetObjectArray(&nObjects);
        // A failed ASSERT inside a step returns from the lambda, not from the test, so the Cancel
        // below it would not be clicked.
        ASSERT_EQ(1u, nObjects);
        EXPECT_EQ(static_cast<IDispatch*>(&object), ppObjects[0]);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(S_OK, Open({CLSID_ProbePage}));
    using Event = zplat::ScriptedDialogPresenter::Event;
    // The last flag tells a beginning (true) from an end (false). The page's window is made before
    // the frame starts to run and is gone before the frame's own end is noted, so the page comes
    // first in both pairs.
    EXPECT_EQ((std::vector<Event>{{kProbeTemplate, "", false, true},
                                  {IDD_PROPERTY_FRAME, "Probe object Properties", true, true},
                                  {kProbeTemplate, "", false, false},
                                  {IDD_PROPERTY_FRAME, "Probe object Properties", true, false}}),
              dialogs.events);
    EXPECT_EQ(0, dialogs.nUnscripted);
}

TEST_F(PropertyFrame, ItsCaptionIsTheNameGivenWithProperties) {
    struct Case {
        LPCOLESTR pszName;
        const char* pszCaption;
    };
    // The names go in as UTF-16 and the caption is compared as single bytes, so U+00E9 becomes the
    // one byte E9. An empty name and a null one give the bare word, without a leading space.
    const Case cases[] = {{u"Probe object", "Probe object Properties"},
                          {u"Caf\u00E9", "Caf\xE9 Properties"},
                          {u"", "Properties"},
                          {nullptr, "Properties"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCaption);
        // The presenter gathers events for the whole test. Clearing them makes each round start
        // from nothing, so the four events are this frame's and index 1 is its beginning, after
        // the page's.
        dialogs.events.clear();
        Then([](DialogDriver& d) { d.PressEscape(); });
        EXPECT_EQ(S_OK, Open({CLSID_ProbePage}, c.pszName));
        ASSERT_EQ(4u, dialogs.events.size());
        EXPECT_EQ(c.pszCaption, dialogs.events[1].strCaption);
    }
}

// Tab buttons have consecutive ids in the order of the CLSIDs passed to Open, so
// IDC_PROPERTY_FRAME_TAB is the probe page and the next id the second page. A page that is
// switched away from is hidden but keeps its window, which is why the 77 is still in the field on
// return, without having been applied.
TEST_F(PropertyFrame, ATabShowsItsPageAndEachPageKeepsWhatWasTypedIntoIt) {
    Then([&](DialogDriver& d) {
        ExpectSnapshot("frame-two-pages", zplat::RenderDialogText(d.Dialog()));
        DialogDriver(Probe()).Type(kValueField, "77");
        EXPECT_TRUE(d.Click(IDC_PROPERTY_FRAME_TAB + 1));
        ExpectSnapshot("frame-second-page", zplat::RenderDialogText(d.Dialog()));
        EXPECT_FALSE(Probe().IsWindowVisible());
        EXPECT_TRUE(secondFactory.pLastPage->IsWindowVisible());
        EXPECT_TRUE(d.Click(IDC_PROPERTY_FRAME_TAB));
        EXPECT_TRUE(Probe().IsWindowVisible());
        CString strValue;
        Probe().GetDlgItem(kValueField)->GetWindowText(strValue);
        EXPECT_EQ("77", strValue);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(S_OK, Open({CLSID_ProbePage, CLSID_SecondPage}));
}

TEST_F(PropertyFrame, OKAndApplyApplyTheChangedPagesCancelDoesNot) {
    struct Case {
        const char* pszName;
        // Takes a driver for the frame and one for the page, because Enter and Escape are pressed
        // in either window and must end the frame the same way.
        std::function<void(DialogDriver& frame, DialogDriver& page)> close;
        long lApplied;
    };
    const Case cases[] = {
        {"OK", [](DialogDriver& f, DialogDriver&) { f.Click(IDOK); }, 42},
        {"Enter in the frame", [](DialogDriver& f, DialogDriver&) { f.PressEnter(); }, 42},
        {"Enter in the page", [](DialogDriver&, DialogDriver& p) { p.PressEnter(); }, 42},
        {"Cancel", [](DialogDriver& f, DialogDriver&) { f.Click(IDCANCEL); }, 5},
        {"Escape in the page", [](DialogDriver&, DialogDriver& p) { p.PressEscape(); }, 5},
        {"the close box", [](DialogDriver& f, DialogDriver&) { f.ClickCloseBox(); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Zero is neither the page's initial 5 nor the typed 42, so a step that never ran cannot
        // pass for either result.
        long lValue = 0;
        Then([&](DialogDriver& d) {
            DialogDriver page(Probe());
            page.Type(kValueField, "42");
            c.close(d, page);
            // The frame has ended; its pages go once its window does.
            EXPECT_FALSE(d.Dialog().IsWindowVisible());
            // Read here because the page still exists at this point; after Open returns it has
            // been released.
            lValue = Probe().m_lValue;
        });
        EXPECT_EQ(S_OK, Open({CLSID_ProbePage}));
        EXPECT_EQ(c.lApplied, lValue);
    }

    // Apply keeps the frame open; what it applied stays applied after Cancel.
    long lApplied = 0;
    // This step types and leaves the frame open, so the frame goes on to the next step. The three
    // steps drive one frame: type 42, Apply, then type 43 and cancel.
    Then([&](DialogDriver&) { DialogDriver(Probe()).Type(kValueField, "42"); });
    Then([&](DialogDriver& d) {
        EXPECT_TRUE(d.Click(ID_APPLY_NOW));
        EXPECT_TRUE(d.Dialog().IsWindowVisible());
        // Applying clears the page's changed state.
        EXPECT_EQ(S_FALSE, Probe().GetPropertyPage()->IsPageDirty());
        lApplied = Probe().m_lValue;
    });
    Then([&](DialogDriver& d) {
        DialogDriver(Probe()).Type(kValueField, "43");
        d.Click(IDCANCEL);
        // The 43 reached the field but was never exchanged into the member, which still holds the
        // 42 from Apply.
        EXPECT_EQ(42, Probe().m_lValue);
    });
    EXPECT_EQ(S_OK, Open({CLSID_ProbePage}));
    EXPECT_EQ(42, lApplied);
    EXPECT_EQ(0, dialogs.nUnscripted);
}

// OK has to apply the page first, and "many" is no integer, so the exchange fails and the frame
// does not end. The second step runs in the same frame: it finds one complaint and the member
// still at 5, then cancels, and the call returns S_OK all the same.
TEST_F(PropertyFrame, APageThatRefusesItsFieldKeepsTheFrameOpen) {
    Then([&](DialogDriver& d) {
        DialogDriver(Probe()).Type(kValueField, "many");
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog().IsWindowVisible());
    });
    Then([&](DialogDriver& d) {
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(zplat::kEnterIntegerText, boxes.shown[0].strText);
        EXPECT_EQ(5, Probe().m_lValue);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(S_OK, Open({CLSID_ProbePage}));
}

TEST_F(PropertyFrame, ThePagesAreCalledInTheOrderTheyExpectAndReleasedAtTheEnd) {
    RecordingPage* pSecond = nullptr;
    Then([&](DialogDriver& d) {
        // Pages are made in the order of the CLSIDs, so once the frame is open the last one made
        // is the second page, the one behind the unselected tab.
        pSecond = recordingFactory.pLastRecording;
        pSecond->bDirty = true;  // not shown, but changed: OK applies it too
        d.Click(IDOK);
    });
    EXPECT_EQ(S_OK, Open({CLSID_RecordingPage, CLSID_RecordingPage}));
    // The number after Release is the count that is left. AddRef writes nothing, so "Release 1" is
    // the one trace of an extra reference taken and given back while the page was made. Both pages
    // are asked IsPageDirty but one Apply follows, since the first answers S_FALSE. Deactivate
    // appears once because the second page was never activated. 5 is SW_SHOW.
    const std::vector<std::string> expected = {
        // made and set up one after the other
        "Release 1", "SetPageSite", "SetObjects 1", "GetPageInfo", "Release 1", "SetPageSite", "SetObjects 1",
        "GetPageInfo",
        // the first one shown; OK asks both and applies the changed one
        "Activate", "Show 5", "IsPageDirty", "IsPageDirty", "Apply",
        // the frame's window goes, then every page is let go
        "Deactivate", "SetObjects 0", "SetPageSite null", "Release 0", "SetObjects 0", "SetPageSite null",
        "Release 0"};
    EXPECT_EQ(expected, log);
}

TEST_F(PropertyFrame, ThePageAreaIsBelowTheTabsAndAsLargeAsTheLargestPage) {
    // Copied out during the step because the page is gone when Open returns. With a dialog base
    // unit of 6 by 13 pixels, 6 units across are 6 * 6 / 4 = 9 and 20 units down are 20 * 13 / 8 =
    // 32.5, rounded to 33. Adding 120 by 60 gives 129 and 93.
    RECT activatedAt{};
    Then([&](DialogDriver& d) {
        activatedAt = recordingFactory.pLastRecording->activatedAt;
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(S_OK, Open({CLSID_RecordingPage}));
    // 6 and 20 dialog units, then the recording page's 120 by 60 pixels.
    EXPECT_EQ(CRect(9, 33, 129, 93), CRect(activatedAt));
}

TEST_F(PropertyFrame, APageThatCannotBeMadeOrSetUpShowsNothingAndReleasesThePagesMadeSoFar) {
    struct Case {
        const char* pszName;
        std::vector<CLSID> pages;
        const char* pszFailAt;  // the recording page's refusal, or ""
        HRESULT hrCreate;       // the recording factory's, or S_OK
        HRESULT hrExpected;
        // Tells a refusal that comes before the frame's dialog exists, with no events, from one at
        // activation, with two: the frame's beginning and its end. The recording page makes no
        // window and so adds none.
        bool bFrameMade;
    };
    const Case cases[] = {
        {"a class nobody registered",
         {CLSID_ProbePage, CLSID_MissingPage},
         "",
         S_OK,
         REGDB_E_CLASSNOTREG,
         false},
        {"a factory out of memory",
         {CLSID_ProbePage, CLSID_RecordingPage},
         "",
         E_OUTOFMEMORY,
         E_OUTOFMEMORY,
         false},
        {"the site refused",
         {CLSID_ProbePage, CLSID_RecordingPage},
         "SetPageSite",
         S_OK,
         E_UNEXPECTED,
         false},
        {"the objects refused",
         {CLSID_ProbePage, CLSID_RecordingPage},
         "SetObjects 1",
         S_OK,
         E_NOINTERFACE,
         false},
        {"no information", {CLSID_RecordingPage, CLSID_ProbePage}, "GetPageInfo", S_OK, E_OUTOFMEMORY, false},
        {"the first activation refused",
         {CLSID_RecordingPage, CLSID_ProbePage},
         "Activate",
         S_OK,
         E_ACCESSDENIED,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        dialogs.events.clear();
        recordingFactory.failAt = c.pszFailAt;
        // The page refuses with the very code Open must return, which shows that the frame passes
        // the failure on unchanged. Where failAt is empty, the code comes from the factory or from
        // the class lookup instead.
        recordingFactory.hrFailure = c.hrExpected;
        recordingFactory.hrCreate = c.hrCreate;
        // No step is queued for these frames, so Open has to come back without waiting for input.
        EXPECT_EQ(c.hrExpected, Open(c.pages));
        // Shown to nobody: a frame whose first page refused activation ends before it shows.
        EXPECT_EQ(c.bFrameMade ? 2u : 0u, dialogs.events.size());
        EXPECT_EQ(0, dialogs.nUnscripted);
        EXPECT_EQ(0, g_nLivePages.load());
        EXPECT_EQ(1u, object.References());
        // The first two cases never get a recording page and leave the log empty. In the others
        // its last entry must be the final release.
        if (!log.empty()) {
            EXPECT_EQ("Release 0", log.back());
        }
        log.clear();
    }
}

TEST_F(PropertyFrame, ArgumentsThatNameNoFrameAreRefused) {
    CLSID page = CLSID_ProbePage;
    IUnknown* pObject = object.Unknown();
    CWnd gone;
    ASSERT_TRUE(gone.CreateTargetWindow());
    // The handle is copied while the window exists, so the fourth call below passes a value that
    // is not null but no longer names a window.
    const HWND hwndGone = gone.m_hWnd;
    gone.DestroyWindow();
    EXPECT_EQ(E_INVALIDARG,
              OleCreatePropertyFrame(owner.m_hWnd, 0, 0, u"x", 1, &pObject, 0, &page, 0, 0, nullptr));
    EXPECT_EQ(E_INVALIDARG,
              OleCreatePropertyFrame(owner.m_hWnd, 0, 0, u"x", 1, &pObject, 1, nullptr, 0, 0, nullptr));
    EXPECT_EQ(E_INVALIDARG,
              OleCreatePropertyFrame(owner.m_hWnd, 0, 0, u"x", 1, nullptr, 1, &page, 0, 0, nullptr));
    EXPECT_EQ(E_INVALIDARG,
              OleCreatePropertyFrame(hwndGone, 0, 0, u"x", 1, &pObject, 1, &page, 0, 0, nullptr));
    // The arguments are checked before any class is asked for a page, so a refused call leaves
    // nothing to undo.
    EXPECT_EQ(0, probeFactory.nCreated);
    EXPECT_TRUE(dialogs.events.empty());

    // No owner and no object is a frame all the same.
    Then([](DialogDriver& d) { d.PressEscape(); });
    // A null object array is accepted here because the count is 0; above, the same null with a
    // count of 1 was refused. A null owner is accepted too, unlike the handle of a destroyed one.
    EXPECT_EQ(S_OK, OleCreatePropertyFrame(nullptr, 0, 0, u"x", 0, nullptr, 1, &page, 0, 0, nullptr));
}

TEST_F(PropertyFrame, AnOwnerDestroyedWhileItIsOpenTakesTheFrameAndItsPagesWithIt) {
    // The owner goes while the frame is still running and no button was clicked. The frame must
    // end by itself, return S_OK and let both pages go; the four events are the beginnings and
    // ends of the frame and the probe page.
    Then([&](DialogDriver&) { owner.DestroyWindow(); });
    EXPECT_EQ(S_OK, Open({CLSID_ProbePage, CLSID_RecordingPage}));
    EXPECT_EQ(4u, dialogs.events.size());
    EXPECT_EQ("Release 0", log.back());
}

TEST_F(PropertyFrame, ThePagesSiteAnswersTheLocaleAndAppliesAPageThatAsksForIt) {
    Then([&](DialogDriver& d) {
        IPropertyPageSite* pSite = Probe().GetPageSite();
        ASSERT_NE(nullptr, pSite);
        LCID lcid = 0;
        EXPECT_EQ(S_OK, pSite->GetLocaleID(&lcid));
        EXPECT_EQ(0x0409u, lcid);
        // Starts as a value that is not null, and is never followed, so the check below proves
        // that the call clears the pointer even though it fails.
        IUnknown* pContainer = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(E_NOTIMPL, pSite->GetPageContainer(&pContainer));
        EXPECT_EQ(nullptr, pContainer);
        EXPECT_EQ(S_FALSE, pSite->TranslateAccelerator(nullptr));

        DialogDriver(Probe()).Type(kValueField, "9");
        // The page is applied within this call: the typed 9 is in the member on the next line,
        // before any button is clicked, and the Cancel that follows comes too late to matter.
        EXPECT_EQ(S_OK, pSite->OnStatusChange(PROPPAGESTATUS_VALIDATE));
        EXPECT_EQ(9, Probe().m_lValue);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(S_OK, Open({CLSID_ProbePage}));
}

TEST_F(PropertyFrame, AFrameOpenedFromInsideAFrameRunsNestedOnTheSameThread) {
    std::vector<std::string> order;
    Then([&](DialogDriver&) {
        order.push_back("outer open");
        // This call runs the inner frame to its end inside the outer frame's step. The second
        // queued step therefore goes to the inner frame, and the third to the outer one, which
        // must still be running afterwards.
        EXPECT_EQ(S_OK, Open({CLSID_SecondPage}, u"Inner"));
        order.push_back("inner closed");
    });
    Then([&](DialogDriver& d) {
        CString strCaption;
        d.Dialog().GetWindowText(strCaption);
        order.push_back(std::string(strCaption.View()));
        d.Click(IDCANCEL);
    });
    Then([&](DialogDriver& d) {
        order.push_back("outer again");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(S_OK, Open({CLSID_ProbePage}));
    EXPECT_EQ((std::vector<std::string>{"outer open", "Inner Properties", "inner closed", "outer again"}),
              order);
}

}  // namespace
}  // namespace proppage_test
