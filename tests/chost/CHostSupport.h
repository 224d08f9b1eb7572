/* What the C hosts of the tests share: checks that count and print their failures, ASCII text as
 * BSTRs and back, arguments as VARIANTs, and one late-bound call by name with the texts of its
 * EXCEPINFO. Plain C99 on zarn/zarn_com.h. */
#ifndef ZARN_TESTS_CHOST_CHOSTSUPPORT_H
#define ZARN_TESTS_CHOST_CHOSTSUPPORT_H

#include <stddef.h>

#include "zarn/zarn_com.h"

/* Counts a check and prints it, with its file and line, when it fails. */
void ZarnTestCheck(int bOk, const char* pszWhat, const char* pszFile, int nLine);
void ZarnTestCheckResult(HRESULT hrExpected, HRESULT hr, const char* pszWhat, const char* pszFile, int nLine);
/* Prints "<program>: <n> checks, <m> failed"; 0 when none failed, else 1. */
int ZarnTestSummary(const char* pszProgram);

#define CHECK(condition) ZarnTestCheck((condition) ? 1 : 0, #condition, __FILE__, __LINE__)
#define CHECK_HR(expected, call) ZarnTestCheckResult(expected, call, #call, __FILE__, __LINE__)

/* CHostClock.cpp: makes a manual clock the loop's clock (TRUE), or the system clock again. */
void ZarnTestUseManualClock(BOOL bManual);

/* ASCII text as a BSTR (C99 has no u"" literals): each byte widened to its character. */
BSTR Text(const char* psz);
/* A BSTR's text as ASCII, a character outside it as '?', cut to fit the buffer. */
void Narrow(BSTR bstr, char* pszOut, size_t cbOut);

VARIANT TextArg(const char* psz);
VARIANT ShortArg(SHORT n);
VARIANT LongArg(LONG n);
VARIANT AddressArg(LONGLONG n);

/* What a late-bound call answered, with the texts of its EXCEPINFO. */
typedef struct Answer {
    HRESULT hr;
    VARIANT result;
    UINT uArgErr;
    SCODE scode;
    char szSource[64];
    char szDescription[256];
} Answer;

/* Calls the method by name with the arguments first to last (at most 8), which it clears
 * afterwards; frees what the EXCEPINFO holds after every call. */
Answer Call(IDispatch* pDispatch, const char* pszName, VARIANT* pArgs, UINT cArgs);

#endif /* ZARN_TESTS_CHOST_CHOSTSUPPORT_H */
