// The text renderer: an open dialog drawn as plain text, for a terminal and for test snapshots.
// The same dialog in the same state always gives the same text.
//
// The grid: a character cell is 3 dialog units across and 8 down (4.5 by 13 pixels, one line of
// the dialog font). A place of x, y pixels in the client area falls in column (2x + 4) / 9 and
// row (y + 5) / 13, rounded down; a control covers the cells from its top left edge up to, not
// including, its bottom right one, and at least one. The client area is framed: the top line
// holds the caption (and "[x]" for a close box), the others "|" at both sides.
//
// Controls, in creation order, each over what was drawn before (an open drop-down last, over
// everything); a control of one line (button, radio button, edit, combo box, text) covers only the
// row it draws on. The focused control's brackets are braces:
//   push button      [  Cancel  ]    the one Enter presses  [  >OK<  ]    focused  {  >OK<  }
//   radio button     (*) DEC / ( ) HEX                                    focused  {*} DEC
//   edit             [255  ]         multi-line: a frame of + - |, its lines inside, corners # when focused
//   combo box        [VUMeters   v]  open: [VUMeters   ^], the entries below it, ">" at the chosen one
//   list view        a frame, the column headers on its first line, then one line per row, each
//                    column as wide as its pixels give and ended by "|"; ">" on the frame marks a
//                    selected row, corners # the focus
//   group box        a frame of + - | with its text in the top line
//   text             the text, run on past its right edge over empty cells when it is one line
//                    high, wrapped at blanks when it is higher
//   icon             (i)
// Hidden controls are not drawn. A dialog shown inside the dialog (a property frame's page) is
// drawn with its controls where it lies, in its place in the creation order.
#pragma once

#include <string>

class CDialog;

namespace zplat {

std::string RenderDialogText(const CDialog& dialog);

}  // namespace zplat
