// A small library shaped like a control's (a hidden dispinterface, an event dispinterface with no
// events, a creatable control coclass naming both), and a fixture that serves it and checks at
// the end that every reference a test took was given back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/TypeLibObject.h"

namespace zplat::test {

inline constexpr GUID kProbeLibId = {
    0x5E1A7C20, 0x3B4D, 0x4E8F, {0x9A, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67}};
// This id and the next differ only in the last digit of the first field and in the last byte, so a
// mix-up of the two interfaces shows only when whole GUIDs are compared.
inline constexpr GUID kProbeDispatchId = {
    0x0A1B2C3D, 0x4E5F, 0x4061, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
inline constexpr GUID kProbeEventsId = {
    0x0A1B2C3E, 0x4E5F, 0x4061, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xFA}};
inline constexpr GUID kProbeClassId = {
    0xC0FFEE01, 0x0002, 0x0003, {0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B}};

inline constexpr TypeParam kAddItemParams[] = {{u"a_lpName", VT_BSTR}};
inline constexpr TypeParam kSetValueParams[] = {
    {u"a_lpName", VT_BSTR}, {u"a_lValue", VT_I4}, {u"a_sPos", VT_I2}};
inline constexpr TypeParam kGetValueParams[] = {{u"a_lpName", VT_BSTR}, {u"a_sPos", VT_I2}};
inline constexpr TypeParam kSetTableParams[] = {
    {u"a_lpName", VT_BSTR}, {u"a_lTab", VT_I8}, {u"a_sLength", VT_I2}};
inline constexpr TypeParam kGetTableParams[] = {{u"a_lpName", VT_BSTR}};
// By-reference types are written here as a flag on the base type. The function record shows them
// differently: VT_BYREF | VT_I2 becomes VT_PTR pointing to VT_I2.
inline constexpr TypeParam kGetLocationParams[] = {
    {u"a_szName", VT_BSTR}, {u"a_psLoc", VT_BYREF | VT_I2}, {u"a_plAdr", VT_BYREF | VT_I4}};
// The one optional parameter, which makes cParamsOpt 1 for its function. The accented capital lets
// the name lookups go beyond ASCII.
inline constexpr TypeParam kCounterParams[] = {{u"a_s\u00C9tage", VT_I2, PARAMFLAG_FIN | PARAMFLAG_FOPT}};

// The order matters: tests reach entries by index, as in functions[5] for GetLocation. The first
// seven DISPIDs are one above their index, while AboutBox at index 7 has a DISPID outside that
// run.
inline constexpr TypeFunction kProbeFunctions[] = {
    {.name = u"AddItem", .dispid = 1, .params = kAddItemParams, .helpString = u"Adds an item"},
    {.name = u"SetValue", .dispid = 2, .params = kSetValueParams},
    {.name = u"GetValue", .dispid = 3, .vtResult = VT_I4, .params = kGetValueParams},
    {.name = u"SetTable", .dispid = 4, .params = kSetTableParams},
    {.name = u"GetTable", .dispid = 5, .vtResult = VT_I8, .params = kGetTableParams},
    {.name = u"GetLocation", .dispid = 6, .params = kGetLocationParams},
    {.name = u"Z\u00E4hler",
     .dispid = 7,
     .invkind = INVOKE_PROPERTYGET,
     .vtResult = VT_I4,
     .params = kCounterParams,
     .helpString = u"Counts \"things\" per floor",
     .wFuncFlags = FUNCFLAG_FNONBROWSABLE},
    {.name = u"AboutBox", .dispid = DISPID_ABOUTBOX, .vtResult = VT_EMPTY},
};

// Entries refer to types by name, so each text must equal a name in kProbeTypes. Their order gives
// the implemented-type indices 0 and 1.
inline constexpr TypeImplType kProbeImplTypes[] = {
    {u"_DProbe", IMPLTYPEFLAG_FDEFAULT},
    {u"_DProbeEvents", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};

// Positions here are the type indices that kDispatchIndex, kEventsIndex and kClassIndex name, so
// reordering the array means changing those too. The event type leaves its functions out and so
// reports none.
inline constexpr TypeModel kProbeTypes[] = {
    {.kind = TKIND_DISPATCH,
     .name = u"_DProbe",
     .guid = kProbeDispatchId,
     .helpString = u"Dispatch interface for Probe Control",
     .wTypeFlags = TYPEFLAG_FHIDDEN,
     .functions = kProbeFunctions},
    {.kind = TKIND_DISPATCH,
     .name = u"_DProbeEvents",
     .guid = kProbeEventsId,
     .helpString = u"Event interface for Probe Control"},
    {.kind = TKIND_COCLASS,
     .name = u"Probe",
     .guid = kProbeClassId,
     .helpString = u"Probe Control",
     .wTypeFlags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
     .implTypes = kProbeImplTypes},
};

// The lcid and help file are given once here, and the tests expect them back from the individual
// types.
inline constexpr TypeLibModel kProbeLibrary = {
    .name = u"PROBELib",
    .libid = kProbeLibId,
    .wMajorVerNum = 1,
    .wMinorVerNum = 0,
    .lcid = 0x409,
    .helpString = u"Probe ActiveX Control module",
    .helpFile = u"Probe.hlp",
    .types = kProbeTypes,
};

inline constexpr UINT kDispatchIndex = 0;
inline constexpr UINT kEventsIndex = 1;
inline constexpr UINT kClassIndex = 2;

// A BSTR as text, then freed.
inline std::u16string TakeBstr(BSTR bstr) {
    // The length comes from SysStringLen rather than a terminator, so embedded nulls survive. A
    // null BSTR reads as empty text, so a test that must tell null from empty has to check before
    // calling this.
    std::u16string text(bstr == nullptr ? u"" : std::u16string(bstr, SysStringLen(bstr)));
    SysFreeString(bstr);
    return text;
}

// Releases what the test took.
template <class T>
class Ref {
public:
    Ref() = default;
    // A copy would hold the same pointer without a reference of its own and release it a second
    // time.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }
    // For passing to calls that hand back a reference. What was held is released before the call
    // runs, so a Ref can be reused without leaking.
    T** Out() {
        Reset();
        return &m_p;
    }
    T* operator->() const { return m_p; }
    // Lends the pointer without adding a reference; the caller must not release it.
    T* Get() const { return m_p; }
    void Reset() {
        if (m_p != nullptr) m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

class ProbeLibrary : public ::testing::Test {
protected:
    // If this fails, the test body is skipped but TearDown still runs, which is why TearDown
    // checks for null.
    void SetUp() override { ASSERT_EQ(S_OK, CreateTypeLibFromModel(kProbeLibrary, &m_pLib)); }
    void TearDown() override {
        // The library's last reference goes only when no test left a type info or its own
        // reference behind.
        if (m_pLib != nullptr) {
            // Release returns the count that remains. Ref locals of the test body are destroyed
            // before TearDown, so they do not count here, while a leaked type info still holds the
            // library and makes this nonzero.
            EXPECT_EQ(0u, m_pLib->Release());
        }
    }

    // The type info at `index`; the caller releases it (Ref::Out).
    void TypeInfo(UINT index, Ref<ITypeInfo>& info) {
        // ASSERT_EQ needs a function returning void, so the type info comes back through an
        // argument.
        ASSERT_EQ(S_OK, m_pLib->GetTypeInfo(index, info.Out()));
    }

    // Held as a raw pointer, not a Ref, because TearDown needs the count that Release returns.
    ITypeLib* m_pLib = nullptr;
};

}  // namespace zplat::test
