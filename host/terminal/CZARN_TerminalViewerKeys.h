// CZARN_TerminalViewerKeys: what the main screen's viewer keys do to the control's variable viewer
// (a modeless dialog) through the dialog driver: choose a group in its combo box from the
// drop-down, check the next format of its radio group, move a row cursor of the terminal's own
// along its list, and right-click the row under it, which opens the configuration dialog.
// The viewer is found by its controls' kinds: the first combo box, radio group and list view.
#pragma once

#include <optional>
#include <string>

#include "host/terminal/ZARN_TerminalDialogGeometry.h"

class CDialog;

class CZARN_TerminalViewerKeys {
public:
    bool NextGroup(CDialog& viewer, int nStep);
    bool NextFormat(CDialog& viewer);
    // The cursor stays within the list's rows.
    void MoveRow(CDialog& viewer, int nStep);
    // Opens the configuration dialog of the row under the cursor and returns when it has closed;
    // false when the list has no rows.
    bool RightClick(CDialog& viewer);

    // The cursor's row (held within the rows the list has now), its variable's name, and the
    // cells of its line in the viewer's drawing; nothing when the list is empty.
    std::optional<int> Row(const CDialog& viewer) const;
    std::string RowName(const CDialog& viewer) const;
    std::optional<ZARN_TerminalCells> RowCells(const CDialog& viewer) const;

private:
    int m_nRow = 0;
};
