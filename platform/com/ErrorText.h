// What a result code means, for people: its symbolic name and a short sentence, from one table
// of every code the platform and the modules on it return. Tools print them, hosts show them,
// and the error texts of late-bound calls name their results with them.
#pragma once

#include <span>
#include <string>

#include "platform/com/ComBase.h"

namespace zplat {

// One entry of the table.
struct HResultText {
    HRESULT hr;
    const char* pszName;      // "DISP_E_TYPEMISMATCH"
    const char* pszSentence;  // "an argument's type does not fit its parameter": lower case, no final stop
};

// The whole table, each code once, for a host that lists them.
std::span<const HResultText> HResultTexts();

// The table's entry for hr; null when the table does not know the code.
const HResultText* FindHResultText(HRESULT hr);

// The code's name ("DISP_E_TYPEMISMATCH"), or null when the table does not know it.
const char* HResultName(HRESULT hr);

// The code's sentence ("an argument's type does not fit its parameter"), or null when the table
// does not know it. It reads after a colon: lower case, without a final stop.
const char* HResultSentence(HRESULT hr);

// "0x80020005 (DISP_E_TYPEMISMATCH: an argument's type does not fit its parameter)"; a code the
// table does not know gives "0x80012345 (a failure without a known meaning)", or "(success)"
// for a success code. Throws std::bad_alloc when memory runs out.
std::string DescribeHResult(HRESULT hr);

}  // namespace zplat

// HResultName and HResultSentence for hosts written in C (zarn/zarn_com.h declares them too).
extern "C" {
const char* ZarnHResultName(HRESULT hr);
const char* ZarnHResultSentence(HRESULT hr);
}  // extern "C"
