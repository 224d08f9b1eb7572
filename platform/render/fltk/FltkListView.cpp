// List views in report view: the header and the rows at the system's pixel numbers (each column as
// wide as its pixels, a header and rows of 13 pixels), scrolled by a scrollbar when they do not fit.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/ControlMessages.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/loop/WindowStyles.h"
#include "platform/render/fltk/FltkText.h"
#include "platform/render/fltk/FltkViews.h"

namespace zplat {
namespace {

// Arrange places the bar with this width and draw keeps the rows clear of it, so both must use the
// same number.
constexpr int kScrollbarWidth = 16;

// Draws the header and rows itself; the scrollbar is its one child. Whoever changes columns, rows
// or bBorder must call Arrange and then redraw, since neither follows from the change.
class ListWidget final : public Fl_Group {
public:
    ListWidget() : Fl_Group(0, 0, 1, 1), m_pScrollbar(new Fl_Scrollbar(0, 0, 1, 1)) {
        // The group's constructor makes it the current one, and widgets created from then on would
        // land inside it. This closes it again.
        end();
        add(m_pScrollbar);
        m_pScrollbar->type(FL_VERTICAL);
        m_pScrollbar->clear_visible_focus();
        m_pScrollbar->callback(
            [](Fl_Widget* pBar, void* pList) {
                auto* pSelf = static_cast<ListWidget*>(pList);
                // The bar counts in rows, as Arrange sets it up, so its value is the index of the
                // first row shown.
                pSelf->m_nTop = static_cast<Fl_Scrollbar*>(pBar)->value();
                pSelf->redraw();
            },
            this);
    }

    struct Column {
        std::string header;
        int nFormat;
        int nWidth;
    };
    struct Row {
        std::vector<std::string> texts;
        bool bSelected;
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
    bool bBorder = true;
    std::function<void()> onLeftPush;
    std::function<void(int nRow)> onRightClick;

    // The pixels the sunken frame takes on each side. Drawing, hit testing and the scrollbar all
    // start from it.
    int Inset() const { return bBorder ? 2 : 0; }
    // Counts whole rows only. A bordered list 100 pixels high has 100 - 4 - 13 = 83 left, which is
    // 6 rows of 13; the strip below shows part of a seventh. A list too low for its header gives
    // 0.
    int VisibleRows() const { return std::max((h() - 2 * Inset() - kListHeaderHeight) / kListRowHeight, 0); }
    // The row under a point of the window: an index of the rows, or their count below them.
    int RowAt(int nY) const {
        // With the list at y 0, a border and m_nTop 5, a point at 45 is 45 - 15 = 30 pixels into
        // the rows: 30 / 13 is 2, so row 7.
        const int nLine = nY - (y() + Inset() + kListHeaderHeight);
        // The header and what is above it. Without this test, division would round a small
        // negative number to 0 and take the header for the first row.
        if (nLine < 0) return -1;
        return std::min(m_nTop + nLine / kListRowHeight, static_cast<int>(rows.size()));
    }
    // Brings the scroll position and the bar in line with the present size and row count. It does
    // not redraw.
    void Arrange() {
        const int nRows = static_cast<int>(rows.size());
        const int nVisible = VisibleRows();
        // 20 rows with 6 visible allow a top row from 0 to 14. The inner max keeps the upper bound
        // from going below 0, which std::clamp does not allow.
        m_nTop = std::clamp(m_nTop, 0, std::max(nRows - nVisible, 0));
        const int nInset = Inset();
        // The bar runs the full inner height, beside the header as well as the rows.
        m_pScrollbar->resize(x() + w() - nInset - kScrollbarWidth, y() + nInset, kScrollbarWidth,
                             std::max(h() - 2 * nInset, 1));
        if (nRows > nVisible) {
            m_pScrollbar->show();
            // Position, rows in view, first row and total: the slider's size follows the share in
            // view, and its range ends where the last row is the lowest shown.
            m_pScrollbar->value(m_nTop, std::max(nVisible, 1), 0, nRows);
        } else {
            m_pScrollbar->hide();
        }
    }
    void resize(int nX, int nY, int nW, int nH) override {
        // Skips Fl_Group's own resize, which would scale the scrollbar along with the list;
        // Arrange gives it its fixed width instead.
        Fl_Widget::resize(nX, nY, nW, nH);
        Arrange();
    }

