// The frame's layout (dialog units): the tabs along the top, the pages' area under them as large
// as the largest page, the three buttons under it at the right.
//
//   +- <caption> Properties -------------------[x]+
//   | [<General>][ Colours ]                       |
//   |   (the active page)                          |
//   |                 [ >OK< ] [Cancel] [ Apply  ] |
//   +----------------------------------------------+
#include "platform/com/detail/PropertyFrameDialog.h"

#include <algorithm>

#include "platform/com/PropertyFrame.h"
#include "platform/com/detail/PropertyPageSite.h"
#include "platform/dialogs/ControlStyles.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/DialogTemplateRegistry.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/MessageBoxStyles.h"
#include "platform/loop/WindowStyles.h"

namespace zplat::detail {

namespace {

constexpr int kMargin = 6;
constexpr int kTabTop = 4;
constexpr int kTabHeight = 12;
constexpr int kPageTop = 20;
constexpr int kButtonGap = 6;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kTabUnitsPerCharacter = 3;  // one character of the dialog font across
constexpr LONG kLargestPage = 8000;       // pixels: a page's size is kept within it

constexpr ULONG kNoPage = ~ULONG{0};

// The fewest dialog units that cover nPixels.
int UnitsCoveringX(LONG nPixels) {
    int nUnits = std::max(0, static_cast<int>(nPixels) * 2 / 3);
    while (DialogUnitsToPixelsX(nUnits) < nPixels) ++nUnits;
    return nUnits;
}
int UnitsCoveringY(LONG nPixels) {
    int nUnits = std::max(0, static_cast<int>(nPixels) * 8 / 13);
    while (DialogUnitsToPixelsY(nUnits) < nPixels) ++nUnits;
    return nUnits;
}

SIZE PageArea(const std::vector<FramePage>& pages) {
    SIZE area{0, 0};
    for (const FramePage& page : pages) {
        area.cx = std::max(area.cx, std::clamp(page.size.cx, LONG{0}, kLargestPage));
        area.cy = std::max(area.cy, std::clamp(page.size.cy, LONG{0}, kLargestPage));
    }
    return area;
}

// The tab's text: the active one between angle brackets.
CString TabText(const FramePage& page, bool bActive) {
    return bActive ? "<" + page.strTitle + ">" : page.strTitle;
}

short Units(int n) {
    return static_cast<short>(std::clamp(n, 0, 0x7FFF));
}

}  // namespace

DialogTemplate MakePropertyFrameTemplate(const CString& strCaption, const std::vector<FramePage>& pages) {
    const SIZE area = PageArea(pages);
    const int cxArea = UnitsCoveringX(area.cx);
    const int cyArea = UnitsCoveringY(area.cy);

    DialogTemplate frame;
    frame.nId = IDD_PROPERTY_FRAME;
    frame.strCaption = strCaption.GetString();
    frame.strFontName = "MS Sans Serif";
    frame.wPointSize = 8;
    frame.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

    int xTab = kMargin;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Wide enough for the title with its brackets and the active tab's marks.
        const int cxTab = (pages[i].strTitle.GetLength() + 4) * kTabUnitsPerCharacter;
        frame.items.push_back({IDC_PROPERTY_FRAME_TAB + static_cast<int>(i), DialogItemKind::PushButton, 0,
                               pages[i].strTitle.GetString(), Units(xTab), kTabTop, Units(cxTab),
                               kTabHeight});
        xTab += cxTab;
    }

    const int cxButtons = 3 * kButtonWidth + 2 * kButtonGap;
    const int cx = std::max({kMargin + cxArea + kMargin, kMargin + cxButtons + kMargin, xTab + kMargin});
    const int yButtons = kPageTop + cyArea + kButtonGap;
    int xButton = cx - kMargin - cxButtons;
    const struct {
        int nId;
        DialogItemKind kind;
        const char* pszText;
    } buttons[] = {{IDOK, DialogItemKind::DefPushButton, "OK"},
                   {IDCANCEL, DialogItemKind::PushButton, "Cancel"},
                   {ID_APPLY_NOW, DialogItemKind::PushButton, "Apply"}};
    for (const auto& button : buttons) {
        frame.items.push_back({button.nId, button.kind, WS_TABSTOP, button.pszText, Units(xButton),
                               Units(yButtons), kButtonWidth, kButtonHeight});
        xButton += kButtonWidth + kButtonGap;
    }
    frame.cx = Units(cx);
    frame.cy = Units(yButtons + kButtonHeight + kMargin);
    return frame;
}

namespace {

// The frame's template lock (PropertyFrameDialog::m_templateLock).
std::mutex g_templateLock;

}  // namespace

