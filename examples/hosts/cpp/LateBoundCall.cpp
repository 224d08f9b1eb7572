/*
 * Turns a method name and C++ arguments into an IDispatch call and unpacks what comes back. Each
 * argument owns a VARIANT for the length of the call, and the call lends Invoke shallow copies of
 * them. Text crosses the boundary through the two BSTR converters, and failures come back in the
 * result, not as exceptions.
 */
#include "LateBoundCall.h"

#include <cstdio>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/ErrorText.h"
#include "platform/com/Variant.h"

BSTR BstrFromAscii(const char* pszText) {
    std::u16string text;
    // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char* p = pszText; *p != '\0'; ++p)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    // The caller owns the string and frees it with SysFreeString; null means the allocation
    // failed.
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

std::string AsciiFromBstr(BSTR bstr) {
    std::string text;
    for (UINT i = 0; i < SysStringLen(bstr); ++i)
        text.push_back(bstr[i] < 0x80 ? static_cast<char>(bstr[i]) : '?');
    return text;
}

CLateBoundArg::CLateBoundArg(const char* pszText) {
    VariantInit(&m_v);
    m_v.vt = VT_BSTR;
    m_v.bstrVal = BstrFromAscii(pszText);
}
CLateBoundArg::CLateBoundArg(SHORT n) {
    VariantInit(&m_v);
    m_v.vt = VT_I2;
    m_v.iVal = n;
}
CLateBoundArg::CLateBoundArg(LONG n) {
    VariantInit(&m_v);
    m_v.vt = VT_I4;
    m_v.lVal = n;
}
CLateBoundArg::CLateBoundArg(LONGLONG n) {
    VariantInit(&m_v);
    m_v.vt = VT_I8;
    m_v.llVal = n;
}
CLateBoundArg::CLateBoundArg(const CLateBoundArg& other) {
    VariantInit(&m_v);
    // Copies the string too, so each argument's destructor frees its own BSTR.
    VariantCopy(&m_v, &other.m_v);
}
CLateBoundArg::~CLateBoundArg() {
    VariantClear(&m_v);
}

LateBoundResult CallByName(IDispatch* pDispatch, const char* pszMethod,
                           std::initializer_list<CLateBoundArg> args) {
    LateBoundResult result;
    BSTR bstrName = BstrFromAscii(pszMethod);
    DISPID dispid = DISPID_UNKNOWN;
    result.hr = bstrName == nullptr
                    ? E_OUTOFMEMORY
                    : pDispatch->GetIDsOfNames(IID_NULL, &bstrName, 1, LOCALE_USER_DEFAULT, &dispid);
    SysFreeString(bstrName);
    if (FAILED(result.hr)) return result;
    // Invoke takes the arguments last to first; it reads them and leaves them to the caller.
    std::vector<VARIANT> rgvarg;
    // These copies share the arguments' strings, so they must not be cleared here. For
    // {"INPUT1_GAIN", "first"}, "first" lands at index 0, and uArgErr counts in this reversed
    // order.
    for (auto it = args.end(); it != args.begin();) rgvarg.push_back((--it)->Get());
    DISPPARAMS params{rgvarg.data(), nullptr, static_cast<UINT>(rgvarg.size()), 0};
    VARIANT value;
    // Starts as VT_EMPTY, so a method that returns nothing leaves nValue at 0.
    VariantInit(&value);
    EXCEPINFO excepInfo{};
    result.hr = pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &value,
                                  &excepInfo, &result.uArgErr);
    if (value.vt == VT_I2) result.nValue = value.iVal;
    if (value.vt == VT_I4) result.nValue = value.lVal;
    if (value.vt == VT_I8) result.nValue = value.llVal;
    VariantClear(&value);
    // The control fills the EXCEPINFO for every failure: its texts are freed every time.
    result.strDescription = AsciiFromBstr(excepInfo.bstrDescription);
    SysFreeString(excepInfo.bstrSource);
    SysFreeString(excepInfo.bstrDescription);
    SysFreeString(excepInfo.bstrHelpFile);
    return result;
}

std::string HresultText(HRESULT hr) {
    // "0x", eight digits and the terminator take 11 of the 16 bytes.
    char szCode[16];
    std::snprintf(szCode, sizeof(szCode), "0x%08X", static_cast<unsigned>(hr));
    const char* pszName = zplat::HResultName(hr);
    const char* pszSentence = zplat::HResultSentence(hr);
    return std::string(szCode) + " " + (pszName != nullptr ? pszName : "(unknown)") + ": " +
           (pszSentence != nullptr ? pszSentence : "no known meaning");
}
