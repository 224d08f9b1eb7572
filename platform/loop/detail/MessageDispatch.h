// Calling a window procedure: every delivery goes through here, so that Default() knows which
// message the thread is handling, however deeply dispatches nest.
#pragma once

#include <optional>

#include "platform/loop/detail/LoopState.h"

namespace zplat::detail {

// Calls wnd's window procedure on the calling thread; the mutex must not be held.
LRESULT DispatchToWindow(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
// The message the calling thread is handling now, innermost first; none outside any handler.
std::optional<CurrentMessage> MessageBeingHandled();

}  // namespace zplat::detail
