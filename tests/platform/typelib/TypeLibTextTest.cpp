// The IDL text of a library, read through its interfaces: the probe library and one with the
// rarer attributes, each compared with its snapshot under snapshots/ (ZARN_UPDATE_SNAPSHOTS=1
// writes them anew).
#include <gtest/gtest.h>

#include "platform/com/TypeLibText.h"
#include "tests/platform/typelib/ProbeLibrary.h"
#include "tests/support/Snapshot.h"

namespace zplat::test {
namespace {

// Turns a constexpr model into a live ITypeLib, has TypeLibAsIdl read that object back as text,
// and compares the text with the snapshot named in the call. The build is asserted because the
// later steps need a library to read.
TEST(TypeLibText, TheProbeLibrary) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(S_OK, CreateTypeLibFromModel(kProbeLibrary, lib.Out()));
    zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, "probe-library", TypeLibAsIdl(lib.Get()));
}

TEST(TypeLibText, RarerAttributesAndEscapes) {
    // The types mix VT_BYREF and VT_ARRAY with a base type by bit-or, so the text has to take the
    // flags apart: the last one is a by-reference array of BSTR. The retval parameter stands
    // second, not last.
    static constexpr TypeParam kParams[] = {
        {u"a_lpText", VT_BSTR, PARAMFLAG_FIN},
        {u"a_pvResult", VT_BYREF | VT_VARIANT, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
        {u"a_psaRows", VT_ARRAY | VT_I4, PARAMFLAG_FIN},
        {u"a_ppsaCells", VT_BYREF | VT_ARRAY | VT_BSTR, PARAMFLAG_FIN | PARAMFLAG_FOUT},
    };
    static constexpr TypeParam kPutParams[] = {{u"a_bOn", VT_BOOL}};
    // In memory the help string holds two backslashes and a real tab, which the text must escape.
    // The two Enabled entries may share dispid 0 because their invkind differs.
    static constexpr TypeFunction kFunctions[] = {
        {.name = u"Format",
         .dispid = 0x60020000,
         .vtResult = VT_HRESULT,
         .params = kParams,
         .helpString = u"Path C:\\Data\\\tTab",
         .dwHelpContext = 0x1234,
         .wFuncFlags = FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN},
        {.name = u"Enabled", .dispid = 0, .invkind = INVOKE_PROPERTYPUT, .params = kPutParams},
        {.name = u"Enabled", .dispid = 0, .invkind = INVOKE_PROPERTYGET, .vtResult = VT_BOOL},
    };
    // The link is by name, so it must match a type in kTypes below.
    static constexpr TypeImplType kImpl[] = {{u"_DOdd", IMPLTYPEFLAG_FRESTRICTED}};
    static constexpr TypeModel kTypes[] = {
        {.kind = TKIND_DISPATCH,
         .name = u"_DOdd",
         .guid = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
         .wTypeFlags = TYPEFLAG_FRESTRICTED | TYPEFLAG_FNONEXTENSIBLE,
         .wMajorVerNum = 2,
         .wMinorVerNum = 5,
         .functions = kFunctions},
        {.kind = TKIND_COCLASS,
         .name = u"Odd",
         .guid = {0xAAAAAAAA, 0xBBBB, 0xCCCC, {0xDD, 0xDD, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
         .dwHelpContext = 7,
         .wTypeFlags = TYPEFLAG_FAPPOBJECT | TYPEFLAG_FLICENSED,
         .implTypes = kImpl},
    };
    // A two-digit minor version, 3.11, shows whether the minor number is written whole.
    static constexpr TypeLibModel kOdd = {
        .name = u"ODDLib",
        .wMajorVerNum = 3,
        .wMinorVerNum = 11,
        .dwHelpContext = 0x10,
        .wLibFlags = LIBFLAG_FRESTRICTED | LIBFLAG_FHIDDEN | LIBFLAG_FHASDISKIMAGE,
        .types = kTypes,
    };
    Ref<ITypeLib> lib;
    ASSERT_EQ(S_OK, CreateTypeLibFromModel(kOdd, lib.Out()));
    zarn_test::ExpectSnapshot(ZARN_SNAPSHOT_DIR, "odd-library", TypeLibAsIdl(lib.Get()));
}

// A null library gives an empty string, not a failure.
TEST(TypeLibText, NoLibraryNoText) {
    EXPECT_EQ("", TypeLibAsIdl(nullptr));
}

}  // namespace
}  // namespace zplat::test
