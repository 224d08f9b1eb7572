/* The checks and helpers of CHostSupport.h. */
#include "tests/chost/CHostSupport.h"

#include <stdio.h>
#include <string.h>

/* Backs the C test programs with a running tally of checks and a late-bound way to call a control.
   Both check functions add to the two static counters below, which the summary turns into a
   printed line and an exit code. The argument builders make VARIANTs that are handed to Call,
   which looks the name up, invokes it and returns the outcome by value. A failed check is only
   recorded, so the test runs on. */
static int g_nChecks = 0;
static int g_nFailures = 0;

void ZarnTestCheck(int bOk, const char* pszWhat, const char* pszFile, int nLine) {
    ++g_nChecks;
    if (bOk) return;
    ++g_nFailures;
    fprintf(stderr, "%s:%d: check failed: %s\n", pszFile, nLine, pszWhat);
}

void ZarnTestCheckResult(HRESULT hrExpected, HRESULT hr, const char* pszWhat, const char* pszFile,
                         int nLine) {
    ++g_nChecks;
    if (hr == hrExpected) return;
    ++g_nFailures;
    /* The cast through DWORD stops sign extension where long has 64 bits: 0x80004005 would
       otherwise print as 0xFFFFFFFF80004005. */
    fprintf(stderr, "%s:%d: %s gave 0x%08lX, not 0x%08lX\n", pszFile, nLine, pszWhat,
            (unsigned long)(DWORD)hr, (unsigned long)(DWORD)hrExpected);
}

int ZarnTestSummary(const char* pszProgram) {
    printf("%s: %d checks, %d failed\n", pszProgram, g_nChecks, g_nFailures);
    return g_nFailures == 0 ? 0 : 1;
}

BSTR Text(const char* psz) {
    const size_t nLength = strlen(psz);
    BSTR bstr = SysAllocStringLen(NULL, (UINT)nLength);
    size_t i;
    if (bstr == NULL) return NULL;
    /* Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 where char is signed.
       SysAllocStringLen has already set the terminator. */
    for (i = 0; i < nLength; ++i) bstr[i] = (OLECHAR)(unsigned char)psz[i];
    return bstr;
}

void Narrow(BSTR bstr, char* pszOut, size_t cbOut) {
    /* A null BSTR has length 0, so an EXCEPINFO text that was not set becomes an empty string. */
    const UINT cch = SysStringLen(bstr);
    size_t i;
    for (i = 0; i < cch && i + 1 < cbOut; ++i) pszOut[i] = bstr[i] < 0x80 ? (char)bstr[i] : '?';
    pszOut[i] = '\0';
}

VARIANT TextArg(const char* psz) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = Text(psz);
    return v;
}

VARIANT ShortArg(SHORT n) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I2;
    V_I2(&v) = n;
    return v;
}

VARIANT LongArg(LONG n) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = n;
    return v;
}

VARIANT AddressArg(LONGLONG n) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I8;
    V_I8(&v) = n;
    return v;
}

Answer Call(IDispatch* pDispatch, const char* pszName, VARIANT* pArgs, UINT cArgs) {
    Answer answer;
    BSTR bstrName = Text(pszName);
    DISPID dispid = DISPID_UNKNOWN;
    VARIANTARG rgvarg[8];
    DISPPARAMS params;
    EXCEPINFO excep;
    UINT i;
    VariantInit(&answer.result);
    answer.uArgErr = 0xFFFFFFFFu;
    answer.scode = 0;
    answer.szSource[0] = '\0';
    answer.szDescription[0] = '\0';
    answer.hr =
        pDispatch->lpVtbl->GetIDsOfNames(pDispatch, &IID_NULL, &bstrName, 1, LOCALE_USER_DEFAULT, &dispid);
    SysFreeString(bstrName);
    if (SUCCEEDED(answer.hr) && cArgs <= 8) {
        /* DISPPARAMS wants the arguments last to first: of three, pArgs[0] goes to rgvarg[2].
           These are shallow copies sharing their BSTRs, so only pArgs is cleared below. */
        for (i = 0; i < cArgs; ++i) rgvarg[cArgs - 1 - i] = pArgs[i];
        params.rgvarg = rgvarg;
        params.rgdispidNamedArgs = NULL;
        params.cArgs = cArgs;
        params.cNamedArgs = 0;
        memset(&excep, 0, sizeof excep);
        answer.hr =
            pDispatch->lpVtbl->Invoke(pDispatch, dispid, &IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                      &params, &answer.result, &excep, &answer.uArgErr);
        /* Filled for every failure: freed after every call. */
        answer.scode = excep.scode;
        Narrow(excep.bstrSource, answer.szSource, sizeof answer.szSource);
        Narrow(excep.bstrDescription, answer.szDescription, sizeof answer.szDescription);
        SysFreeString(excep.bstrSource);
        SysFreeString(excep.bstrDescription);
        SysFreeString(excep.bstrHelpFile);
    }
    /* Also runs when the name lookup failed; the result is left for the caller to clear. */
    for (i = 0; i < cArgs; ++i) VariantClear(&pArgs[i]);
    return answer;
}
