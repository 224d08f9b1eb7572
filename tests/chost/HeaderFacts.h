/* What a file that includes zarn/zarn_com.h finds in it, as numbers with names, for a test to
 * compare with the platform's C++ headers: sizes, alignments and offsets of the types, the vtable
 * slot of every method, the values of the constants, and the interface identifiers. Plain C and
 * C++: each side includes only its own declarations of the types. */
#ifndef ZARN_TESTS_CHOST_HEADERFACTS_H
#define ZARN_TESTS_CHOST_HEADERFACTS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZarnHeaderFact {
    const char* pszName; /* null ends a table */
    long long llValue;
} ZarnHeaderFact;

typedef struct ZarnHeaderIid {
    const char* pszName; /* null ends a table */
    const void* pIid;    /* 16 bytes */
} ZarnHeaderIid;

/* zarn_com.h compiled as C (CHeaderFacts.c) and as C++ (CHeaderFactsAsCxx.cpp). */
const ZarnHeaderFact* ZarnHeaderFactsOfC(void);
const ZarnHeaderIid* ZarnHeaderIidsOfC(void);
const ZarnHeaderFact* ZarnHeaderFactsOfCxx(void);
const ZarnHeaderIid* ZarnHeaderIidsOfCxx(void);

#ifdef __cplusplus
}
#endif

#endif /* ZARN_TESTS_CHOST_HEADERFACTS_H */
