/*
 * Splits a message box request into text lines and buttons, keeps which button is marked, and
 * turns keys into the answer. OnKey changes only the mark; a key that answers returns the button's
 * number and leaves closing the box to the caller. Draw works out the layout anew from the
 * canvas's size each time, so the box keeps no position. Names and letters come from one table,
 * which both the labels and the key handling use.
 */
#include "host/terminal/CZARN_TerminalBox.h"

#include <algorithm>

#include "platform/dialogs/MessageBoxStyles.h"

namespace {

struct ButtonText {
    int nButton;
    const char* pszName;
    char chLetter;
};
// The letters are lower case because OnKey lowers a typed letter before comparing. Buttons that
// appear in the same box need different letters, or the first in the box's order wins.
constexpr ButtonText kButtons[] = {
    {IDOK, "OK", 'o'},         {IDCANCEL, "Cancel", 'c'}, {IDABORT, "Abort", 'a'}, {IDRETRY, "Retry", 'r'},
    {IDIGNORE, "Ignore", 'i'}, {IDYES, "Yes", 'y'},       {IDNO, "No", 'n'},
};

// The carriage return goes too, since splitting "\r\n" text at "\n" leaves one at the end of each
// line.
std::string Trimmed(std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    const std::size_t nStart = line.find_first_not_of(' ');
    return nStart == std::string::npos ? std::string() : line.substr(nStart);
}

// The text wrapped at blanks to lines of at most nWidth.
std::vector<std::string> Wrapped(const std::vector<std::string>& lines, std::size_t nWidth) {
    std::vector<std::string> out;
    for (std::string line : lines) {
        // A blank at position nWidth itself still counts, as the part before it just fits: at
        // width 7, "one two three" becomes "one two" and "three". nWidth must be above 0 or the
        // loop would not end.
        while (line.size() > nWidth) {
            std::size_t nCut = line.rfind(' ', nWidth);
            // With no blank to break at, the word itself is split at the full width, so no line
            // comes out too long.
            if (nCut == std::string::npos || nCut == 0) nCut = nWidth;
            out.push_back(Trimmed(line.substr(0, nCut)));
            line = Trimmed(line.substr(nCut));
        }
        out.push_back(line);
    }
    return out;
}

// Both forms are equally long, so moving the mark does not shift the row: "[>OK (o)<]" against "[
// OK (o) ]". The button that closing the box answers with reads like "[ Cancel (c/Esc) ]".
std::string ButtonLabel(int nButton, bool bMarked, bool bEscape) {
    std::string label = CZARN_TerminalBox::ButtonName(nButton);
    label += " (";
    label += CZARN_TerminalBox::ButtonLetter(nButton);
    if (bEscape) label += "/Esc";
    label += ")";
    return bMarked ? "[>" + label + "<]" : "[ " + label + " ]";
}

}  // namespace

CZARN_TerminalBox::CZARN_TerminalBox(const zplat::MessageBoxRequest& request)
    : m_strCaption(request.strCaption), m_buttons(request.Buttons()), m_nCloseAnswer(request.CloseAnswer()) {
    std::string text = request.strText;
    std::size_t nStart = 0;
    // Empty lines are kept: "a\n" gives "a" and an empty line, and an empty text gives one empty
    // line.
    for (std::size_t nEnd = text.find('\n'); nStart <= text.size(); nEnd = text.find('\n', nStart)) {
        m_lines.push_back(
            Trimmed(text.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart)));
        if (nEnd == std::string::npos) break;
        nStart = nEnd + 1;
    }
    // A default that is not among the buttons marks the first one.
    const auto it = std::find(m_buttons.begin(), m_buttons.end(), request.DefaultButton());
    m_nMarked = it != m_buttons.end() ? static_cast<std::size_t>(it - m_buttons.begin()) : 0;
}

const char* CZARN_TerminalBox::ButtonName(int nButton) {
    for (const ButtonText& button : kButtons)
        if (button.nButton == nButton) return button.pszName;
    return "?";
}

char CZARN_TerminalBox::ButtonLetter(int nButton) {
    for (const ButtonText& button : kButtons)
        if (button.nButton == nButton) return button.chLetter;
    return '?';
}

