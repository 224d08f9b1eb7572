/*
 * Turns an HRESULT into what a command line tool can give back: a line of text for people and a
 * small number for the shell. The text keeps the full value, because the exit status keeps only
 * part of it.
 */
#include "tools/regsvr/ResultText.h"

#include <cstdio>
#include <iterator>

namespace zarn_regsvr {

namespace {

struct Meaning {
    HRESULT hr;
    const char* pszName;
    const char* pszText;
};

// The results a registration or the loading of a module gives.
constexpr Meaning kMeanings[] = {
    {S_OK, "S_OK", "success"},
    {S_FALSE, "S_FALSE", "success, with nothing to do"},
    {SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB", "the module could not register or unregister its type library"},
    {SELFREG_E_CLASS, "SELFREG_E_CLASS", "the module could not register or unregister its classes"},
    {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), "ERROR_MOD_NOT_FOUND", "the module file was not found"},
    {HRESULT_FROM_WIN32(193), "ERROR_BAD_EXE_FORMAT", "the file is not a module that can be loaded"},
    {HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND), "ERROR_PROC_NOT_FOUND",
     "the module has no such entry point: it does not register itself"},
    {REGDB_E_WRITEREGDB, "REGDB_E_WRITEREGDB", "the registry could not be written"},
    {REGDB_E_READREGDB, "REGDB_E_READREGDB", "the registry could not be read"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "out of memory"},
    {E_INVALIDARG, "E_INVALIDARG", "an invalid argument"},
    {E_UNEXPECTED, "E_UNEXPECTED", "an unexpected failure"},
    {E_FAIL, "E_FAIL", "an unspecified failure"},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "access denied"},
};

}  // namespace

// The hex value always leads; a name and meaning follow only on an exact match in the table. Other
// values are still told apart as success or failure by their sign bit.
std::string DescribeResult(HRESULT hr) {
    char szHex[16];
    std::snprintf(szHex, sizeof(szHex), "0x%08X", static_cast<unsigned>(hr));
    for (const Meaning& meaning : kMeanings) {
        if (meaning.hr == hr)
            return std::string(szHex) + " (" + meaning.pszName + ": " + meaning.pszText + ")";
    }
    return std::string(szHex) + (SUCCEEDED(hr) ? " (success)" : " (a failure without a known meaning)");
}

// Success codes all give 0, S_FALSE included. A failure gives its low byte: 0x8007007E ends as
// 126. When that byte is 0, as in 0x80040200, 255 is used so that a failure cannot look like
// success.
int ExitStatus(HRESULT hr) {
    if (SUCCEEDED(hr)) return 0;
    const int nLowByte = static_cast<int>(static_cast<DWORD>(hr) & 0xFF);
    return nLowByte != 0 ? nLowByte : 255;
}

}  // namespace zarn_regsvr
