// How the window's tables draw a cell: a heading on a raised box, a value on its background with
// a light rule at its foot; the text 4 pixels in from both sides, clipped to the cell.
#pragma once

#include <FL/Enumerations.H>

void ZARN_GuiDrawHeadingCell(const char* pszText, int x, int y, int w, int h, Fl_Color background,
                             Fl_Align eAlign);
void ZARN_GuiDrawValueCell(const char* pszText, int x, int y, int w, int h, Fl_Color background,
                           Fl_Color foreground, Fl_Align eAlign);
