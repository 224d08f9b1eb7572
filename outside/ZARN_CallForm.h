// ZARN_CallForm: what a late-bound method of a host tool takes, so a call that does not fit is
// refused before any handler sees it. The forms of the host's tools are listed below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "outside/ZARN_Arg.h"

// One argument of a form. An Int must lie in nMin..nMax; a pointer kind also accepts nullptr.
struct ZARN_ArgForm {
    ZARN_ArgKind eKind = ZARN_ArgKind::Int;
    std::int64_t nMin = INT32_MIN;
    std::int64_t nMax = INT32_MAX;
};

struct ZARN_CallForm {
    static constexpr int kMaxArgs = 6;

    bool bNeedsResult = false;  // the result holder must not be null
    int nArgCount = 0;
    ZARN_ArgForm aArgs[kMaxArgs] = {};

    // True when the call fits: as many arguments, each of its kind and range, and a result
    // holder when the form needs one.
    bool Fits(const void* pResult, const ZARN_ArgList& args) const;
};

// The host's late-bound calls, by the object they go to:
//
// | object               | method              | further arguments            | result holder points to     |
// |----------------------|---------------------|------------------------------|-----------------------------|
// | common tools         | "GetTool"           | tool name (text):            | a pointer: CZARN_OleWndEx*, |
// |                      |                     | "CommunicationLayer",        | for "MAINFRAMEWND" the      |
// |                      |                     | "DISPLAYMANAGER",            | host's main frame CWnd*;    |
// |                      |                     | "MAINFRAMEWND"               | null: no such tool          |
// |----------------------|---------------------|------------------------------|-----------------------------|
// | common tools         | "GetInformation"    | key (text): "NoMsgBox",      | a CString, empty before;    |
// |                      |                     | "DEBUG", "MESSAGEBOX",       | empty after: not set        |
// |                      |                     | "ProjectDir", "APPPATH"      |                             |
// |----------------------|---------------------|------------------------------|-----------------------------|
// | "CommunicationLayer" | "GetData"           | location 0-255, address      | a CBstr*: a new CBstr       |
// |                      |                     | 0-65535, size 0-65535        | with the bytes read (the    |
// |                      |                     | (ints), error (int*): 0 ok,  | caller deletes it), or      |
// |                      |                     | 54 processor not responding  | null                        |
// |----------------------|---------------------|------------------------------|-----------------------------|
// | "DISPLAYMANAGER"     | "AppendDescription" | description text             | scratch: a                  |
// |                      |                     |                              | ZARN_ScratchResult          |
// |----------------------|---------------------|------------------------------|-----------------------------|
// | "CommunicationLayer" | "SetData"           | location 0-255, address      | scratch: a                  |
// |                      |                     |                              | ZARN_ScratchResult          |
// |                      |                     | 0-65535, count 0-65535       |                             |
// |                      |                     | (ints), bytes (const BYTE*): |                             |
// |                      |                     | the low 8 bits of each value |                             |
//
// A tool may store a result of its own in a scratch holder, which the caller drops unread; the
// system always passes one. The two forms still take a null holder from other callers.
//
// A call returns nonzero when it went through, 0 when the tool has no such method or the call
// does not fit its form (the result holder is then left untouched).
inline constexpr ZARN_CallForm ZARN_FORM_GETTOOL{true, 1, {{ZARN_ArgKind::Text}}};
inline constexpr ZARN_CallForm ZARN_FORM_GETINFORMATION{true, 1, {{ZARN_ArgKind::Text}}};
inline constexpr ZARN_CallForm ZARN_FORM_GETDATA{true,
                                                 4,
                                                 {{ZARN_ArgKind::Int, 0, 255},
                                                  {ZARN_ArgKind::Int, 0, 65535},
                                                  {ZARN_ArgKind::Int, 0, 65535},
                                                  {ZARN_ArgKind::IntPtr}}};
inline constexpr ZARN_CallForm ZARN_FORM_APPENDDESCRIPTION{false, 1, {{ZARN_ArgKind::Text}}};
inline constexpr ZARN_CallForm ZARN_FORM_SETDATA{false,
                                                 4,
                                                 {{ZARN_ArgKind::Int, 0, 255},
                                                  {ZARN_ArgKind::Int, 0, 65535},
                                                  {ZARN_ArgKind::Int, 0, 65535},
                                                  {ZARN_ArgKind::Bytes}}};

// The holder a caller passes where a form's result is scratch: room a tool may overwrite with a
// plain value (an integer, a pointer, a double, a VARIANT: up to 32 bytes, aligned for any of
// them), which the caller then drops unread.
struct ZARN_ScratchResult {
    alignas(std::max_align_t) unsigned char abBytes[32] = {};
};

// The error code of "GetData" when the processor does not answer.
inline constexpr int ZARN_ERROR_PROCESSOR_NOT_RESPONDING = 54;
