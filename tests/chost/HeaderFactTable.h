/* The facts of zarn/zarn_com.h as the file that includes this one is compiled, C or C++: it
 * defines ZARN_FACTS_FUNCTION and ZARN_IIDS_FUNCTION, the names of the two tables' functions,
 * first. Only that file includes it. */
#include <stddef.h>

#include "tests/chost/HeaderFacts.h"
#include "zarn/zarn_com.h"

/* C99 has no alignof: a type's alignment is its offset after a char. */
#define ZARN_FACT_SIZE(type)
#define ZARN_FACT_ALIGN(type)  \
    struct ZarnAlignOf##type { \
        char c;                \
        type t;                \
    };
#define ZARN_FACT_OFFSET(type, member)
#define ZARN_FACT_VALUE_OFFSET(member)
#define ZARN_FACT_SLOT(interface, method)
#define ZARN_FACT_CONSTANT(name)
#define ZARN_FACT_IID(name)
#include "tests/chost/HeaderFactList.h"
#undef ZARN_FACT_SIZE
#undef ZARN_FACT_ALIGN
#undef ZARN_FACT_OFFSET
#undef ZARN_FACT_VALUE_OFFSET
#undef ZARN_FACT_SLOT
#undef ZARN_FACT_CONSTANT
#undef ZARN_FACT_IID

#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
#define ZARN_VALUE_MEMBER(member) member
#else
#define ZARN_VALUE_MEMBER(member) u.member
#endif

#define ZARN_FACT_SIZE(type) {"sizeof " #type, (long long)sizeof(type)},
#define ZARN_FACT_ALIGN(type) {"alignof " #type, (long long)offsetof(struct ZarnAlignOf##type, t)},
#define ZARN_FACT_OFFSET(type, member) {"offsetof " #type "." #member, (long long)offsetof(type, member)},
#define ZARN_FACT_VALUE_OFFSET(member) \
    {"offsetof VARIANT." #member, (long long)offsetof(VARIANT, ZARN_VALUE_MEMBER(member))},
#define ZARN_FACT_SLOT(interface, method) \
    {"slot " #interface "::" #method, (long long)(offsetof(interface##Vtbl, method) / sizeof(void*))},
#define ZARN_FACT_CONSTANT(name) {#name, (long long)(name)},
#define ZARN_FACT_IID(name)
static const ZarnHeaderFact kFacts[] = {
#include "tests/chost/HeaderFactList.h"
    {NULL, 0}};
#undef ZARN_FACT_SIZE
#undef ZARN_FACT_ALIGN
#undef ZARN_FACT_OFFSET
#undef ZARN_FACT_VALUE_OFFSET
#undef ZARN_FACT_SLOT
#undef ZARN_FACT_CONSTANT
#undef ZARN_FACT_IID

#define ZARN_FACT_SIZE(type)
#define ZARN_FACT_ALIGN(type)
#define ZARN_FACT_OFFSET(type, member)
#define ZARN_FACT_VALUE_OFFSET(member)
#define ZARN_FACT_SLOT(interface, method)
#define ZARN_FACT_CONSTANT(name)
#define ZARN_FACT_IID(name) {#name, &name},
static const ZarnHeaderIid kIids[] = {
#include "tests/chost/HeaderFactList.h"
    {NULL, NULL}};

const ZarnHeaderFact* ZARN_FACTS_FUNCTION(void) {
    return kFacts;
}

const ZarnHeaderIid* ZARN_IIDS_FUNCTION(void) {
    return kIids;
}