PropertyFrameDialog::PropertyFrameDialog(CWnd* pOwner, POINT place, std::vector<FramePage>& pages)
    : CDialog(IDD_PROPERTY_FRAME, pOwner), m_pages(pages), m_place(place), m_nActive(kNoPage) {}

INT_PTR PropertyFrameDialog::Run(const DialogTemplate& frameTemplate) {
    m_templateLock = std::unique_lock<std::mutex>(g_templateLock);
    RegisterDialogTemplate(frameTemplate);
    for (FramePage& page : m_pages) page.pSite->AttachFrame(this);
    const INT_PTR nResult = CDialog::DoModal();
    for (FramePage& page : m_pages) page.pSite->AttachFrame(nullptr);
    if (m_templateLock.owns_lock()) m_templateLock.unlock();  // the window was never made
    return nResult;
}

BOOL PropertyFrameDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    RECT origin{0, 0, 0, 0};
    if (CWnd* pOwner = GetParent()) pOwner->GetWindowRect(&origin);
    SetWindowPos(nullptr, origin.left + m_place.x, origin.top + m_place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_hrActivation = ShowPage(0);
    if (FAILED(m_hrActivation)) {
        EndDialog(IDCANCEL);  // DoModal returns without showing the frame
        return TRUE;
    }
    m_bOpened = true;
    // The page has the focus (its own first field); none of the frame's buttons takes it, and
    // Enter presses OK, the default one.
    return FALSE;
}

HRESULT PropertyFrameDialog::ShowPage(ULONG nPage) {
    if (nPage >= m_pages.size()) return E_INVALIDARG;
    if (nPage == m_nActive) return S_OK;
    FramePage& page = m_pages[nPage];
    if (!page.bActivated) {
        const SIZE area = PageArea(m_pages);
        const LONG left = DialogUnitsToPixelsX(kMargin);
        const LONG top = DialogUnitsToPixelsY(kPageTop);
        const RECT rect{left, top, left + area.cx, top + area.cy};
        const HRESULT hr = page.pPage->Activate(m_hWnd, &rect, TRUE);
        if (FAILED(hr)) {
            page.pPage->Deactivate();  // whatever it made before it failed
            return hr;
        }
        page.bActivated = true;
    }
    if (m_nActive != kNoPage) m_pages[m_nActive].pPage->Show(SW_HIDE);
    page.pPage->Show(SW_SHOW);
    m_nActive = nPage;
    UpdateTabs();
    return S_OK;
}

void PropertyFrameDialog::UpdateTabs() {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (CWnd* pTab = GetDlgItem(IDC_PROPERTY_FRAME_TAB + static_cast<int>(i)))
            pTab->SetWindowText(TabText(m_pages[i], i == m_nActive));
}

bool PropertyFrameDialog::ApplyPage(ULONG nPage) {
    if (nPage >= m_pages.size()) return true;
    IPropertyPage* pPage = m_pages[nPage].pPage;
    if (pPage->IsPageDirty() != S_OK) return true;
    if (SUCCEEDED(pPage->Apply())) return true;
    if (m_hWnd != nullptr) ShowPage(nPage);
    return false;
}

bool PropertyFrameDialog::ApplyAll() {
    for (ULONG i = 0; i < m_pages.size(); ++i)
        if (!ApplyPage(i)) return false;
    return true;
}

void PropertyFrameDialog::OnOK() {
    if (ApplyAll()) EndDialog(IDOK);
}

void PropertyFrameDialog::DeactivatePages() {
    for (FramePage& page : m_pages) {
        if (!page.bActivated) continue;
        page.bActivated = false;
        page.pPage->Deactivate();
    }
    m_nActive = kNoPage;
}

LRESULT PropertyFrameDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // The window has copied the template: another frame may register its own now.
            if (m_templateLock.owns_lock()) m_templateLock.unlock();
            break;
        case WM_DESTROY:
            // The pages go first, by their own Deactivate, while the frame's window still exists.
            DeactivatePages();
            break;
        case WM_COMMAND:
            if (HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
                const int nId = LOWORD(static_cast<DWORD>(wParam));
                if (nId == ID_APPLY_NOW) {
                    ApplyAll();
                    return 0;
                }
                if (nId >= IDC_PROPERTY_FRAME_TAB &&
                    static_cast<std::size_t>(nId - IDC_PROPERTY_FRAME_TAB) < m_pages.size()) {
                    ShowPage(static_cast<ULONG>(nId - IDC_PROPERTY_FRAME_TAB));
                    // The focus is the page's, as when the frame opened; Enter still means OK.
                    State().DropFocus();
                    return 0;
                }
            }
            break;
        default:
            break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace zplat::detail
