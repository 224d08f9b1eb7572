// What a variant owns: VariantClear frees it once, VariantCopy duplicates it, a reference owns
// nothing, and a failed operation leaves the destination as it was. The sanitizer and valgrind
// runs catch a text freed twice or never.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/Variant.h"
#include "tests/platform/com/CountedDispatch.h"

namespace {

VARIANT Holding(BSTR bstr) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = bstr;
    return v;
}

VARIANT Holding(IDispatch* pdisp) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = pdisp;
    return v;
}

VARIANT Referring(VARTYPE vt, void* p) {
    VARIANT v;
    VariantInit(&v);
    v.vt = static_cast<VARTYPE>(VT_BYREF | vt);
    v.byref = p;
    return v;
}

TEST(VariantOwnership, InitGivesEmpty) {
    VARIANT v;
    std::memset(&v, 0xA5, sizeof v);
    VariantInit(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(VariantOwnership, ClearFreesWhatTheVariantOwns) {
    VARIANT text = Holding(SysAllocString(u"owned"));
    EXPECT_EQ(VariantClear(&text), S_OK);
    EXPECT_EQ(text.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(&text), S_OK);  // cleared twice: nothing left to free

    CountedDispatch object;
    object.AddRef();
    VARIANT dispatch = Holding(&object);
    EXPECT_EQ(VariantClear(&dispatch), S_OK);
    EXPECT_EQ(object.References(), 1u);
    EXPECT_EQ(dispatch.vt, VT_EMPTY);

    object.AddRef();
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = object.Unknown();
    EXPECT_EQ(VariantClear(&unknown), S_OK);
    EXPECT_EQ(object.References(), 1u);

    VARIANT nothing = Holding(static_cast<IDispatch*>(nullptr));
    EXPECT_EQ(VariantClear(&nothing), S_OK);
    VARIANT nullText = Holding(static_cast<BSTR>(nullptr));
    EXPECT_EQ(VariantClear(&nullText), S_OK);
}

TEST(VariantOwnership, ReferencesOwnNothing) {
    BSTR text = SysAllocString(u"kept");
    CountedDispatch object;
    IDispatch* pdisp = &object;
    VARIANT textRef = Referring(VT_BSTR, &text);
    VARIANT dispRef = Referring(VT_DISPATCH, &pdisp);
    EXPECT_EQ(VariantClear(&textRef), S_OK);
    EXPECT_EQ(VariantClear(&dispRef), S_OK);
    EXPECT_EQ(textRef.vt, VT_EMPTY);
    EXPECT_EQ(SysStringLen(text), 4u);  // still there for the owner to free
    EXPECT_EQ(object.References(), 1u);
    SysFreeString(text);
}

TEST(VariantOwnership, ClearRefusesWhatItCannotFree) {
    for (VARTYPE vt : {VARTYPE{15}, VARTYPE{VT_VARIANT}, VARTYPE{VT_ARRAY | VT_I4}, VARTYPE{0x1000 | VT_I4},
                       VARTYPE{VT_BYREF | VT_EMPTY}}) {
        VARIANT v;
        VariantInit(&v);
        v.vt = vt;
        v.lVal = 77;
        EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE) << vt;
        EXPECT_EQ(v.vt, vt);
        EXPECT_EQ(v.lVal, 77);
    }
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(VariantOwnership, ReleaseSeesTheVariantAlreadyEmpty) {
    // The last Release may reach the variant again (an object that clears its holder): by then
    // the variant must no longer name the object, or it would be released twice.
    CountedDispatch object;
    VARIANT v = Holding(&object);
    VARTYPE seen = VT_DISPATCH;
    object.onLastRelease = [&] {
        seen = v.vt;
        VariantClear(&v);
    };
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(seen, VT_EMPTY);
    EXPECT_EQ(object.References(), 0u);
}

TEST(VariantOwnership, CopyDuplicatesTextByBytes) {
    // An odd byte length and zero characters inside must survive.
    BSTR original = SysAllocStringByteLen("a\0bcd", 5);
    VARIANT source = Holding(original);
    VARIANT dest = Holding(SysAllocString(u"replaced"));  // freed by the copy
    ASSERT_EQ(VariantCopy(&dest, &source), S_OK);
    EXPECT_EQ(dest.vt, VT_BSTR);
    EXPECT_NE(dest.bstrVal, original);
    EXPECT_EQ(SysStringByteLen(dest.bstrVal), 5u);
    EXPECT_EQ(std::memcmp(dest.bstrVal, original, 5), 0);
    VariantClear(&source);
    VariantClear(&dest);

    VARIANT nullText = Holding(static_cast<BSTR>(nullptr));
    ASSERT_EQ(VariantCopy(&dest, &nullText), S_OK);
    EXPECT_EQ(dest.vt, VT_BSTR);
    EXPECT_EQ(dest.bstrVal, nullptr);
}

TEST(VariantOwnership, CopyTakesAReference) {
    CountedDispatch object;
    VARIANT source = Holding(&object);
    VARIANT dest;
    VariantInit(&dest);
    ASSERT_EQ(VariantCopy(&dest, &source), S_OK);
    EXPECT_EQ(dest.pdispVal, &object);
    EXPECT_EQ(object.References(), 2u);
    ASSERT_EQ(VariantCopy(&dest, &dest), S_OK);  // onto itself: nothing changes
    EXPECT_EQ(object.References(), 2u);
    VariantClear(&dest);
    EXPECT_EQ(object.References(), 1u);
}

TEST(VariantOwnership, CopyOfAReferenceIsTheReference) {
    LONG value = 5;
    VARIANT source = Referring(VT_I4, &value);
    VARIANT dest;
    VariantInit(&dest);
    ASSERT_EQ(VariantCopy(&dest, &source), S_OK);
    EXPECT_EQ(dest.vt, VT_BYREF | VT_I4);
    EXPECT_EQ(dest.plVal, &value);
}

TEST(VariantOwnership, FailedCopyLeavesTheDestination) {
    VARIANT dest = Holding(SysAllocString(u"stays"));
    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 15;
    EXPECT_EQ(VariantCopy(&dest, &bad), DISP_E_BADVARTYPE);
    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_I4;
    EXPECT_EQ(VariantCopy(&dest, &array), DISP_E_BADVARTYPE);
    EXPECT_EQ(dest.vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(dest.bstrVal), 5u);
    EXPECT_EQ(VariantCopy(nullptr, &dest), E_INVALIDARG);
    EXPECT_EQ(VariantCopy(&dest, nullptr), E_INVALIDARG);

    // A destination that cannot be cleared is not overwritten, and the copy is not leaked.
    VARIANT uncleared;
    VariantInit(&uncleared);
    uncleared.vt = 15;
    EXPECT_EQ(VariantCopy(&uncleared, &dest), DISP_E_BADVARTYPE);
    EXPECT_EQ(uncleared.vt, 15);
    VariantClear(&dest);
}

TEST(VariantOwnership, CopyIndFollowsTheReference) {
    BSTR text = SysAllocString(u"referred");
    VARIANT source = Referring(VT_BSTR, &text);
    VARIANT dest;
    VariantInit(&dest);
    ASSERT_EQ(VariantCopyInd(&dest, &source), S_OK);
    EXPECT_EQ(dest.vt, VT_BSTR);
    EXPECT_NE(dest.bstrVal, text);
    EXPECT_EQ(SysStringLen(dest.bstrVal), 8u);
    VariantClear(&dest);

    // Through a referenced VARIANT holding an interface: the copy takes a reference.
    CountedDispatch object;
    VARIANT inner = Holding(&object);
    VARIANT variantRef = Referring(VT_VARIANT, &inner);
    ASSERT_EQ(VariantCopyInd(&dest, &variantRef), S_OK);
    EXPECT_EQ(dest.vt, VT_DISPATCH);
    EXPECT_EQ(object.References(), 2u);
    VariantClear(&dest);
    EXPECT_EQ(object.References(), 1u);

    // In place: the reference becomes an owned copy, the referred text stays with its owner.
    ASSERT_EQ(VariantCopyInd(&source, &source), S_OK);
    EXPECT_EQ(source.vt, VT_BSTR);
    EXPECT_NE(source.bstrVal, text);
    VariantClear(&source);
    SysFreeString(text);

    // Not a reference: a plain copy, also in place.
    VARIANT plain = Holding(SysAllocString(u"plain"));
    ASSERT_EQ(VariantCopyInd(&plain, &plain), S_OK);
    EXPECT_EQ(SysStringLen(plain.bstrVal), 5u);
    VariantClear(&plain);
}

TEST(VariantOwnership, CopyIndRefusals) {
    VARIANT dest;
    VariantInit(&dest);
    dest.vt = VT_I4;
    dest.lVal = 3;
    VARIANT nullRef = Referring(VT_I4, nullptr);
    EXPECT_EQ(VariantCopyInd(&dest, &nullRef), E_INVALIDARG);
    VARIANT inner = Referring(VT_I4, &dest.lVal);
    VARIANT twice = Referring(VT_VARIANT, &inner);
    VARIANT nested = Referring(VT_VARIANT, &twice);
    EXPECT_EQ(VariantCopyInd(&dest, &nested), E_INVALIDARG);
    void* array = nullptr;
    VARIANT arrayRef = Referring(VT_ARRAY | VT_I4, &array);
    EXPECT_EQ(VariantCopyInd(&dest, &arrayRef), DISP_E_BADVARTYPE);
    EXPECT_EQ(dest.vt, VT_I4);
    EXPECT_EQ(dest.lVal, 3);

    // One level through a VARIANT that refers to a value is followed to the value.
    ASSERT_EQ(VariantCopyInd(&dest, &twice), S_OK);
    EXPECT_EQ(dest.vt, VT_I4);
    EXPECT_EQ(dest.lVal, 3);
}

TEST(VariantOwnership, DecimalIsCopiedWhole) {
    // A DECIMAL covers the variant's first 16 bytes; its first word is where vt is.
    unsigned char decimal[16];
    for (int i = 0; i < 16; ++i) decimal[i] = static_cast<unsigned char>(0x10 + i);
    VARIANT source = Referring(VT_DECIMAL, decimal);
    VARIANT dest;
    VariantInit(&dest);
    ASSERT_EQ(VariantCopyInd(&dest, &source), S_OK);
    EXPECT_EQ(dest.vt, VT_DECIMAL);
    EXPECT_EQ(std::memcmp(reinterpret_cast<unsigned char*>(&dest) + 2, decimal + 2, 14), 0);
}

}  // namespace
