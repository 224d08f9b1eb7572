// CWnd: a window of the process and the object that handles its messages through the class's
// message map. The window lives on the thread that created it; its handle is never reused.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/loop/MessageMap.h"
#include "platform/loop/WindowFunctions.h"
#include "platform/loop/WindowMessages.h"

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    // Destroys the window if it still exists. By then the object is only a CWnd, so only CWnd's
    // own handling sees its WM_DESTROY and WM_NCDESTROY. On a thread other than the owner, the
    // window is dropped without any message.
    ~CWnd() override;

    // Creates the window on the calling thread, its owner thread from now on, and sends it
    // WM_CREATE; a handler that returns -1 fails the creation. A window with a parent is destroyed
    // with it. FALSE when the object has a window already or the parent has none.
    BOOL CreateTargetWindow(CWnd* pParentWnd = nullptr, LPCSTR lpszWindowName = nullptr);
    // The same, for a window with a place (pixels, in the parent's client area), styles, text and
    // control id; after WM_CREATE it sends WM_SIZE with its size, as the system does.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID);
    // Makes this object the window's (it has none yet): the window's messages come here, and what
    // this object leaves to the default handling goes to the object the window had before, which
    // must outlive the binding. FALSE for an invalid window, one of another thread, or an object
    // that has a window.
    BOOL SubclassWindow(HWND hWnd);
    // Gives the window back to the object it had before; returns it and leaves this one without.
    HWND UnsubclassWindow();
    // Sends WM_DESTROY to the window and then to its children, while all of them are still
    // windows; then WM_NCDESTROY to the children and last to the window. Pending posted messages
    // and timers are dropped, and m_hWnd is null afterwards. Safe inside the window's own handlers.
    BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    CWnd* GetParent() const;
    // The object of a window of the process; null for an invalid handle.
    static CWnd* FromHandle(HWND hWnd);

    // The window functions of WindowFunctions.h on this window.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    // The object of the child with that control id; null when there is none.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Finds the message in the message maps, most derived class first; what no entry handles
    // goes to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A subclassing object hands the message to the object it took the window from; any other
    // gives it to DefWindowProcA.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Inside a handler: DefWindowProc for the message this thread is handling now; 0 outside.
    LRESULT Default();

    HWND m_hWnd = nullptr;

protected:
    // CWnd's own handlers: each leaves the message to Default().
    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);

    static const zplat::MessageMap* GetThisMessageMap();
    virtual const zplat::MessageMap* GetMessageMap() const;

private:
    CWnd* m_pSuperWnd = nullptr;  // the object this one took the window from, while subclassing
};
