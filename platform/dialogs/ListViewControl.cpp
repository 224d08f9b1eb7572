/*
 * Answers the list view messages from a table of columns and rows held in two vectors, and plays
 * the user's right click on it. DefWindowProc unpacks each message into an index and a structure
 * and hands it to a private method, which checks the ranges. Changes to what the list shows call
 * Revise, so that renderers know to draw it again. A row may hold fewer texts than there are
 * columns: reading takes the missing ones as empty, and writing lengthens the row.
 */
#include "platform/dialogs/ListViewControl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/ControlNotifications.h"

namespace zplat {

std::string ListViewControl::Text(int nRow, int nColumn) const {
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size()) || nColumn < 0) return {};
    const std::vector<std::string>& texts = m_rows[static_cast<std::size_t>(nRow)].texts;
    return nColumn < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(nColumn)]
                                                    : std::string();
}

int ListViewControl::InsertColumn(int nColumn, const LVCOLUMNA& column) {
    if (nColumn < 0) return -1;
    // A position past the end appends: with two columns, 9 becomes 2, and 2 is returned.
    const int nIndex = std::min(nColumn, static_cast<int>(m_columns.size()));
    Column added;
    // Members that the mask does not name are not read and keep the defaults of Column.
    if ((column.mask & LVCF_TEXT) && column.pszText != nullptr) added.strHeader = column.pszText;
    if (column.mask & LVCF_FMT) added.nFormat = column.fmt;
    if (column.mask & LVCF_WIDTH) added.nWidth = std::max(column.cx, 0);
    m_columns.insert(m_columns.begin() + nIndex, added);
    Revise();
    // Only rows with a text at or after the new position need shifting. For position 1, {"a", "b"}
    // becomes {"a", "", "b"}, while {"a"} stays, its missing text reading as empty.
    for (Row& row : m_rows)
        if (nIndex < static_cast<int>(row.texts.size()))
            row.texts.insert(row.texts.begin() + nIndex, std::string());
    return nIndex;
}

int ListViewControl::InsertRow(const LVITEMA& item) {
    if (item.iItem < 0) return -1;
    const int nIndex = std::min(item.iItem, static_cast<int>(m_rows.size()));
    Row row;
    // A new row starts with the item's own text alone, empty when none is given; SetText adds the
    // others when they are written.
    row.texts.emplace_back((item.mask & LVIF_TEXT) && item.pszText != nullptr ? item.pszText : "");
    m_rows.insert(m_rows.begin() + nIndex, std::move(row));
    Revise();
    return nIndex;
}

bool ListViewControl::SetText(int nRow, const LVITEMA& item) {
    const int nColumn = item.iSubItem;
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return false;
    // The item's own text always has its place; a subitem needs its column.
    if (nColumn < 0 || (nColumn > 0 && nColumn >= static_cast<int>(m_columns.size()))) return false;
    std::vector<std::string>& texts = m_rows[static_cast<std::size_t>(nRow)].texts;
    // Writing column 3 of a row with one text lengthens it to four, with 1 and 2 empty. That alone
    // shows nothing new, so it needs no Revise.
    if (nColumn >= static_cast<int>(texts.size())) texts.resize(static_cast<std::size_t>(nColumn) + 1);
    // The text a cell already holds changes nothing: no copy, and the revision stays, so that a
    // renderer does not show the list again (the variable viewer writes every cell at each tick).
    const std::string_view text =
        item.pszText != nullptr ? std::string_view(item.pszText) : std::string_view();
    std::string& strCell = texts[static_cast<std::size_t>(nColumn)];
    if (strCell == text) return true;
    strCell.assign(text);
    Revise();
    return true;
}

int ListViewControl::CopyText(int nRow, LVITEMA& item) const {
    if (item.pszText == nullptr || item.cchTextMax <= 0) return 0;
    const std::string strText = Text(nRow, item.iSubItem);
    // cchTextMax counts the closing null: with 4, "Hello" is cut to "Hel" and 3 is returned.
    const std::size_t nCount = std::min(strText.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::memcpy(item.pszText, strText.data(), nCount);
    item.pszText[nCount] = '\0';
    return static_cast<int>(nCount);
}

void ListViewControl::UserRightClick(int nRow) {
    const bool bOnRow = nRow >= 0 && nRow < static_cast<int>(m_rows.size());
    if (bOnRow) {
        // Selects this row and clears all others, so at most one stays selected. A click on the
        // empty space leaves the selection as it was.
        for (std::size_t i = 0; i < m_rows.size(); ++i) m_rows[i].bSelected = static_cast<int>(i) == nRow;
        Revise();
    }
    NMITEMACTIVATE activate{};
    activate.iItem = bOnRow ? nRow : -1;
    activate.iSubItem = 0;
    // Within the row's first column, or just below the last row.
    const int nLine = bOnRow ? nRow : static_cast<int>(m_rows.size());
    // The point is half a row down, 6 pixels by integer division: row 2 gives 13 + 26 + 6 = 45,
    // and an empty list 13 + 0 + 6 = 19.
    activate.ptAction = {1, kListHeaderHeight + nLine * kListRowHeight + kListRowHeight / 2};
    NotifyParent(activate.hdr, NM_RCLICK);
}

LRESULT ListViewControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Going through INT_PTR keeps the sign, so an index sent as -1 arrives as -1 and fails the
    // range checks.
    const auto nRow = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
        case LVM_GETITEMCOUNT:
            return static_cast<LRESULT>(m_rows.size());
        // The columns stay; only the rows go.
        case LVM_DELETEALLITEMS:
            m_rows.clear();
            Revise();
            return TRUE;
        case LVM_INSERTCOLUMNA: {
            const auto* pColumn = reinterpret_cast<const LVCOLUMNA*>(lParam);
            return pColumn != nullptr ? InsertColumn(nRow, *pColumn) : -1;
        }
        // The position comes from the item's iItem here, not from wParam.
        case LVM_INSERTITEMA: {
            const auto* pItem = reinterpret_cast<const LVITEMA*>(lParam);
            return pItem != nullptr ? InsertRow(*pItem) : -1;
        }
        case LVM_SETITEMTEXTA: {
            const auto* pItem = reinterpret_cast<const LVITEMA*>(lParam);
            return pItem != nullptr && SetText(nRow, *pItem) ? TRUE : FALSE;
        }
        case LVM_GETITEMTEXTA: {
            auto* pItem = reinterpret_cast<LVITEMA*>(lParam);
            return pItem != nullptr ? CopyText(nRow, *pItem) : 0;
        }
        case WM_SETFOCUS: {
            NMHDR header{};
            NotifyParent(header, NM_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            NMHDR header{};
            NotifyParent(header, NM_KILLFOCUS);
            return 0;
        }
        default:
            return ControlWindow::DefWindowProc(message, wParam, lParam);
    }
}

}  // namespace zplat
