/*
 * Turns a refused IDispatch call, recorded as a DispatchFailure, into one English sentence for the
 * caller. DescribeDispatchFailure chooses the subject and joins it to a fragment from
 * DescribeWhat, which goes by the fault and hands named arguments and conversions to functions of
 * their own. The wording is worked out again from the call's DISPPARAMS and map entry, which the
 * record only points to, so both must still be alive and unchanged. The checks here therefore have
 * to agree with those that refused the call in DispatchInvoke.cpp.
 */
#include "platform/com/detail/DispatchFailure.h"

#include <cstdio>
#include <iterator>

#include "platform/com/ErrorText.h"
#include "platform/com/detail/VariantValue.h"

namespace zplat {

namespace {

// nDigits is a minimum width, padded with zeros: Hex(5, 4) gives "0x0005". The buffer holds the
// longest result, "0x" with eight digits and the terminator.
std::string Hex(unsigned nValue, int nDigits) {
    char szHex[16];
    std::snprintf(szHex, sizeof(szHex), "0x%0*X", nDigits, nValue);
    return szHex;
}

std::string Arg(UINT nArg) {
    return "rgvarg[" + std::to_string(nArg) + "]";
}

// Zero takes the plural too: "0 arguments".
std::string Plural(UINT n, const char* pszOne, const char* pszMany) {
    return std::to_string(n) + " " + (n == 1 ? pszOne : pszMany);
}

// "a_sPos (parameter 2, rgvarg[0])", or "parameter 2 (rgvarg[0])" when the name is not known.
std::string Parameter(UINT nParam, UINT nArg, std::span<const std::string> names) {
    const std::string strPlace = "parameter " + std::to_string(nParam + 1);
    // The list of names may be empty, shorter than the parameter list or hold empty strings; each
    // case falls back to the bare position. nParam counts from 0, the message from 1.
    if (nParam < names.size() && !names[nParam].empty())
        return names[nParam] + " (" + strPlace + ", " + Arg(nArg) + ")";
    return strPlace + " (" + Arg(nArg) + ")";
}

// "a_lValue (parameter 3)", or "parameter 3".
std::string ParameterByPosition(UINT nParam, std::span<const std::string> names) {
    const std::string strPlace = "parameter " + std::to_string(nParam + 1);
    if (nParam < names.size() && !names[nParam].empty()) return names[nParam] + " (" + strPlace + ")";
    return strPlace;
}

// "a_lpVarName, a_sPos", or "" without names.
std::string NameList(std::span<const std::string> names) {
    std::string strList;
    for (const std::string& strName : names) strList += (strList.empty() ? "" : ", ") + strName;
    return strList;
}

// What a parameter of that code (DispatchArguments.h: a VARTYPE, 0x40 added for an output)
// takes.
struct Wanted {
    const char* pszWhat;   // "a short (VT_I2)"
    const char* pszRange;  // null for text and references
};
// The plain codes stay below this bit (the highest, VT_I8, is 0x14), so testing it is enough to
// tell an output: 0x42 is the output form of VT_I2.
constexpr unsigned char kOutput = 0x40;
Wanted WantedOf(char chCode) {
    switch (static_cast<unsigned char>(chCode)) {
        case VT_I2:
            return {"a short (VT_I2)", "-32768 to 32767"};
        case VT_I4:
            return {"a long (VT_I4)", "-2147483648 to 2147483647"};
        case VT_I8:
            return {"a 64-bit integer (VT_I8)", "-9223372036854775808 to 9223372036854775807"};
        case VT_BSTR:
            return {"text (VT_BSTR)", nullptr};
        case kOutput | VT_I2:
            return {"a VT_BYREF|VT_I2 with a non-null pointer", nullptr};
        case kOutput | VT_I4:
            return {"a VT_BYREF|VT_I4 with a non-null pointer", nullptr};
        // A code without a case still needs words that fit after "must be".
        default:
            return {"the parameter's type", nullptr};
    }
}

bool IsOutputCode(char chCode) {
    return (static_cast<unsigned char>(chCode) & kOutput) != 0;
}

bool IsNumberCode(char chCode) {
    const auto vt = static_cast<VARTYPE>(static_cast<unsigned char>(chCode));
    // The whole code is compared, so an output code such as 0x42 does not count as a number.
    return vt == VT_I2 || vt == VT_I4 || vt == VT_I8;
}

// What the flags of a call that is no method call ask for.
const char* CallKind(WORD wFlags) {
    // Flags can be combined and the first match wins, so the puts come before the get: 0x0005, a
    // method call with a property put, is reported as the put that got it refused.
    if ((wFlags & DISPATCH_PROPERTYPUTREF) != 0) return " (a property put by reference)";
    if ((wFlags & DISPATCH_PROPERTYPUT) != 0) return " (a property put)";
    if ((wFlags & DISPATCH_PROPERTYGET) != 0) return " (a property get)";
    return " (no call kind)";
}

// Finds out again why ArrangeArguments refused the named argument nArg: its DISPID is no parameter
// index, a positional argument has the parameter, or an earlier named argument has it. The range
// test must come first, because the later steps use the DISPID as an unsigned index.
std::string DescribeNamedParameter(const DispatchFailure& failure, std::span<const std::string> names) {
    const DISPPARAMS& params = *failure.pParams;
    const UINT nArg = failure.nArg;
    const DISPID nParam = params.rgdispidNamedArgs[nArg];
    const UINT nParams = failure.pEntry->nParams;
    // Does not wrap: more named arguments than arguments is refused as TooManyNamed before any
    // named argument is looked at.
    const UINT nPositional = params.cArgs - params.cNamedArgs;
    const std::string strNamed =
        "the named argument " + Arg(nArg) + " gives the DISPID " + std::to_string(nParam) + ", ";
    if (nParam < 0 || static_cast<UINT>(nParam) >= nParams) {
        const std::string strNames = NameList(names);
        // nParams is at least 1 here, since cArgs equals it and includes the named argument at
        // fault; nParams - 1 cannot wrap.
        return strNamed + "and no parameter has it (the parameters' DISPIDs are 0 to " +
               std::to_string(nParams - 1) + (strNames.empty() ? "" : ": " + strNames) + ")";
    }
    const auto nIndex = static_cast<UINT>(nParam);
    if (nIndex < nPositional) {
        // Positional arguments lie in reverse at the end of rgvarg. With three arguments, one of
        // them named, a named DISPID 0 collides with rgvarg[2].
        return strNamed + ParameterByPosition(nIndex, names) + ", which the positional argument " +
               Arg(params.cArgs - 1 - nIndex) + " fills already";
    }
    // Only a repeated DISPID is left. The search stops at the first named argument that gives it:
    // for the DISPIDs 2, 2 and nArg 1 it finds 0.
    UINT nEarlier = 0;
    while (nEarlier < nArg && params.rgdispidNamedArgs[nEarlier] != nParam) ++nEarlier;
    return "the named arguments " + Arg(nEarlier) + " and " + Arg(nArg) + " both give the DISPID " +
           std::to_string(nParam) + ", " + ParameterByPosition(nIndex, names);
}

std::string DescribeConversion(const DispatchFailure& failure, std::span<const std::string> names) {
    const VARIANT& arg = failure.pParams->rgvarg[failure.nArg];
    // The parameter string has one char per parameter, so it is indexed by nParam, while rgvarg
    // takes nArg; the two run in opposite directions for positional arguments.
    const char chCode = failure.pEntry->lpszParams[failure.nParam];
    const Wanted wanted = WantedOf(chCode);
    const std::string strWho = Parameter(failure.nParam, failure.nArg, names);
    const std::string strPassed = VarTypeName(arg.vt);
    switch (failure.hr) {
        case DISP_E_TYPEMISMATCH:
            // Comes before the output test, or a null VT_BYREF|VT_I2 passed for a short output
            // would be told it must be a VT_BYREF|VT_I2, not a VT_BYREF|VT_I2.
            if ((arg.vt & VT_BYREF) != 0 && arg.byref == nullptr)
                return strWho + " is a " + strPassed + " with a null pointer";
            // Outputs are matched by exact type and not coerced, so the sentence does not speak of
            // converting.
            if (IsOutputCode(chCode)) return strWho + " must be " + wanted.pszWhat + ", not a " + strPassed;
            // The mask drops VT_BYREF, so text passed by reference gets the same wording as text
            // by value.
            if (IsNumberCode(chCode) && (arg.vt & VT_TYPEMASK) == VT_BSTR)
                return strWho + " must be " + wanted.pszWhat + ", and the text passed (" + strPassed +
                       ") is no number";
            return strWho + " must be " + wanted.pszWhat + ", and a " + strPassed + " does not convert to it";
        case DISP_E_OVERFLOW:
            // A VT_I4 of 40000 for a short ends in "is outside its range, -32768 to 32767";
            // without a range the sentence stops at "range".
            return strWho + " must be " + wanted.pszWhat + ", and the value passed (" + strPassed +
                   ") is outside its range" +
                   (wanted.pszRange != nullptr ? std::string(", ") + wanted.pszRange : "");
        case DISP_E_BADVARTYPE:
            // This HRESULT covers both a real VARIANT type that the coercion does not handle and a
            // number that is no type at all. The second has no name to show, so its raw value is
            // given.
            if (IsVariantType(arg.vt))
                return strWho + " must be " + wanted.pszWhat + ", and a " + strPassed +
                       " is not converted to it";
            return strWho + " is of type " + Hex(arg.vt, 4) + ", which no VARIANT may hold";
        default: {
            // Null when there is no sentence for the HRESULT; its eight hex digits stand in then.
            const char* pszSentence = HResultSentence(failure.hr);
            return strWho + " could not become " + wanted.pszWhat + ": " +
                   (pszSentence != nullptr ? pszSentence : Hex(static_cast<unsigned>(failure.hr), 8));
        }
    }
}

// Returns a fragment without subject or full stop. The WrongCount text starts with a verb and the
// NotAMethod text with a noun because DescribeDispatchFailure joins those two without a colon;
// change the wording in both places together.
std::string DescribeWhat(const DispatchFailure& failure, std::span<const std::string> names) {
    const DISPPARAMS& params = *failure.pParams;
    switch (failure.fault) {
        case DispatchFault::WrongThread:
            return "called on a thread other than the control's own; every call goes on the thread that "
                   "created the control";
        case DispatchFault::NotNullInterface:
            return "riid must be IID_NULL";
        case DispatchFault::UnknownMember:
            return "the control has no method with the DISPID " + std::to_string(failure.dispid);
        case DispatchFault::NotAMethod:
            return "a method, called with DISPATCH_METHOD only, not with the flags " +
                   Hex(failure.wFlags, 4) + CallKind(failure.wFlags);
        case DispatchFault::NoArgumentArray:
            return "DISPPARAMS gives " + Plural(params.cArgs, "argument", "arguments") +
                   " but rgvarg is null";
        case DispatchFault::NoNamedArray:
            return "DISPPARAMS names " + Plural(params.cNamedArgs, "argument", "arguments") +
                   " but rgdispidNamedArgs is null";
        case DispatchFault::WrongCount: {
            // pEntry is not tested here: the count is compared only after the member was found.
            const UINT nParams = failure.pEntry->nParams;
            const std::string strNames = NameList(names);
            return "takes " +
                   (nParams == 0 ? std::string("no arguments") : Plural(nParams, "argument", "arguments")) +
                   (strNames.empty() ? "" : " (" + strNames + ")") + ", and the call passed " +
                   std::to_string(params.cArgs);
        }
        case DispatchFault::TooManyNamed:
            return "DISPPARAMS names " + Plural(params.cNamedArgs, "argument", "arguments") +
                   " but passes only " + std::to_string(params.cArgs);
        case DispatchFault::NamedParameter:
            return DescribeNamedParameter(failure, names);
        case DispatchFault::Conversion:
            return DescribeConversion(failure, names);
        case DispatchFault::OutOfMemory:
            return "out of memory";
        case DispatchFault::Unexpected:
            return "an unexpected failure";
    }
    // Reached only by a fault value that matches no case above.
    return "failed";
}

}  // namespace

std::string VarTypeName(VARTYPE vt) {
    // Indexed by the VARTYPE's number, so the order is fixed and the null keeps the place of 15,
    // which has no name here.
    static constexpr const char* kNames[] = {
        "VT_EMPTY", "VT_NULL",     "VT_I2",    "VT_I4",   "VT_R4",      "VT_R8",      "VT_CY",      "VT_DATE",
        "VT_BSTR",  "VT_DISPATCH", "VT_ERROR", "VT_BOOL", "VT_VARIANT", "VT_UNKNOWN", "VT_DECIMAL", nullptr,
        "VT_I1",    "VT_UI1",      "VT_UI2",   "VT_UI4",  "VT_I8",      "VT_UI8",     "VT_INT",     "VT_UINT",
    };
    const VARTYPE vtBase = vt & VT_TYPEMASK;
    const VARTYPE vtFlags = vt & static_cast<VARTYPE>(~VT_TYPEMASK);
    // The bound is tested before the table is read. A base type beyond the table, or a flag other
    // than VT_BYREF and VT_ARRAY, gives the number instead: 0x1002 becomes "type 0x1002".
    if (vtBase >= std::size(kNames) || kNames[vtBase] == nullptr || (vtFlags & ~(VT_BYREF | VT_ARRAY)) != 0)
        return "type " + Hex(vt, 4);
    // 0x6002 comes out as "VT_BYREF|VT_ARRAY|VT_I2".
    std::string strName = (vtFlags & VT_BYREF) != 0 ? "VT_BYREF|" : "";
    if ((vtFlags & VT_ARRAY) != 0) strName += "VT_ARRAY|";
    return strName + kNames[vtBase];
}

std::string DescribeDispatchFailure(const DispatchFailure& failure, std::span<const std::string> paramNames) {
    // There is no entry when the DISPID is unknown, and a wrong riid can be refused without one
    // too; the sentence is then about Invoke itself.
    const std::string strMethod = failure.pEntry != nullptr ? failure.pEntry->lpszName : "Invoke";
    const std::string strWhat = DescribeWhat(failure, paramNames);
    // "GetSingleValue takes 2 arguments", "GetSingleValue is a method"; the rest after a colon.
    if (failure.pEntry != nullptr && failure.fault == DispatchFault::WrongCount)
        return strMethod + " " + strWhat + ".";
    if (failure.pEntry != nullptr && failure.fault == DispatchFault::NotAMethod)
        return strMethod + " is " + strWhat + ".";
    return strMethod + ": " + strWhat + ".";
}

}  // namespace zplat
