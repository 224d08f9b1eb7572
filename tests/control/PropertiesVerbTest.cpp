// The properties verb of the data manager in a container: IOleObject::DoVerb(OLEIVERB_PROPERTIES)
// opens the property frame on the control with its one page, "General" on template 200, and
// returns when the user closes it; a host that releases the control inside the frame finds it
// gone only once the verb has returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "control/CZARN_DataManagerCtrl.h"
#include "control/CZARN_DataManagerPropPage.h"
#include "control/DataManagerIds.h"
#include "control/DataManagerResourceIds.h"
#include "control/PropPageTemplate.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PropertyFrame.h"
#include "platform/com/TaskMemory.h"
#include "platform/core/CRect.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/loop/Clock.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/TextRenderer.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/Snapshot.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn::test {
namespace {

const std::string kDestroyed = "CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl";
const std::string kPageText =
    "TODO: Place controls to manipulate properties of ZARN_DataManager Control on this dialog.";

// The page's class object as the test registers it: pages made by the page's runtime class.
class PageFactory final : public IClassFactory {
public:
    int nCreated = 0;
    CZARN_DataManagerPropPage* pLast = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv =
            riid == IID_IUnknown || riid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        return *ppv != nullptr ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
        auto* pPage =
            static_cast<CZARN_DataManagerPropPage*>(RUNTIME_CLASS(CZARN_DataManagerPropPage)->CreateObject());
        const HRESULT hr = pPage->ExternalQueryInterface(riid, ppv);
        if (FAILED(hr)) {
            delete pPage;
            return hr;
        }
        ++nCreated;
        pLast = pPage;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

class PropertiesVerb : public ::testing::Test {
protected:
    PropertiesVerb() {
        EXPECT_EQ(S_OK, CoRegisterClassObject(CLSID_ZARN_DataManagerPropPage, &factory, CLSCTX_INPROC_SERVER,
                                              REGCLS_MULTIPLEUSE, &m_dwCookie));
        EXPECT_TRUE(host.CreateEx(0, "host", WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}, nullptr, 0));
        pCtrl = new CZARN_DataManagerCtrl;
        pCtrl->ExternalAddRef();  // the host's reference, as the class factory gives it
        const CRect place(20, 20, 120, 60);
        EXPECT_EQ(S_OK, pCtrl->GetOleObject()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0,
                                                      host.m_hWnd, place));
    }
    ~PropertiesVerb() override {
        if (!Destroyed()) pCtrl->ExternalRelease();
        EXPECT_TRUE(Destroyed());
        RevokePage();
    }

    void RevokePage() {
        if (m_dwCookie != 0) {
            EXPECT_EQ(S_OK, CoRevokeClassObject(std::exchange(m_dwCookie, 0)));
        }
    }

    HRESULT Properties() {
        return pCtrl->GetOleObject()->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, host.m_hWnd, nullptr);
    }
    bool Destroyed() const {
        const auto texts = log.Texts();
        return std::count(texts.begin(), texts.end(), kDestroyed) == 1;
    }

    zplat::ManualClock clock;
    zplat::ScopedClock clockScope{clock};
    zarn::ErrorLogTap log;
    zplat::ScriptedDialogPresenter dialogs;
    PageFactory factory;
    CWnd host;
    CZARN_DataManagerCtrl* pCtrl = nullptr;

private:
    // The page is found only where the test puts it: the process's class table, never a
    // registry this machine may hold (a registry file that does not exist is empty).
    zarn_test::ScopedSetting m_registrySetting{"ZARN_REGISTRY", "/nonexistent/zarn-test-registry.db"};
    DWORD m_dwCookie = 0;
};

