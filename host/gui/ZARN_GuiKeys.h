// The window front end's keys: an FLTK key event as the demo's commands know keys, and a command
// key as an FLTK shortcut for the menus, so that the menus show the keys of the one table
// (host/ZARN_DemoCommandKeys.h).
#pragma once

#include <optional>

#include "host/ZARN_DemoCommandKeys.h"

// The command key of an event: an arrow (FL_Up, ...) or the printable character it typed; none
// with Ctrl, Alt or Meta held (those are the menus' own), nor for any other key.
std::optional<ZARN_DemoCommandKey> ZARN_GuiCommandKeyOf(int nFlKey, const char* pszText, int nState);
// The FLTK shortcut of a command key: FL_Up, ..., or the character.
int ZARN_GuiShortcutOf(const ZARN_DemoCommandKey& key);
