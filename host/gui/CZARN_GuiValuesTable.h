// CZARN_GuiValuesTable: a table of value-holding controls (plug-ins, settings, the preset): a row
// per variable, its name, then its values: in one column as the terminal writes them, or one
// column per value, where a click picks the value the preset commands change (marked in the
// selection colour). Values that read as a text show as its characters. It takes no keyboard
// focus: the keys stay the main window's commands.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/ZARN_DemoScreenState.h"
#include "host/gui/CZARN_GuiTable.h"

enum class EZARN_GuiValuesColumns {
    OneColumn,    // "Variable", "Values": "134 124 128 140", "\"Live mix\""
    PerPosition,  // "Variable", "0", "1", ...: a value a cell, a click picks it
};

class CZARN_GuiValuesTable final : public CZARN_GuiTable {
public:
    CZARN_GuiValuesTable(int x, int y, int w, int h, EZARN_GuiValuesColumns eColumns);

    // Redrawn only when something changed.
    void SetValues(const std::vector<ZARN_DemoLinkedValues>& variables,
                   std::optional<ZARN_DemoPick> pick = std::nullopt);
    // Called with the value a click picked (PerPosition only).
    void SetOnPick(std::function<void(ZARN_DemoPick)> onPick) { m_onPick = std::move(onPick); }

    // The text of a cell as drawn: column 0 the name; "" outside the table.
    std::string CellText(int nRow, int nColumn) const;
    // Where a cell is drawn, in window coordinates; false when it is not in view.
    bool CellRect(int nRow, int nColumn, int& x, int& y, int& w, int& h);

    int handle(int nEvent) override;

protected:
    void draw_cell(TableContext context, int nRow, int nColumn, int x, int y, int w, int h) override;

private:
    void FitColumns() override;

    EZARN_GuiValuesColumns m_eColumns;
    std::vector<ZARN_DemoLinkedValues> m_variables;
    std::optional<ZARN_DemoPick> m_pick;
    std::function<void(ZARN_DemoPick)> m_onPick;
};
