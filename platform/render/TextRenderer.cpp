/*
 * Turns an open dialog into lines of text by painting its controls onto a grid of characters.
 * RenderDialogText sizes a Canvas from the client area and hands it to a DialogPainter, which
 * walks the child windows twice: first the controls, then the open drop-downs, so that a list also
 * covers controls created after its combo box. Pixel places become cells through ColumnOf and
 * RowOf, and painters for inner dialogs share the canvas and origin of the outermost one. Canvas
 * drops writes outside its grid, so the painting code need not clip at the edges.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/EditControl.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/loop/WindowFunctions.h"

namespace zplat {
namespace {

// Rounds towards minus infinity, where plain division would round towards zero; b must be
// positive. FloorDiv(-1, 9) is -((1 + 8) / 9) = -1, so a control that begins well left of or above
// the origin gets a negative cell and is not pushed into cell 0.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// The 4 rounds x to the nearest edge of a 4.5 pixel column: x = 2 gives 8 / 9 = 0 and x = 3 gives
// 10 / 9 = 1.
int ColumnOf(int x) {
    return FloorDiv(2 * x + 4, 9);
}
// The 5 does the same for rows: y = 7 gives 12 / 13 = 0 and y = 8 gives 13 / 13 = 1.
int RowOf(int y) {
    return FloorDiv(y + 5, 13);
}

// Cells from (c0, r0) up to, not including, (c1, r1).
struct Cells {
    int c0;
    int r0;
    int c1;
    int r1;
    int Width() const { return c1 - c0; }
    int Height() const { return r1 - r0; }
};

// A grid of fixed size, blank at first. Negative sizes count as 0, and the drawing methods all
// write through Put, so coordinates off the grid have no effect.
class Canvas {
public:
    Canvas(int nWidth, int nHeight)
        : m_nWidth(std::max(nWidth, 0)),
          m_rows(static_cast<std::size_t>(std::max(nHeight, 0)),
                 std::string(static_cast<std::size_t>(std::max(nWidth, 0)), ' ')) {}

    int Width() const { return m_nWidth; }
    const std::vector<std::string>& Rows() const { return m_rows; }

    bool Inside(int r, int c) const {
        return r >= 0 && c >= 0 && r < static_cast<int>(m_rows.size()) && c < m_nWidth;
    }
    // Off the grid the answer is a zero character, which is not a blank and so ends RunOnText at
    // the edge.
    char At(int r, int c) const {
        return Inside(r, c) ? m_rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] : '\0';
    }
    void Put(int r, int c, char ch) {
        if (Inside(r, c)) m_rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ch;
    }
    // At most nMax characters from column c.
    void Text(int r, int c, std::string_view text, int nMax) {
        const int nCount = std::min(static_cast<int>(text.size()), std::max(nMax, 0));
        for (int i = 0; i < nCount; ++i) Put(r, c + i, text[static_cast<std::size_t>(i)]);
    }
    // Within nBox characters, and past them only over empty cells.
    void RunOnText(int r, int c, std::string_view text, int nBox) {
        // With nBox 4, the text "Volume" writes "Volu" over whatever lies there, then "me" as far
        // as the cells are blank. A cell cleared by Fill counts as blank too.
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            if (i >= nBox && At(r, c + i) != ' ') break;
            Put(r, c + i, text[static_cast<std::size_t>(i)]);
        }
    }
    void Fill(const Cells& cells) {
        for (int r = cells.r0; r < cells.r1; ++r)
            for (int c = cells.c0; c < cells.c1; ++c) Put(r, c, ' ');
    }
    // Draws the outline and leaves the inside as it is. With a single row the top and bottom lines
    // would fall together, so one is drawn. The corners go last, over the ends of the lines.
    void Frame(const Cells& cells, char chCorner) {
        for (int c = cells.c0; c < cells.c1; ++c) {
            Put(cells.r0, c, '-');
            if (cells.Height() > 1) Put(cells.r1 - 1, c, '-');
        }
        for (int r = cells.r0 + 1; r < cells.r1 - 1; ++r) {
            Put(r, cells.c0, '|');
            Put(r, cells.c1 - 1, '|');
        }
        Put(cells.r0, cells.c0, chCorner);
        Put(cells.r0, cells.c1 - 1, chCorner);
        if (cells.Height() > 1) {
            Put(cells.r1 - 1, cells.c0, chCorner);
            Put(cells.r1 - 1, cells.c1 - 1, chCorner);
        }
    }

private:
    int m_nWidth;
    std::vector<std::string> m_rows;
};

// A dialog shown inside another one (a property frame's page): a visible child window whose
// object is an open dialog.
const CDialog* ChildDialog(HWND hwnd) {
    // Gives null for a window of another class and for a closed or hidden dialog, so both painting
    // passes skip such a dialog with everything inside it.
    const auto* pDialog = dynamic_cast<const CDialog*>(CWnd::FromHandle(hwnd));
    return pDialog != nullptr && pDialog->State().IsOpen() && ::IsWindowVisible(hwnd) ? pDialog : nullptr;
}

// Draws one dialog's controls, and the dialogs inside it with theirs, at their places relative to
// the drawn dialog's origin (the outermost one's top left corner).
class DialogPainter {
public:
    DialogPainter(const CDialog& dialog, Canvas& canvas, const RECT& origin)
        : m_dialog(dialog), m_state(dialog.State()), m_canvas(canvas), m_origin(origin) {}

    // The children in creation order, each over what was drawn before.
    void Paint() {
        for (HWND hwnd : ChildWindows(m_dialog.m_hWnd)) {
            if (const ControlWindow* pControl = m_state.ControlOf(hwnd)) {
                if (::IsWindowVisible(hwnd)) PaintControl(*pControl);
            } else if (const CDialog* pInner = ChildDialog(hwnd)) {
                // The inner painter reads focus and default button from the inner dialog's own
                // state, while the shared origin puts its controls where they lie in the outermost
                // dialog.
                DialogPainter(*pInner, m_canvas, m_origin).Paint();
            }
        }
    }

    // Open drop-downs, over everything else.
    void PaintDropDowns() {
        for (HWND hwnd : ChildWindows(m_dialog.m_hWnd)) {
            // ControlOf gives null for a window that is not a control of this dialog, and
            // dynamic_cast passes the null on, so inner dialogs reach the second branch.
            if (const auto* pCombo = dynamic_cast<const ComboBoxControl*>(m_state.ControlOf(hwnd))) {
                if (pCombo->IsDroppedDown() && ::IsWindowVisible(hwnd)) PaintDropDown(*pCombo);
            } else if (const CDialog* pInner = ChildDialog(hwnd)) {
                DialogPainter(*pInner, m_canvas, m_origin).PaintDropDowns();
            }
        }
    }

private:
    Cells CellsOf(const ControlWindow& control) const {
        RECT rect{};
        control.GetWindowRect(&rect);
        // Both edges are converted, not the width, so controls that share an edge in pixels share
        // it in cells. Pixels 10 to 55 give columns 24 / 9 = 2 and 114 / 9 = 12, ten cells.
        Cells cells{ColumnOf(rect.left - m_origin.left), RowOf(rect.top - m_origin.top),
                    ColumnOf(rect.right - m_origin.left), RowOf(rect.bottom - m_origin.top)};
        // Keeps at least one cell each way; the wrapping in PaintStatic needs a width above 0 to
        // move forward through its text.
        cells.c1 = std::max(cells.c1, cells.c0 + 1);
        cells.r1 = std::max(cells.r1, cells.r0 + 1);
        return cells;
    }
    bool HasFocus(const ControlWindow& control) const { return m_state.FocusedControl() == &control; }
    static std::string TextOf(const ControlWindow& control) {
        CString strText;
        control.GetWindowText(strText);
        return std::string(strText.View());
    }

    void PaintControl(const ControlWindow& control) {
        const Cells cells = CellsOf(control);
        // The static_casts below check nothing, so each kind must go with the control class it is
        // cast to.
        switch (control.Kind()) {
            case DialogItemKind::PushButton:
            case DialogItemKind::DefPushButton:
                PaintPushButton(control, cells);
                break;
            case DialogItemKind::AutoRadioButton:
                PaintRadio(static_cast<const ButtonControl&>(control), cells);
                break;
            case DialogItemKind::GroupBox:
                // There is no Fill here, since controls inside the box that were created before it
                // must stay visible. The text starts two cells in and is cut to the width less 4,
                // which keeps a corner and a dash at each end.
                m_canvas.Frame(cells, '+');
                m_canvas.Text(cells.r0, cells.c0 + 2, TextOf(control), cells.Width() - 4);
                break;
            case DialogItemKind::Static:
                PaintStatic(control, cells);
                break;
            case DialogItemKind::Icon:
                m_canvas.Fill(FirstRow(cells));
                m_canvas.RunOnText(cells.r0, cells.c0, "(i)", cells.Width());
                break;
            case DialogItemKind::Edit:
                PaintEdit(static_cast<const EditControl&>(control), cells);
                break;
            case DialogItemKind::ComboBox:
                PaintCombo(static_cast<const ComboBoxControl&>(control), cells);
                break;
            case DialogItemKind::ListView:
                PaintList(static_cast<const ListViewControl&>(control), cells);
                break;
        }
    }

    // A control of one line draws on its first row only, so the frames it lies on stay whole.
    static Cells FirstRow(const Cells& cells) { return {cells.c0, cells.r0, cells.c1, cells.r0 + 1}; }

    // Brackets at both ends of the control's first line, the text between them.
    void PaintField(const ControlWindow& control, const Cells& cells, std::string_view text, bool bCentred) {
        const bool bFocus = HasFocus(control);
        m_canvas.Fill(FirstRow(cells));
        const int nInner = cells.Width() - 2;
        int nStart = cells.c0 + 1;
        // For width 12 and the text ">OK<", nInner is 10, so the text moves in by (10 - 4) / 2 = 3
        // cells and has 7 left up to the closing bracket. A text longer than nInner starts at the
        // left and is cut at the right.
        if (bCentred) nStart += std::max(0, (nInner - static_cast<int>(text.size())) / 2);
        m_canvas.Text(cells.r0, nStart, text, cells.c0 + 1 + nInner - nStart);
        // In a field one cell wide, the closing bracket replaces the opening one.
        m_canvas.Put(cells.r0, cells.c0, bFocus ? '{' : '[');
        m_canvas.Put(cells.r0, cells.c1 - 1, bFocus ? '}' : ']');
    }

    void PaintPushButton(const ControlWindow& control, const Cells& cells) {
        std::string text = TextOf(control);
        // The marks become part of the text, so they are centred and cut along with it.
        if (m_state.DefaultCommand() == control.Id()) text = ">" + text + "<";
        PaintField(control, cells, text, true);
    }

    void PaintRadio(const ButtonControl& radio, const Cells& cells) {
        const bool bFocus = HasFocus(radio);
        m_canvas.Fill(FirstRow(cells));
        std::string text;
        text += bFocus ? '{' : '(';
        text += radio.IsChecked() ? '*' : ' ';
        text += bFocus ? '}' : ')';
        text += ' ';
        text += TextOf(radio);
        m_canvas.RunOnText(cells.r0, cells.c0, text, cells.Width());
    }

    void PaintStatic(const ControlWindow& control, const Cells& cells) {
        const std::string text = TextOf(control);
        if (cells.Height() == 1) {
            m_canvas.Fill(cells);
            m_canvas.RunOnText(cells.r0, cells.c0, text, cells.Width());
            return;
        }
        // Wrapped at blanks; a word longer than the width is cut.
        m_canvas.Fill(cells);
        std::string_view rest = text;
        for (int r = cells.r0; r < cells.r1 && !rest.empty(); ++r) {
            std::size_t nTake = std::min(rest.size(), static_cast<std::size_t>(cells.Width()));
            if (nTake < rest.size()) {
                // Looks one character past the width, so a word that ends exactly at the edge
                // stays whole: "Hello world" in 5 cells finds the blank at index 5 and draws
                // "Hello". A blank at index 0 is not used, as it would give an empty line.
                const std::size_t nBlank = rest.substr(0, nTake + 1).find_last_of(' ');
                if (nBlank != std::string_view::npos && nBlank > 0) nTake = nBlank;
            }
            m_canvas.Text(r, cells.c0, rest.substr(0, nTake), cells.Width());
            // The blanks at the break are dropped as well, so the next line starts with a word.
            rest.remove_prefix(nTake);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
    }

    void PaintEdit(const EditControl& edit, const Cells& cells) {
        const std::string text = edit.Text();
        // A frame needs three rows to hold one line of text; a lower control is drawn as a field.
        if (!edit.IsMultiLine() || cells.Height() < 3) {
            PaintField(edit, cells, text, false);
            return;
        }
        m_canvas.Fill(cells);
        m_canvas.Frame(cells, HasFocus(edit) ? '#' : '+');
        std::string_view rest = text;
        for (int r = cells.r0 + 1; r < cells.r1 - 1; ++r) {
            // When no line break is left, nBreak is npos: substr takes the whole rest, and the
            // loop ends once it is drawn. A carriage return before the break is removed so that it
            // takes up no cell.
            const std::size_t nBreak = rest.find('\n');
            std::string_view line = rest.substr(0, nBreak);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            m_canvas.Text(r, cells.c0 + 1, line, cells.Width() - 2);
            if (nBreak == std::string_view::npos) break;
            rest.remove_prefix(nBreak + 1);
        }
    }

    void PaintCombo(const ComboBoxControl& combo, const Cells& cells) {
        const Cells field{cells.c0, cells.r0, cells.c1, cells.r0 + 1};
        PaintField(combo, field, combo.Text(), false);
        // The arrow takes the cell before the closing bracket and a blank the one before that,
        // both over the end of a long text. The width checks keep them off the opening bracket.
        if (field.Width() >= 3) {
            m_canvas.Put(field.r0, field.c1 - 2, combo.IsDroppedDown() ? '^' : 'v');
            if (field.Width() >= 4) m_canvas.Put(field.r0, field.c1 - 3, ' ');
        }
    }

    void PaintDropDown(const ComboBoxControl& combo) {
        const Cells cells = CellsOf(combo);
        // Takes entries from the top, as many as fit in the control's height less the field and
        // the bottom line, and allows one even where there is no room. At row 4, six rows high,
        // with ten entries, nShown is 4: the entries fill rows 5 to 8 and the frame closes on row
        // 9.
        const int nShown =
            std::min(static_cast<int>(combo.Entries().size()), std::max(cells.Height() - 2, 1));
        const Cells list{cells.c0, cells.r0 + 1, cells.c1, cells.r0 + 2 + nShown};
        m_canvas.Fill(list);
        // The frame starts on the field's own row so that its sides meet the field; PaintCombo
        // then draws the field again over that top line.
        m_canvas.Frame({list.c0, list.r0 - 1, list.c1, list.r1}, '+');
        PaintCombo(combo, {cells.c0, cells.r0, cells.c1, cells.r0 + 1});
        for (int i = 0; i < nShown; ++i) {
            const int r = list.r0 + i;
            m_canvas.Put(r, list.c0, i == combo.Selection() ? '>' : '|');
            m_canvas.Text(r, list.c0 + 1, combo.Entries()[static_cast<std::size_t>(i)], list.Width() - 2);
        }
    }

    void PaintList(const ListViewControl& list, const Cells& cells) {
        m_canvas.Fill(cells);
        Cells inner = cells;
        const bool bBorder = (list.ItemStyle() & WS_BORDER) != 0;
        if (bBorder) {
            m_canvas.Frame(cells, HasFocus(list) ? '#' : '+');
            inner = {cells.c0 + 1, cells.r0 + 1, cells.c1 - 1, cells.r1 - 1};
        }
        if (inner.Width() <= 0 || inner.Height() <= 0) return;
        // Draws one line of the list, header or row; textOf gives a column's text by its index.
        auto line = [&](int r, auto textOf) {
            int nPixels = 0;
            for (std::size_t i = 0; i < list.Columns().size(); ++i) {
                const ListViewControl::Column& column = list.Columns()[i];
                // Edges come from the running sum of pixels, so rounding does not add up across
                // columns: three columns of 34 pixels end at cells 8, 15 and 23.
                const int nStart = inner.c0 + ColumnOf(nPixels);
                nPixels += column.nWidth;
                const int nEnd = std::min(inner.c0 + ColumnOf(nPixels), inner.c1);
                // The last cell of a column is kept for its bar. Room 0 leaves just the bar; a
                // negative room, from a column without cells or past the right edge, draws
                // nothing.
                const int nRoom = nEnd - nStart - 1;
                if (nRoom < 0) continue;
                const std::string text = textOf(i);
                const int nLength = std::min(static_cast<int>(text.size()), nRoom);
                int nAt = nStart;
                // With room 10 and the text "255", right alignment adds 7 cells and centring adds
                // 3.
                if (column.nFormat == LVCFMT_RIGHT) nAt += nRoom - nLength;
                if (column.nFormat == LVCFMT_CENTER) nAt += (nRoom - nLength) / 2;
                m_canvas.Text(r, nAt, text, nLength);
                m_canvas.Put(r, nEnd - 1, '|');
            }
        };
        line(inner.r0, [&](std::size_t i) { return list.Columns()[i].strHeader; });
        for (int nRow = 0; nRow < static_cast<int>(list.Rows().size()) && inner.r0 + 1 + nRow < inner.r1;
             ++nRow) {
            const int r = inner.r0 + 1 + nRow;
            line(r, [&](std::size_t i) { return list.Text(nRow, static_cast<int>(i)); });
            // The mark replaces a piece of the left frame line, so a list without a border has no
            // cell for it and shows no selection.
            if (bBorder && list.Rows()[static_cast<std::size_t>(nRow)].bSelected)
                m_canvas.Put(r, cells.c0, '>');
        }
    }

    const CDialog& m_dialog;
    const DialogState& m_state;
    Canvas& m_canvas;
    RECT m_origin;
};

std::string TitleLine(const CDialog& dialog, int nWidth) {
    std::string interior(static_cast<std::size_t>(std::max(nWidth, 0)), '-');
    const DWORD dwStyle = dialog.GetStyle();
    // WS_CAPTION is made of two style bits, one of them WS_BORDER, so testing for a nonzero result
    // would also accept a window with just a border.
    if ((dwStyle & WS_CAPTION) == WS_CAPTION) {
        CString strCaption;
        dialog.GetWindowText(strCaption);
        const std::string title = " " + std::string(strCaption.View()) + " ";
        // The first dash stays, and a long caption is cut at the end. Width 12 and the caption
        // "Setup" give "- Setup -[x]"; the close box is written last, over the end of a caption
        // that reaches it.
        for (std::size_t i = 0; i < title.size() && i + 1 < interior.size(); ++i) interior[i + 1] = title[i];
        if ((dwStyle & WS_SYSMENU) && interior.size() >= 3) interior.replace(interior.size() - 3, 3, "[x]");
    }
    return "+" + interior + "+";
}

}  // namespace

std::string RenderDialogText(const CDialog& dialog) {
    // A dialog without a window gives an empty string, not an empty frame.
    if (dialog.m_hWnd == nullptr) return {};
    RECT client{};
    dialog.GetClientRect(&client);
    Canvas canvas(ColumnOf(client.right), RowOf(client.bottom));
    RECT origin{};
    dialog.GetWindowRect(&origin);
    DialogPainter painter(dialog, canvas, origin);
    painter.Paint();
    painter.PaintDropDowns();

    std::string out = TitleLine(dialog, canvas.Width()) + "\n";
    for (const std::string& row : canvas.Rows()) out += "|" + row + "|\n";
    out += "+" + std::string(static_cast<std::size_t>(canvas.Width()), '-') + "+\n";
    return out;
}

}  // namespace zplat
