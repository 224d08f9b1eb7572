// ListViewControl: a list in report view: columns with a header text, a width in pixels and an
// alignment, and rows that hold one text per column. A row's texts go by column position: the
// text of column 0 is the item's own, the others its subitems; inserting a column before others
// moves their texts along with them.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/ControlWindow.h"

namespace zplat {

class ListViewControl final : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    struct Column {
        std::string strHeader;
        int nFormat = 0;  // LVCFMT_...
        int nWidth = 0;   // pixels
    };
    struct Row {
        std::vector<std::string> texts;  // by column; missing ones are empty
        bool bSelected = false;
    };

    const std::vector<Column>& Columns() const { return m_columns; }
    const std::vector<Row>& Rows() const { return m_rows; }
    // The row's text in that column; empty outside the rows.
    std::string Text(int nRow, int nColumn) const;

    // The user right-clicks a row (then it is the selected one) or, for an index outside the rows,
    // the empty space below them; the parent gets NM_RCLICK with the row or -1.
    void UserRightClick(int nRow);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int InsertColumn(int nColumn, const LVCOLUMNA& column);
    int InsertRow(const LVITEMA& item);
    bool SetText(int nRow, const LVITEMA& item);
    int CopyText(int nRow, LVITEMA& item) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};

// The pixel geometry of a report view, for NM_RCLICK's point and for those who draw it: a header
// line and then one line per row, each one line of the dialog font high.
inline constexpr int kListHeaderHeight = 13;
inline constexpr int kListRowHeight = 13;

}  // namespace zplat
