// A host as a stranger writes it: the built module loaded by its path from a fresh registry,
// the control created by ProgID, activated in a window of the host, and every call made through
// IDispatch with VARIANTs. Only the platform's COM headers and the host-tool headers are used.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/OleObject.h"
#include "platform/loop/CWnd.h"
#include "platform/loop/Clock.h"
#include "tests/support/FakeCommonTools.h"
#include "tests/support/FakeCommunicationLayer.h"
#include "tests/support/FakeLinkedControl.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedDialogPresenter.h"
#include "tests/support/ScriptedPresenter.h"

namespace zarn::endtoend {

// An argument of a late-bound call: owns its BSTR, if any.
class Arg {
public:
    Arg(const char16_t* psz);  // a BSTR; null gives a null BSTR
    Arg(SHORT n);
    Arg(LONG n);
    Arg(LONGLONG n);
    Arg(double d);
    static Arg ByRef(SHORT* p);
    static Arg ByRef(LONG* p);
    static Arg Of(VARIANT v);  // any variant as given (not owned)
    Arg(const Arg& other);
    Arg& operator=(const Arg&) = delete;
    ~Arg();
    const VARIANT& Get() const { return m_v; }

private:
    Arg() = default;
    VARIANT m_v{};
    bool m_bOwned = false;
};

// What a call answered. The texts of the EXCEPINFO are taken out and freed, as a host frees
// them after every failed call; excep keeps the rest, its BSTRs null.
struct Answer {
    HRESULT hr = E_FAIL;
    VARIANT result{};
    UINT nArgErr = 0xFFFFFFFFu;
    EXCEPINFO excep{};
    std::string strSource;
    std::string strDescription;
};

class HostFixture : public ::testing::Test {
protected:
    HostFixture();
    ~HostFixture() override;

    // The DISPID of a method by its name, as GetIDsOfNames gives it.
    DISPID Id(const char16_t* pszName);
    // A method call; the arguments are given first to last.
    Answer Call(const char16_t* pszName, std::vector<Arg> args);
    Answer CallId(DISPID dispid, std::vector<Arg> args, WORD wFlags = DISPATCH_METHOD,
                  std::vector<DISPID> named = {});
    // Invoke as given (pParams may be null or odd), with a result, an EXCEPINFO and puArgErr.
    Answer Invoke(DISPID dispid, REFIID riid, WORD wFlags, DISPPARAMS* pParams);
    // The same, expecting S_OK; the result as a 64-bit number (0 for none).
    LONGLONG Expect(const char16_t* pszName, std::vector<Arg> args);

    // Gives the control its tools and the description, and lets polling start.
    void LoadDescription(const char16_t* pszText);
    // The control's window, for the registered messages.
    HWND ControlWindow();
    // Releases every reference the host holds; true when it held any.
    void ReleaseControl();
    // Calls an export of the module.
    HRESULT CallExport(const char* pszName);

    zarn_test::ScratchFolder m_folder{"zarn-endtoend"};
    zplat::ManualClock clock;
    zplat::ScriptedPresenter user;
    zplat::ScriptedDialogPresenter dialogs;
    zarn::test::FakeCommonTools tools;
    zarn::test::FakeCommunicationLayer processor;
    CWnd hostWindow;
    HMODULE m_hModule = nullptr;
    IDispatch* pDispatch = nullptr;
    IOleObject* pOleObject = nullptr;

private:
    zplat::ScopedClock m_clockScope;
};

}  // namespace zarn::endtoend
