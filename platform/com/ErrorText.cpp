/*
 * Turns a result code into its name, its sentence or a full line of text by looking it up in one
 * constant table. FindHResultText does the search for the other lookups, which differ in what they
 * give for an unknown code: null for a name or sentence, a general phrase for the full line. The
 * table is never written, so lookups need no lock and the pointers into it outlive the call. Two
 * plain functions at the end pass the name and sentence lookups on to C callers.
 */
#include "platform/com/ErrorText.h"

#include <cstdio>

#include "platform/com/Stream.h"

namespace zplat {

namespace {

// A plain Win32 error number, which the table wraps with HRESULT_FROM_WIN32: 193 is 0xC1, so the
// row holds 0x800700C1. The bare number does not reach that row; DescribeHResult(193) gives
// "0x000000C1 (success)", because its failure bit is clear.
constexpr DWORD kErrorBadExeFormat = 193;

// Every code the platform, its tools and the modules on it return, grouped by facility.
constexpr HResultText kTexts[] = {
    {S_OK, "S_OK", "success"},
    {S_FALSE, "S_FALSE", "success, with nothing to do"},
    {OLE_S_USEREG, "OLE_S_USEREG", "success: the answer is the one the registry holds"},

    {E_NOTIMPL, "E_NOTIMPL", "the method is not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "the object does not offer that interface"},
    {E_POINTER, "E_POINTER", "a pointer the call needs is null"},
    {E_ABORT, "E_ABORT", "the operation was abandoned"},
    {E_FAIL, "E_FAIL", "an unspecified failure"},
    {E_UNEXPECTED, "E_UNEXPECTED", "an unexpected failure"},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "access denied"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "out of memory"},
    {E_INVALIDARG, "E_INVALIDARG", "an invalid argument"},

    {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "ERROR_FILE_NOT_FOUND", "the file was not found"},
    {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "ERROR_PATH_NOT_FOUND", "the path was not found"},
    {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), "ERROR_MOD_NOT_FOUND", "the module file was not found"},
    {HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND), "ERROR_PROC_NOT_FOUND", "the module has no such entry point"},
    {HRESULT_FROM_WIN32(kErrorBadExeFormat), "ERROR_BAD_EXE_FORMAT",
     "the file is not a module that can be loaded"},
    {HRESULT_FROM_WIN32(ERROR_DLL_INIT_FAILED), "ERROR_DLL_INIT_FAILED", "the module's start failed"},

    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "the class cannot be aggregated"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "the module does not make that class"},
    {REGDB_E_READREGDB, "REGDB_E_READREGDB", "the registry could not be read"},
    {REGDB_E_WRITEREGDB, "REGDB_E_WRITEREGDB", "the registry could not be written"},
    {REGDB_E_KEYMISSING, "REGDB_E_KEYMISSING", "the registry has no such key"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "the class is not registered"},
    {CO_E_CLASSSTRING, "CO_E_CLASSSTRING", "the ProgID is not registered, or the class text is no CLSID"},
    {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND", "the module registered for the class was not found"},
    {CO_E_ERRORINDLL, "CO_E_ERRORINDLL", "the module registered for the class is no in-process server"},
    {CO_E_OBJNOTREG, "CO_E_OBJNOTREG", "no class object is registered under that number"},
    {CO_E_OBJISREG, "CO_E_OBJISREG", "a class object is registered for that class already"},
    {SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB", "the module could not register or unregister its type library"},
    {SELFREG_E_CLASS, "SELFREG_E_CLASS", "the module could not register or unregister its classes"},
    {OLE_E_ADVISENOTSUPPORTED, "OLE_E_ADVISENOTSUPPORTED", "the object takes no advise sinks"},
    {OLE_E_NOTRUNNING, "OLE_E_NOTRUNNING", "the object is not running"},
    {DV_E_DVASPECT, "DV_E_DVASPECT", "the object cannot be drawn in that aspect"},
    {OLEOBJ_E_NOVERBS, "OLEOBJ_E_NOVERBS", "the object has no verbs"},
    {OLEOBJ_E_INVALIDVERB, "OLEOBJ_E_INVALIDVERB", "the object has no such verb"},

    {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE", "the interface identifier passed must be IID_NULL"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "no member of that DISPID can be called that way"},
    {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND", "a named argument names no parameter that is still free"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "an argument's type does not fit its parameter"},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME", "a name is no member's or no parameter's"},
    {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS", "the member takes no named arguments"},
    {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE", "a value's type is none a VARIANT may hold"},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION", "the member failed: the exception information says why"},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW", "an argument's value is outside its parameter's range"},
    {DISP_E_BADINDEX, "DISP_E_BADINDEX", "the index is out of range"},
    {DISP_E_UNKNOWNLCID, "DISP_E_UNKNOWNLCID", "the locale is not known"},
    {DISP_E_ARRAYISLOCKED, "DISP_E_ARRAYISLOCKED", "the array is locked"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "the number of arguments differs from the member's"},
    {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL", "a parameter that must be given was left out"},
    {RPC_E_WRONG_THREAD, "RPC_E_WRONG_THREAD", "the call came from a thread other than the object's own"},

    {TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND", "the type library has no such element"},
    {TYPE_E_LIBNOTREGISTERED, "TYPE_E_LIBNOTREGISTERED", "the type library is not registered"},
    {TYPE_E_CANTLOADLIBRARY, "TYPE_E_CANTLOADLIBRARY", "the type library could not be loaded"},
    {TYPE_E_REGISTRYACCESS, "TYPE_E_REGISTRYACCESS", "the registry could not be read for the type library"},

    {STG_E_INVALIDFUNCTION, "STG_E_INVALIDFUNCTION", "the stream does not do that"},
    {STG_E_ACCESSDENIED, "STG_E_ACCESSDENIED", "the stream refuses the access"},
    {STG_E_INSUFFICIENTMEMORY, "STG_E_INSUFFICIENTMEMORY", "out of memory for the stream"},
    {STG_E_INVALIDPOINTER, "STG_E_INVALIDPOINTER", "a pointer given to the stream is null"},
    {STG_E_WRITEFAULT, "STG_E_WRITEFAULT", "the stream could not be written"},
    {STG_E_READFAULT, "STG_E_READFAULT", "the stream could not be read"},
    {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL", "the stream cannot grow any further"},
    {STG_E_INVALIDFLAG, "STG_E_INVALIDFLAG", "a flag given to the stream is not valid"},
};

}  // namespace

// The span takes its length from the array, so a new row is listed without a count to update. It
// refers to the table itself and copies nothing.
std::span<const HResultText> HResultTexts() {
    return kTexts;
}

const HResultText* FindHResultText(HRESULT hr) {
    // A linear scan in table order, so the first row would win if a code were entered twice. The
    // loop variable must stay a reference: the address returned is that of the table's row, and a
    // copy would be gone on return.
    for (const HResultText& text : kTexts) {
        if (text.hr == hr) return &text;
    }
    return nullptr;
}

// Returns a string literal from the table, which the caller must not free. Null is a normal
// answer, so test for it before building a std::string from the result.
const char* HResultName(HRESULT hr) {
    const HResultText* pText = FindHResultText(hr);
    return pText != nullptr ? pText->pszName : nullptr;
}

const char* HResultSentence(HRESULT hr) {
    const HResultText* pText = FindHResultText(hr);
    return pText != nullptr ? pText->pszSentence : nullptr;
}

std::string DescribeHResult(HRESULT hr) {
    // Room for "0x", eight digits and the terminator, 11 characters in all.
    char szHex[16];
    // HRESULT is signed, while %X expects an unsigned value; the cast keeps the bits, so a
    // negative failure code prints as its usual eight digits, such as 0x80020005.
    std::snprintf(szHex, sizeof(szHex), "0x%08X", static_cast<unsigned>(hr));
    if (const HResultText* pText = FindHResultText(hr))
        return std::string(szHex) + " (" + pText->pszName + ": " + pText->pszSentence + ")";
    // Without a row only the sign is left to go by: 0x00000002 is not negative, so it gives
    // "0x00000002 (success)".
    return std::string(szHex) + (SUCCEEDED(hr) ? " (success)" : " (a failure without a known meaning)");
}

}  // namespace zplat

// Gets its C linkage from the declaration in the header, which must therefore be seen before this
// definition. An unknown code gives null here too.
const char* ZarnHResultName(HRESULT hr) {
    return zplat::HResultName(hr);
}

// Follows the same linkage and null rules as ZarnHResultName; the text belongs to the table and is
// not the caller's to free.
const char* ZarnHResultSentence(HRESULT hr) {
    return zplat::HResultSentence(hr);
}
