// CZARN_GuiStatisticsTable: the read statistics as a table, with the headings and cells the
// terminal writes in its columns (ZARN_DemoStatisticsCells.h): a row per group read, drawn in red
// while its last read failed. It takes no keyboard focus.
#pragma once

#include <vector>

#include "host/ZARN_DemoStatisticsCells.h"
#include "host/gui/CZARN_GuiTable.h"

class CZARN_GuiStatisticsTable final : public CZARN_GuiTable {
public:
    struct Row {
        ZARN_DemoStatisticsRow cells;
        bool bFailing = false;
        bool operator==(const Row&) const = default;
    };

    CZARN_GuiStatisticsTable(int x, int y, int w, int h);

    // Redrawn only when a cell changed.
    void SetRows(const std::vector<Row>& rows);
    const std::vector<Row>& Rows() const { return m_rows; }

protected:
    void draw_cell(TableContext context, int nRow, int nColumn, int x, int y, int w, int h) override;

private:
    void FitColumns() override;

    std::vector<Row> m_rows;
};
