// CZARN_TerminalBox: a message box as the terminal shows it, drawn over the screen, and how the
// user answers it with keys: a button's letter, Enter for the marked button (the box's default
// at first; Left, Right and Tab move the mark), Esc for the answer of closing the box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalKey.h"
#include "platform/dialogs/Presenter.h"

class CZARN_TerminalBox {
public:
    explicit CZARN_TerminalBox(const zplat::MessageBoxRequest& request);

    // Centred on the canvas, as wide as its text needs (up to the canvas's width less a margin).
    void Draw(CZARN_TerminalCanvas& canvas) const;
    // The button the key presses; nothing for a key that only moves the mark or means nothing.
    std::optional<int> OnKey(const ZARN_TerminalKey& key);

    const std::vector<int>& Buttons() const { return m_buttons; }
    int Marked() const { return m_buttons[m_nMarked]; }

    // "Retry", "Cancel", ...; the letter that presses it ('r', 'c', ...).
    static const char* ButtonName(int nButton);
    static char ButtonLetter(int nButton);

private:
    std::string m_strCaption;
    std::vector<std::string> m_lines;  // the text's lines, blanks at their ends taken off
    std::vector<int> m_buttons;
    std::size_t m_nMarked = 0;
    int m_nCloseAnswer;
};
