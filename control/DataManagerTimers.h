// The window timers of the control and their periods, in milliseconds.
#pragma once

#include "platform/core/WinTypes.h"

inline constexpr UINT_PTR kStartTimerId = 8888;  // its expiry starts polling
inline constexpr UINT_PTR kPollTimerId = 5555;   // one polling pass per expiry

inline constexpr UINT kStartAfterLoadMs = 500;    // after a description load
inline constexpr UINT kStartAfterNoBlockMs = 50;  // after a read that delivered no block
inline constexpr UINT kPollPeriodMs = 50;
inline constexpr UINT kSilentRetryPeriodMs = 1000;  // after error 54 when the host wants no boxes
