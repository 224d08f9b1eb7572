/*
 * Works the viewer dialog as a user would, through DialogDriver, and looks its controls up by kind
 * on each call, so no control pointer is kept between keys. The only state is m_nRow, the row
 * cursor. The list may shrink between calls, so the cursor is read through Row, which holds it
 * within the present rows; the other row methods go on to use the list only when Row gave a value.
 */
#include "host/terminal/CZARN_TerminalViewerKeys.h"

#include <algorithm>
#include <vector>

#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/ListViewControl.h"

namespace {

using zplat::DialogItemKind;

// The cast is unchecked: T must be the class that controls of eKind really have.
template <typename T>
T* First(const CDialog& dialog, DialogItemKind eKind) {
    for (const auto& pControl : dialog.State().Controls())
        if (pControl->Kind() == eKind) return static_cast<T*>(pControl.get());
    return nullptr;
}

const zplat::ListViewControl* List(const CDialog& viewer) {
    return First<zplat::ListViewControl>(viewer, DialogItemKind::ListView);
}

}  // namespace

bool CZARN_TerminalViewerKeys::NextGroup(CDialog& viewer, int nStep) {
    const auto* pCombo = First<zplat::ComboBoxControl>(viewer, DialogItemKind::ComboBox);
    if (pCombo == nullptr || pCombo->Entries().empty()) return false;
    const int nCount = static_cast<int>(pCombo->Entries().size());
    const int nNow = pCombo->Selection();
    // Wraps at both ends: with 5 entries, a step of -1 from 0 gives (0 - 1 + 5) % 5 = 4. Only one
    // nCount is added, so nStep must not be below -nCount. With nothing selected, a forward step
    // takes the first entry and a backward one the last.
    const int nNext = nNow < 0 ? (nStep > 0 ? 0 : nCount - 1) : (nNow + nStep + nCount) % nCount;
    zplat::DialogDriver driver(viewer);
    // The drop-down's choice: the viewer lists the group and starts its refresh.
    if (!driver.OpenDropDown(pCombo->Id()) || !driver.CloseDropDown(pCombo->Id(), nNext)) return false;
    m_nRow = 0;
    return true;
}

bool CZARN_TerminalViewerKeys::NextFormat(CDialog& viewer) {
    const auto* pFirst = First<zplat::ButtonControl>(viewer, DialogItemKind::AutoRadioButton);
    if (pFirst == nullptr) return false;
    const std::vector<zplat::ButtonControl*> group = viewer.State().RadioGroupOf(*pFirst);
    // Starting from the last button makes the first one next when none is checked: with 3 buttons,
    // (2 + 1) % 3 = 0.
    std::size_t nChecked = group.size() - 1;
    for (std::size_t i = 0; i < group.size(); ++i)
        if (group[i]->IsChecked()) nChecked = i;
    return zplat::DialogDriver(viewer).Click(group[(nChecked + 1) % group.size()]->Id());
}

void CZARN_TerminalViewerKeys::MoveRow(CDialog& viewer, int nStep) {
    const std::optional<int> nRow = Row(viewer);
    if (!nRow) return;
    const int nRows = static_cast<int>(List(viewer)->Rows().size());
    // Steps from the held row, not the stored one: with 9 stored and 4 rows left, a step of -1
    // goes from 3 to 2.
    m_nRow = std::clamp(*nRow + nStep, 0, nRows - 1);
}

bool CZARN_TerminalViewerKeys::RightClick(CDialog& viewer) {
    const std::optional<int> nRow = Row(viewer);
    if (!nRow) return false;
    return zplat::DialogDriver(viewer).RightClickRow(List(viewer)->Id(), *nRow);
}

std::optional<int> CZARN_TerminalViewerKeys::Row(const CDialog& viewer) const {
    const zplat::ListViewControl* pList = List(viewer);
    if (pList == nullptr || pList->Rows().empty()) return std::nullopt;
    // m_nRow itself is not changed, so a list that shrinks and grows again gets its old row back
    // unless the cursor was moved meanwhile.
    return std::clamp(m_nRow, 0, static_cast<int>(pList->Rows().size()) - 1);
}

std::string CZARN_TerminalViewerKeys::RowName(const CDialog& viewer) const {
    const std::optional<int> nRow = Row(viewer);
    return nRow ? List(viewer)->Text(*nRow, 0) : std::string();
}

std::optional<ZARN_TerminalCells> CZARN_TerminalViewerKeys::RowCells(const CDialog& viewer) const {
    const std::optional<int> nRow = Row(viewer);
    if (!nRow) return std::nullopt;
    const zplat::ListViewControl* pList = List(viewer);
    ZARN_TerminalCells cells = ZARN_TerminalCellsOf(viewer, *pList);
    cells.nLine = ZARN_TerminalListRowLine(cells, (pList->ItemStyle() & WS_BORDER) != 0, *nRow);
    cells.nLines = 1;
    return cells;
}