    void draw() override {
        draw_box(bBorder ? FL_DOWN_BOX : FL_FLAT_BOX, FL_BACKGROUND2_COLOR);
        const int nInset = Inset();
        // The right edge of the row area. It depends on the bar being shown, so Arrange must have
        // run since the rows last changed.
        const int nRight = x() + w() - nInset - (m_pScrollbar->visible() ? kScrollbarWidth : 0);
        // Keeps wide columns and a partly visible last row off the frame and the scrollbar.
        fl_push_clip(x() + nInset, y() + nInset, std::max(nRight - x() - nInset, 0),
                     std::max(h() - 2 * nInset, 0));
        fl_font(kFltkTextFont, kFltkTextSize);
        const int nLeft = x() + nInset;
        int nTop = y() + nInset;
        // The header.
        fl_color(FL_BACKGROUND_COLOR);
        fl_rectf(nLeft, nTop, nRight - nLeft, kListHeaderHeight);
        DrawLine(
            nTop, [&](std::size_t i) -> const std::string& { return columns[i].header; }, true);
        nTop += kListHeaderHeight;
        // Goes on to the bottom edge rather than for VisibleRows, so the row that fits only in
        // part is drawn too and the clip cuts it.
        for (int nRow = m_nTop; nRow < static_cast<int>(rows.size()) && nTop < y() + h() - nInset; ++nRow) {
            const Row& row = rows[static_cast<std::size_t>(nRow)];
            if (row.bSelected) {
                fl_color(FL_SELECTION_COLOR);
                fl_rectf(nLeft, nTop, nRight - nLeft, kListRowHeight);
            }
            // Stands for the cells of a row with fewer texts than columns. It is static because
            // the lambda returns a reference to it.
            static const std::string kNone;
            DrawLine(
                nTop,
                [&](std::size_t i) -> const std::string& {
                    return i < row.texts.size() ? row.texts[i] : kNone;
                },
                false, row.bSelected);
            nTop += kListRowHeight;
        }
        if (Fl::focus() == this) {
            fl_color(FL_FOREGROUND_COLOR);
            fl_line_style(FL_DOT);
            fl_rect(nLeft, y() + nInset, nRight - nLeft, std::max(h() - 2 * nInset, 0));
            // The line style stays in force for later drawing, so the dots are put back to the
            // plain line.
            fl_line_style(0);
        }
        // Popped before the children are drawn, as the clip leaves out the strip where the
        // scrollbar stands.
        fl_pop_clip();
        draw_children();
    }

    int handle(int event) override {
        switch (event) {
            case FL_PUSH:
                // A push on the bar is the group's to pass on. It neither moves the focus nor
                // counts as a click on a row.
                if (m_pScrollbar->visible() && Fl::event_inside(m_pScrollbar)) return Fl_Group::handle(event);
                if (Fl::event_button() == FL_LEFT_MOUSE) {
                    Fl::focus(this);
                    if (onLeftPush) onLeftPush();
                }
                // Taking the push, whatever the button, makes FLTK send the matching release here,
                // where the right click is acted on.
                return 1;
            case FL_RELEASE:
                if (Fl::pushed() == m_pScrollbar) return Fl_Group::handle(event);
                if (Fl::event_button() == FL_RIGHT_MOUSE && Fl::event_inside(this) && onRightClick) {
                    const int nRow = RowAt(Fl::event_y());
                    // A release on the header is dropped. One on the empty space below the rows
                    // goes through, with the row count as its index.
                    if (nRow >= 0) onRightClick(nRow);
                }
                return 1;
            case FL_MOUSEWHEEL:
                // Three rows for each step of the wheel.
                Scroll(Fl::event_dy() * 3);
                return 1;
            case FL_FOCUS:
            case FL_UNFOCUS:
                // Focus is accepted for the list itself, and the redraw shows or removes the
                // dotted frame.
                redraw();
                return 1;
            case FL_KEYBOARD:
                return ScrollKey(Fl::event_key());
            case FL_SHORTCUT:
                // Refused here rather than handed to the group, so a shortcut does not reach the
                // scrollbar.
                return 0;
            default:
                return Fl_Group::handle(event);
        }
    }

private:
    // Draws one line of cells, header or row, from left to right. textOf gives the text for a
    // column index, and each column starts where the widths before it end.
    template <class TextOf>
    void DrawLine(int nTop, TextOf textOf, bool bHeader, bool bSelected = false) {
        int nX = x() + Inset();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Column& column = columns[i];
            Fl_Align align = FL_ALIGN_LEFT;
            if (column.nFormat == LVCFMT_RIGHT) align = FL_ALIGN_RIGHT;
            if (column.nFormat == LVCFMT_CENTER) align = FL_ALIGN_CENTER;
            fl_color(bSelected ? FL_WHITE : FL_FOREGROUND_COLOR);
            // Two pixels stay free on either side: a column at 100 that is 60 wide has its text
            // from 102, 56 wide. Longer text is cut there.
            fl_draw(textOf(i).c_str(), nX + 2, nTop, std::max(column.nWidth - 4, 0),
                    bHeader ? kListHeaderHeight : kListRowHeight, align | FL_ALIGN_CLIP);
            if (bHeader) {
                fl_color(FL_DARK3);
                // The divider takes the column's own last pixel, so it adds nothing to the width.
                fl_yxline(nX + column.nWidth - 1, nTop, nTop + kListHeaderHeight - 1);
            }
            nX += column.nWidth;
        }
    }
    int ScrollKey(int nKey) {
        // A page is one row less than is visible, so that a row carries over: 6 visible rows move
        // by 5. It is at least 1, or the key would do nothing in a very low list.
        const int nPage = std::max(VisibleRows() - 1, 1);
        if (nKey == FL_Up)
            Scroll(-1);
        else if (nKey == FL_Down)
            Scroll(1);
        else if (nKey == FL_Page_Up)
            Scroll(-nPage);
        else if (nKey == FL_Page_Down)
            Scroll(nPage);
        else
            return 0;
        return 1;
    }
    void Scroll(int nRows) {
        // May step outside the rows for a moment; Arrange brings it back into range.
        m_nTop += nRows;
        Arrange();
        redraw();
    }

