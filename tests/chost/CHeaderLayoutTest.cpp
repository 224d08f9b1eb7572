// zarn/zarn_com.h against the platform's C++ headers, fact by fact: every size, alignment and
// offset of a type, every vtable slot, every constant and every interface identifier of the C
// header, compiled as C and as C++, is the one of the C++ declarations.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/ComRuntime.h"
#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleObject.h"
#include "platform/com/OleWindow.h"
#include "platform/com/Persist.h"
#include "platform/com/Stream.h"
#include "platform/com/TypeInfo.h"
#include "platform/loop/WindowFunctions.h"
#include "tests/chost/HeaderFacts.h"

namespace {

// The vtable slot a virtual method occupies. In the C++ ABI of this platform a pointer to a
// virtual member function holds 1 + the slot's byte offset in the vtable.
template <class Method>
long long Slot(Method method) {
    // A pointer to a member function is two words here, the function word and the adjustment of
    // this. The check keeps the copy below within the array.
    static_assert(sizeof(Method) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &method, sizeof method);
    // Taking off the 1 leaves the byte offset, and dividing by the pointer size gives the slot:
    // with 8-byte pointers, a word of 17 is offset 16, slot 2.
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// The list of facts is included twice, each time under other definitions of the same macros. In
// this first pass each numeric fact becomes a name and a value, with the comma that the
// initializer needs.
#define ZARN_FACT_SIZE(type) {"sizeof " #type, static_cast<long long>(sizeof(type))},
#define ZARN_FACT_ALIGN(type) {"alignof " #type, static_cast<long long>(alignof(type))},
#define ZARN_FACT_OFFSET(type, member) \
    {"offsetof " #type "." #member, static_cast<long long>(offsetof(type, member))},
#define ZARN_FACT_VALUE_OFFSET(member) \
    {"offsetof VARIANT." #member, static_cast<long long>(offsetof(VARIANT, member))},
#define ZARN_FACT_SLOT(interface, method) {"slot " #interface "::" #method, Slot(&interface::method)},
#define ZARN_FACT_CONSTANT(name) {#name, static_cast<long long>(name)},
// Empty in this pass, as an identifier is 16 bytes and does not fit a numeric fact; the second
// pass collects these.
#define ZARN_FACT_IID(name)

// Built once, on the first call. The order is that of the list, and the tests rely on it when they
// compare entry by entry.
const std::vector<ZarnHeaderFact>& CxxFacts() {
    static const std::vector<ZarnHeaderFact> facts = {
#include "tests/chost/HeaderFactList.h"
    };
    return facts;
}

#undef ZARN_FACT_SIZE
#undef ZARN_FACT_ALIGN
#undef ZARN_FACT_OFFSET
#undef ZARN_FACT_VALUE_OFFSET
#undef ZARN_FACT_SLOT
#undef ZARN_FACT_CONSTANT
#undef ZARN_FACT_IID

// Refers to the identifier instead of copying it, so the identifier must outlive the table.
struct CxxIid {
    const char* pszName;
    const IID& iid;
};

// The second pass turns it round: the numeric facts expand to nothing and only the identifiers
// leave an entry.
#define ZARN_FACT_SIZE(type)
#define ZARN_FACT_ALIGN(type)
#define ZARN_FACT_OFFSET(type, member)
#define ZARN_FACT_VALUE_OFFSET(member)
#define ZARN_FACT_SLOT(interface, method)
#define ZARN_FACT_CONSTANT(name)
#define ZARN_FACT_IID(name) {#name, name},

const std::vector<CxxIid>& CxxIids() {
    static const std::vector<CxxIid> iids = {
#include "tests/chost/HeaderFactList.h"
    };
    return iids;
}

// The table carries no count: an entry with a null name ends it and is not copied. The copy gives
// the tests a size to compare before they index.
std::vector<ZarnHeaderFact> Facts(const ZarnHeaderFact* pTable) {
    std::vector<ZarnHeaderFact> facts;
    for (; pTable->pszName != nullptr; ++pTable) facts.push_back(*pTable);
    return facts;
}

std::vector<ZarnHeaderIid> Iids(const ZarnHeaderIid* pTable) {
    std::vector<ZarnHeaderIid> iids;
    for (; pTable->pszName != nullptr; ++pTable) iids.push_back(*pTable);
    return iids;
}

// The language only labels failure messages, so that a mismatch shows which compilation it came
// from.
struct Compilation {
    const char* pszLanguage;
    const ZarnHeaderFact* (*pfnFacts)();
    const ZarnHeaderIid* (*pfnIids)();
};

// Both tests run over every row, so a further compilation of the header needs only its two
// functions and a row here.
const Compilation kCompilations[] = {
    {"C", ZarnHeaderFactsOfC, ZarnHeaderIidsOfC},
    {"C++", ZarnHeaderFactsOfCxx, ZarnHeaderIidsOfCxx},
};

TEST(CHeaderLayout, EveryTypeSlotAndConstantIsTheCppOne) {
    for (const Compilation& compilation : kCompilations) {
        const std::vector<ZarnHeaderFact> facts = Facts(compilation.pfnFacts());
        // Must come before the loop, which uses one index for both tables.
        ASSERT_EQ(facts.size(), CxxFacts().size()) << compilation.pszLanguage;
        for (std::size_t i = 0; i < facts.size(); ++i) {
            // A differing name means the tables are out of step and later values would be compared
            // with the wrong facts, so the test stops; a wrong value below is only recorded, and
            // the rest are still checked.
            ASSERT_STREQ(facts[i].pszName, CxxFacts()[i].pszName) << compilation.pszLanguage;
            EXPECT_EQ(facts[i].llValue, CxxFacts()[i].llValue)
                << facts[i].pszName << " compiled as " << compilation.pszLanguage;
        }
    }
}

TEST(CHeaderLayout, EveryInterfaceIdentifierIsTheCppOne) {
    for (const Compilation& compilation : kCompilations) {
        const std::vector<ZarnHeaderIid> iids = Iids(compilation.pfnIids());
        ASSERT_EQ(iids.size(), CxxIids().size()) << compilation.pszLanguage;
        for (std::size_t i = 0; i < iids.size(); ++i) {
            ASSERT_STREQ(iids[i].pszName, CxxIids()[i].pszName) << compilation.pszLanguage;
            // Compares all the bytes of the two identifiers, not their addresses, since each side
            // may have its own copy.
            EXPECT_EQ(std::memcmp(iids[i].pIid, &CxxIids()[i].iid, sizeof(IID)), 0)
                << iids[i].pszName << " compiled as " << compilation.pszLanguage;
        }
    }
}

}  // namespace
