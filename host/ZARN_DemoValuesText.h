// A value-holding control's values as a front end writes them: numbers, or a text when they read
// as one (a preset's name).
#pragma once

#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

// "180", "134 124 128 140", "\"Live mix\"", "-" for none yet.
std::string ZARN_DemoValuesText(const std::vector<LONG>& values);
// The characters of the values when they read as a text: every value a printable byte (0x20 to
// 0x7E) or a trailing zero, and at least two printable; "" otherwise.
std::string ZARN_DemoValuesAsText(const std::vector<LONG>& values);