    Fl_Scrollbar* m_pScrollbar;
    // Index of the first row drawn. It outlives a change of rows, so a refreshed list stays where
    // it was scrolled to.
    int m_nTop = 0;
};

// Copies the control's columns and rows into the widget as UTF-8 and turns its clicks into dialog
// actions. Scrolling stays within the widget.
class ListView final : public FltkControlView {
public:
    ListView(FltkViewHost& host, HWND hwndDialog, const ControlWindow& control)
        : FltkControlView(host, hwndDialog, control), m_pList(AddFltkWidget<ListWidget>(host)) {
        m_pList->bBorder = (control.ItemStyle() & WS_BORDER) != 0;
        m_pList->onLeftPush = [this] {
            const int nId = Id();
            Act([nId](DialogDriver& d) { d.Focus(nId); });
        };
        // The row may equal the row count, when the click fell below the last row.
        m_pList->onRightClick = [this](int nRow) {
            const int nId = Id();
            Act([nId, nRow](DialogDriver& d) { d.RightClickRow(nId, nRow); });
        };
    }
    Fl_Widget& Widget() override { return *m_pList; }
    // One line for the header and one for each row, cells parted by a bar and selected rows led by
    // a > sign. Two columns and a selected row give Name|Size and then >a|1.
    std::string ShownText() override {
        std::string text;
        for (std::size_t i = 0; i < m_pList->columns.size(); ++i)
            text += (i > 0 ? "|" : "") + m_pList->columns[i].header;
        for (const ListWidget::Row& row : m_pList->rows) {
            text += row.bSelected ? "\n>" : "\n";
            for (std::size_t i = 0; i < row.texts.size(); ++i) text += (i > 0 ? "|" : "") + row.texts[i];
        }
        return text;
    }

protected:
    void ShowContent(const ControlWindow& control) override {
        const auto& list = static_cast<const ListViewControl&>(control);
        // Rebuilt from nothing each time, so the widget keeps no row the control has dropped.
        // Arrange must come after, as the new count may be too short for the old scroll position.
        m_pList->columns.clear();
        for (const ListViewControl::Column& column : list.Columns())
            m_pList->columns.push_back({Utf8FromCp1252(column.strHeader), column.nFormat, column.nWidth});
        m_pList->rows.clear();
        for (const ListViewControl::Row& row : list.Rows()) {
            ListWidget::Row shown{{}, row.bSelected};
            for (const std::string& text : row.texts) shown.texts.push_back(Utf8FromCp1252(text));
            m_pList->rows.push_back(std::move(shown));
        }
        m_pList->Arrange();
        m_pList->redraw();
    }

private:
    ListWidget* m_pList;
};

}  // namespace

std::unique_ptr<FltkControlView> MakeFltkListView(FltkViewHost& host, HWND hwndDialog,
                                                  const ControlWindow& control) {
    return std::make_unique<ListView>(host, hwndDialog, control);
}

}  // namespace zplat
