#include "platform/loop/LoopCallsForC.h"

#include <functional>
#include <memory>
#include <new>

#include "platform/loop/CWnd.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowStyles.h"

namespace {

// A host window of a C program: every message goes to its procedure, which leaves to
// DefWindowProcA what it does not handle. Once made, the object belongs to its window and goes
// after the window's last message; while it is being made, it is the maker's.
class CallbackWindow final : public CWnd {
public:
    CallbackWindow(ZARN_WINDOWPROC pfnWindowProc, void* pContext)
        : m_pfnWindowProc(pfnWindowProc), m_pContext(pContext) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = m_pfnWindowProc != nullptr
                                   ? m_pfnWindowProc(m_hWnd, message, wParam, lParam, m_pContext)
                                   : DefWindowProcA(m_hWnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            // Nothing is left to handle: the window's destruction finishes without the object.
            if (m_bOwnedByWindow) {
                delete this;
            } else {
                m_bDestroyed = true;
            }
        }
        return result;
    }

    bool m_bOwnedByWindow = false;
    bool m_bDestroyed = false;

private:
    ZARN_WINDOWPROC m_pfnWindowProc;
    void* m_pContext;
};

}  // namespace

int ZarnRunMessageLoop() {
    try {
        return zplat::RunMessageLoop();
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void ZarnEndMessageLoop(int nExitCode) {
    zplat::EndMessageLoop(nExitCode);
}

BOOL ZarnPumpMessages() {
    try {
        return zplat::PumpMessages() ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL ZarnRunUntil(BOOL (*pfnDone)(void* pContext), void* pContext, DWORD dwTimeoutMs) {
    try {
        std::function<bool()> done;
        if (pfnDone != nullptr) done = [pfnDone, pContext] { return pfnDone(pContext) != FALSE; };
        return zplat::RunUntil(done, zplat::Duration(dwTimeoutMs)) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

HWND ZarnCreateWindow(HWND hWndParent, LPCSTR lpszName, ZARN_WINDOWPROC pfnWindowProc, void* pContext) {
    CWnd* pParent = nullptr;
    if (hWndParent != nullptr) {
        pParent = CWnd::FromHandle(hWndParent);
        if (pParent == nullptr || !zplat::IsLiveWindowOfThisThread(hWndParent)) return nullptr;
    }
    std::unique_ptr<CallbackWindow> pWindow;
    BOOL bCreated = FALSE;
    try {
        pWindow = std::make_unique<CallbackWindow>(pfnWindowProc, pContext);
        bCreated =
            pWindow->CreateEx(0, lpszName, pParent != nullptr ? WS_CHILD : 0, RECT{0, 0, 0, 0}, pParent, 0);
    } catch (const std::bad_alloc&) {
        if (!pWindow) return nullptr;
        bCreated = FALSE;
    }
    if (!bCreated || pWindow->m_bDestroyed) {
        // A window that got as far as its procedure ends there too, before its object goes.
        if (!pWindow->m_bDestroyed && pWindow->GetSafeHwnd() != nullptr)
            ::DestroyWindow(pWindow->GetSafeHwnd());
        return nullptr;
    }
    pWindow->m_bOwnedByWindow = true;
    return pWindow.release()->GetSafeHwnd();
}