TEST_F(PropertiesVerb, OpensTheFrameWithTheGeneralPageAndClosesWithOKOrCancel) {
    // A unit-test program has no module resources, so the type name and the page's caption
    // string 200 read as empty here: the frame says "Control Properties" and the tab has no title.
    for (int nButton : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(nButton);
        dialogs.events.clear();
        dialogs.Then(IDD_PROPERTY_FRAME, [&](zplat::DialogDriver& d) {
            if (nButton == IDOK)
                zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, "properties-frame",
                                          zplat::RenderDialogText(d.Dialog()));
            ASSERT_NE(nullptr, factory.pLast);
            EXPECT_TRUE(factory.pLast->IsWindowVisible());
            EXPECT_EQ(IDD_PROPPAGE_ZARN_DATAMANAGER, factory.pLast->GetTemplateID());
            EXPECT_EQ(IDS_ZARN_DATAMANAGER_PPG_CAPTION, factory.pLast->GetCaptionID());
            CString strText;
            factory.pLast->GetDlgItem(IDC_STATIC)->GetWindowText(strText);
            EXPECT_EQ(kPageText, strText.View());
            // The page edits the control itself.
            ULONG nObjects = 0;
            LPDISPATCH* ppObjects = factory.pLast->GetObjectArray(&nObjects);
            ASSERT_EQ(1u, nObjects);
            EXPECT_EQ(pCtrl->GetIDispatch(FALSE), ppObjects[0]);
            // Nothing on the page changes, so OK has nothing to apply.
            EXPECT_EQ(S_FALSE, factory.pLast->GetPropertyPage()->IsPageDirty());
            d.Click(nButton);
        });
        EXPECT_EQ(S_OK, Properties());
        ASSERT_EQ(4u, dialogs.events.size());
        EXPECT_EQ(IDD_PROPPAGE_ZARN_DATAMANAGER, dialogs.events[0].nTemplateId);
        EXPECT_EQ(IDD_PROPERTY_FRAME, dialogs.events[1].nTemplateId);
        EXPECT_EQ("Control Properties", dialogs.events[1].strCaption);
        EXPECT_TRUE(dialogs.events[1].bModal);
        EXPECT_EQ(0, dialogs.nUnscripted);
    }
    EXPECT_EQ(2, factory.nCreated);
    EXPECT_FALSE(Destroyed());
    EXPECT_NE(nullptr, pCtrl->GetSafeHwnd());
}

TEST_F(PropertiesVerb, ThePageIsTheDataManagersRuntimeClassOnItsTemplate) {
    const CRuntimeClass* pClass = RUNTIME_CLASS(CZARN_DataManagerPropPage);
    EXPECT_STREQ("CZARN_DataManagerPropPage", pClass->m_lpszClassName);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(COlePropertyPage)));
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(nullptr, pObject);
    auto* pPage = static_cast<CZARN_DataManagerPropPage*>(pObject);
    PROPPAGEINFO info{};
    ASSERT_EQ(S_OK, pPage->GetPropertyPage()->GetPageInfo(&info));
    EXPECT_EQ(375, info.size.cx);  // 250 by 62 dialog units
    EXPECT_EQ(101, info.size.cy);
    CoTaskMemFree(info.pszTitle);
    delete pObject;
}

TEST_F(PropertiesVerb, AControlReleasedInsideTheFrameGoesWhenTheVerbReturns) {
    dialogs.Then(IDD_PROPERTY_FRAME, [&](zplat::DialogDriver& d) {
        pCtrl->ExternalRelease();  // the host lets go; the page still holds the control
        EXPECT_FALSE(Destroyed());
        d.Click(IDOK);
    });
    IOleObject* pOleObject = pCtrl->GetOleObject();
    EXPECT_EQ(S_OK, pOleObject->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, host.m_hWnd, nullptr));
    EXPECT_TRUE(Destroyed());
}

TEST_F(PropertiesVerb, AControlReleasedByTheHostAndThePagesTogetherStaysUntilTheVerbReturns) {
    // The page lets go of its objects while the frame is still on the stack: the last reference
    // goes inside DoVerb, whose call holds the control.
    dialogs.Then(IDD_PROPERTY_FRAME, [&](zplat::DialogDriver& d) {
        pCtrl->ExternalRelease();
        EXPECT_EQ(S_OK, factory.pLast->GetPropertyPage()->SetObjects(0, nullptr));
        EXPECT_FALSE(Destroyed());
        EXPECT_TRUE(pCtrl->IsReleased());
        d.Click(IDCANCEL);
        EXPECT_FALSE(Destroyed());
    });
    IOleObject* pOleObject = pCtrl->GetOleObject();
    EXPECT_EQ(S_OK, pOleObject->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, host.m_hWnd, nullptr));
    EXPECT_TRUE(Destroyed());
}

TEST_F(PropertiesVerb, APageThatCannotBeCreatedFailsTheVerbAndShowsNothing) {
    RevokePage();  // the module's page class is nowhere to be found
    EXPECT_EQ(E_FAIL, Properties());
    EXPECT_TRUE(dialogs.events.empty());
    EXPECT_FALSE(Destroyed());
    EXPECT_NE(nullptr, pCtrl->GetSafeHwnd());
}

}  // namespace
}  // namespace zarn::test
