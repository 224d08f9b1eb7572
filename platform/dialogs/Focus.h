// The keyboard focus of the calling thread.
#pragma once

#include "platform/core/WinTypes.h"

// The control a dialog of this thread gave the focus to last, while it is a window; null when no
// control has it. Inside a control's EN_KILLFOCUS handler it is already the control taking it.
HWND GetFocus();