std::optional<int> CZARN_TerminalBox::OnKey(const ZARN_TerminalKey& key) {
    switch (key.eKey) {
        case EZARN_TerminalKey::Enter:
            return Marked();
        case EZARN_TerminalKey::Escape:
            return m_nCloseAnswer;
        case EZARN_TerminalKey::Left:
        case EZARN_TerminalKey::BackTab:
            // The size is added before taking 1 off because the index is unsigned: with three
            // buttons, 0 goes to (0 + 3 - 1) % 3 = 2. The box must have at least one button for
            // this and for Marked().
            m_nMarked = (m_nMarked + m_buttons.size() - 1) % m_buttons.size();
            return std::nullopt;
        case EZARN_TerminalKey::Right:
        case EZARN_TerminalKey::Tab:
            m_nMarked = (m_nMarked + 1) % m_buttons.size();
            return std::nullopt;
        case EZARN_TerminalKey::Char: {
            const char ch = key.ch >= 'A' && key.ch <= 'Z' ? static_cast<char>(key.ch - 'A' + 'a') : key.ch;
            for (int nButton : m_buttons)
                if (ButtonLetter(nButton) == ch) return nButton;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

void CZARN_TerminalBox::Draw(CZARN_TerminalCanvas& canvas) const {
    // This row is built only to measure it. Its gap of three blanks must match the step of 3 in
    // the drawing loop below, or the buttons are no longer centred.
    std::string buttons;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (i > 0) buttons += "   ";
        buttons += ButtonLabel(m_buttons[i], i == m_nMarked, m_buttons[i] == m_nCloseAnswer);
    }
    const std::string hint = "Enter presses the marked button";
    std::size_t nText = std::max(buttons.size(), hint.size());
    for (const std::string& line : m_lines) nText = std::max(nText, line.size());
    // Eight columns are kept free for the border, the padding and a margin. On 80 columns a line
    // of 100 wraps at 72, the box is 76 wide and starts at column 2.
    nText = std::min<std::size_t>(nText, static_cast<std::size_t>(std::max(canvas.Columns() - 8, 10)));
    const std::vector<std::string> lines = Wrapped(m_lines, nText);

    const int nWidth = static_cast<int>(nText) + 4;
    // With two lines of text, counted from nTop: frame on 0, text on 1 and 2, a blank on 3,
    // buttons on 4, hint on 5, a blank on 6, frame on 7.
    const int nHeight = static_cast<int>(lines.size()) + 6;  // frame, a blank, buttons, hint
    const int nTop = std::max((canvas.Rows() - nHeight) / 2, 0);
    const int nLeft = std::max((canvas.Columns() - nWidth) / 2, 0);
    // Blanks the area first, so the screen behind does not show between the texts.
    canvas.Fill(nTop, nLeft, nHeight, nWidth, EZARN_TerminalStyle::Box);
    canvas.Frame(nTop, nLeft, nHeight, nWidth, m_strCaption.empty() ? "zarn-demo" : m_strCaption,
                 EZARN_TerminalStyle::Box);
    for (std::size_t i = 0; i < lines.size(); ++i)
        canvas.Text(nTop + 1 + static_cast<int>(i), nLeft + 2, lines[i], EZARN_TerminalStyle::Box,
                    nWidth - 4);
    const int nButtonsRow = nTop + static_cast<int>(lines.size()) + 2;
    // Computed in int because the button row can be wider than the capped text, which makes the
    // difference negative.
    int c = nLeft + 2 + (static_cast<int>(nText) - static_cast<int>(buttons.size())) / 2;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (i > 0) c += 3;
        const std::string label = ButtonLabel(m_buttons[i], i == m_nMarked, m_buttons[i] == m_nCloseAnswer);
        canvas.Text(nButtonsRow, c, label,
                    i == m_nMarked ? EZARN_TerminalStyle::Selected : EZARN_TerminalStyle::Box,
                    nLeft + nWidth - 2 - c);
        c += static_cast<int>(label.size());
    }
    canvas.Text(nButtonsRow + 1, nLeft + 2 + (static_cast<int>(nText) - static_cast<int>(hint.size())) / 2,
                hint, EZARN_TerminalStyle::Box, nWidth - 4);
}
