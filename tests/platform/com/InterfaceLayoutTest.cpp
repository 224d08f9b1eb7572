// The binary contract with hosts: struct sizes and field offsets of the 64-bit Windows layout,
// the vtable slot of every interface method, and the standard interface identifiers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleObject.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyPages.h"
#include "platform/com/Stream.h"

namespace {

// All of these are checked while compiling, so a changed field stops the build before a test can
// run. VARIANT is 8 bytes of header, with vt first, then a union of 16 bytes. lVal and brecord
// share offset 8 because both are members of that union, and brecord with its two pointers is what
// makes it 16 bytes wide.
static_assert(sizeof(VARIANT) == 24);
static_assert(offsetof(VARIANT, vt) == 0);
static_assert(offsetof(VARIANT, lVal) == 8);
static_assert(offsetof(VARIANT, brecord) == 8);
static_assert(sizeof(CY) == 8);
static_assert(sizeof(GUID) == 16);

// Two pointers at 0 and 8, then two 4-byte counts at 16 and 20, give 24 bytes without padding.
static_assert(sizeof(DISPPARAMS) == 24);
static_assert(offsetof(DISPPARAMS, rgdispidNamedArgs) == 8);
static_assert(offsetof(DISPPARAMS, cArgs) == 16);
static_assert(offsetof(DISPPARAMS, cNamedArgs) == 20);

// Padding matters here. Two 2-byte words fill offsets 0 to 3, and 4 bytes of padding bring the
// first text pointer to 8. dwHelpContext takes 32 to 35 and is padded so that the next pointer
// lands on 40. scode ends at 60, and the 8-byte alignment of the pointers rounds the size up to
// 64.
static_assert(sizeof(EXCEPINFO) == 64);
static_assert(offsetof(EXCEPINFO, wReserved) == 2);
static_assert(offsetof(EXCEPINFO, bstrSource) == 8);
static_assert(offsetof(EXCEPINFO, bstrDescription) == 16);
static_assert(offsetof(EXCEPINFO, bstrHelpFile) == 24);
static_assert(offsetof(EXCEPINFO, dwHelpContext) == 32);
static_assert(offsetof(EXCEPINFO, pvReserved) == 40);
static_assert(offsetof(EXCEPINFO, pfnDeferredFillIn) == 48);
static_assert(offsetof(EXCEPINFO, scode) == 56);

// HighPart at 4 places the upper half after the lower one, which matches how a little-endian
// machine stores the 64-bit QuadPart in the same union.
static_assert(sizeof(LARGE_INTEGER) == 8 && sizeof(ULARGE_INTEGER) == 8);
static_assert(offsetof(LARGE_INTEGER, u.HighPart) == 4);
static_assert(sizeof(FILETIME) == 8);
// The name pointer takes 0 to 7; type is 4 bytes plus 4 of padding, so cbSize starts at 16. Three
// 8-byte times follow from 24 to 47, two 4-byte fields from 48 to 55, the 16-byte clsid from 56 to
// 71, and two more 4-byte fields end the struct at exactly 80.
static_assert(sizeof(STATSTG) == 80);
static_assert(offsetof(STATSTG, type) == 8);
static_assert(offsetof(STATSTG, cbSize) == 16);
static_assert(offsetof(STATSTG, mtime) == 24);
static_assert(offsetof(STATSTG, ctime) == 32);
static_assert(offsetof(STATSTG, atime) == 40);
static_assert(offsetof(STATSTG, grfMode) == 48);
static_assert(offsetof(STATSTG, grfLocksSupported) == 52);
static_assert(offsetof(STATSTG, clsid) == 56);
static_assert(offsetof(STATSTG, grfStateBits) == 72);
static_assert(offsetof(STATSTG, reserved) == 76);

// The window handle and the padded message fill 0 to 15, wParam and lParam 16 to 31. time at 32 is
// 4 bytes, so pt follows at 36 without padding. pt is 8 bytes and ends at 44, which alignment
// rounds up to 48.
static_assert(sizeof(MSG) == 48);
static_assert(offsetof(MSG, message) == 8);
static_assert(offsetof(MSG, wParam) == 16);
static_assert(offsetof(MSG, lParam) == 24);
static_assert(offsetof(MSG, time) == 32);
static_assert(offsetof(MSG, pt) == 36);
// Two LONGs in 8 bytes: LONG has to be a 4-byte type here, even where the language's own long is 8
// bytes wide.
static_assert(sizeof(SIZEL) == 8);
// A 4-byte count, 4 bytes of padding, then the pointer to the elements.
static_assert(sizeof(CAUUID) == 16);
static_assert(offsetof(CAUUID, pElems) == 8);
// The leading 4-byte field is padded to 8 for pszTitle. size is an 8-byte pair held in place, not
// a pointer. dwHelpContext ends at 44 and the struct is rounded up to 48.
static_assert(sizeof(PROPPAGEINFO) == 48);
static_assert(offsetof(PROPPAGEINFO, pszTitle) == 8);
static_assert(offsetof(PROPPAGEINFO, size) == 16);
static_assert(offsetof(PROPPAGEINFO, pszDocString) == 24);
static_assert(offsetof(PROPPAGEINFO, pszHelpFile) == 32);
static_assert(offsetof(PROPPAGEINFO, dwHelpContext) == 40);

// Every interface is just its vtable pointer.
static_assert(sizeof(IOleObject) == sizeof(void*) && sizeof(IStream) == sizeof(void*));

// The vtable slot a virtual method occupies. In the C++ ABI of this platform a pointer to a
// virtual member function holds 1 + the slot's byte offset in the vtable.
template <class Method>
std::ptrdiff_t Slot(Method method) {
    // The pointer to member is two words: the encoded function, then an adjustment of this. The
    // assertion stops the build where a pointer to member has another size, since the decoding
    // below would then be meaningless.
    static_assert(sizeof(Method) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    // Copied byte by byte because the language has no cast from a pointer to member to an integer.
    std::memcpy(words, &method, sizeof method);
    // For Release the first word is 17: minus 1 is 16, divided by 8 is slot 2. The method passed
    // in must be virtual; for any other the first word is the function's address and the result is
    // nonsense. The adjustment in words[1] plays no part in the slot.
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Both numbers are ptrdiff_t, the type Slot returns, so the comparison has no mix of signed and
// unsigned. method is only the label shown on failure.
struct SlotCase {
    const char* method;
    std::ptrdiff_t actual;
    std::ptrdiff_t expected;
};

// Uses EXPECT, so one run reports every slot that is off. A method inserted or removed in an
// interface shifts all that follow it, and the first label reported shows where the shift begins.
void CheckSlots(std::initializer_list<SlotCase> cases) {
    for (const SlotCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.method;
}

// QueryInterface, AddRef and Release take slots 0 to 2, so the first method an interface adds
// directly to IUnknown is at 3. That is why CreateInstance and GetTypeInfoCount share a number:
// they sit in different vtables. A host calling Invoke jumps through byte offset 6 * 8 = 48,
// whatever the method is called here.
TEST(InterfaceLayout, UnknownAndDispatchSlots) {
    CheckSlots({
        {"QueryInterface", Slot(&IUnknown::QueryInterface), 0},
        {"AddRef", Slot(&IUnknown::AddRef), 1},
        {"Release", Slot(&IUnknown::Release), 2},
        {"CreateInstance", Slot(&IClassFactory::CreateInstance), 3},
        {"LockServer", Slot(&IClassFactory::LockServer), 4},
        {"GetTypeInfoCount", Slot(&IDispatch::GetTypeInfoCount), 3},
        {"GetTypeInfo", Slot(&IDispatch::GetTypeInfo), 4},
        {"GetIDsOfNames", Slot(&IDispatch::GetIDsOfNames), 5},
        {"Invoke", Slot(&IDispatch::Invoke), 6},
    });
}

// Covers two interfaces, and the numbering starts again at 3 with SaveObject. Both have a
// GetMoniker, at 8 in the object and at 4 in the site, so the second label says which one failed.
TEST(InterfaceLayout, OleObjectSlots) {
    CheckSlots({
        {"SetClientSite", Slot(&IOleObject::SetClientSite), 3},
        {"GetClientSite", Slot(&IOleObject::GetClientSite), 4},
        {"SetHostNames", Slot(&IOleObject::SetHostNames), 5},
        {"Close", Slot(&IOleObject::Close), 6},
        {"SetMoniker", Slot(&IOleObject::SetMoniker), 7},
        {"GetMoniker", Slot(&IOleObject::GetMoniker), 8},
        {"InitFromData", Slot(&IOleObject::InitFromData), 9},
        {"GetClipboardData", Slot(&IOleObject::GetClipboardData), 10},
        {"DoVerb", Slot(&IOleObject::DoVerb), 11},
        {"EnumVerbs", Slot(&IOleObject::EnumVerbs), 12},
        {"Update", Slot(&IOleObject::Update), 13},
        {"IsUpToDate", Slot(&IOleObject::IsUpToDate), 14},
        {"GetUserClassID", Slot(&IOleObject::GetUserClassID), 15},
        {"GetUserType", Slot(&IOleObject::GetUserType), 16},
        {"SetExtent", Slot(&IOleObject::SetExtent), 17},
        {"GetExtent", Slot(&IOleObject::GetExtent), 18},
        {"Advise", Slot(&IOleObject::Advise), 19},
        {"Unadvise", Slot(&IOleObject::Unadvise), 20},
        {"EnumAdvise", Slot(&IOleObject::EnumAdvise), 21},
        {"GetMiscStatus", Slot(&IOleObject::GetMiscStatus), 22},
        {"SetColorScheme", Slot(&IOleObject::SetColorScheme), 23},
        {"SaveObject", Slot(&IOleClientSite::SaveObject), 3},
        {"site GetMoniker", Slot(&IOleClientSite::GetMoniker), 4},
        {"GetContainer", Slot(&IOleClientSite::GetContainer), 5},
        {"ShowObject", Slot(&IOleClientSite::ShowObject), 6},
        {"OnShowWindow", Slot(&IOleClientSite::OnShowWindow), 7},
        {"RequestNewObjectLayout", Slot(&IOleClientSite::RequestNewObjectLayout), 8},
    });
}

// Slots continue through a base interface: IStream adds its methods after Read and Write, so Seek
// is 5, and IPersistStreamInit adds its own after GetClassID, so IsDirty is 4. A method added to
// either base would move everything in the derived interface.
TEST(InterfaceLayout, StreamAndPersistenceSlots) {
    CheckSlots({
        {"Read", Slot(&ISequentialStream::Read), 3},
        {"Write", Slot(&ISequentialStream::Write), 4},
        {"Seek", Slot(&IStream::Seek), 5},
        {"SetSize", Slot(&IStream::SetSize), 6},
        {"CopyTo", Slot(&IStream::CopyTo), 7},
        {"Commit", Slot(&IStream::Commit), 8},
        {"Revert", Slot(&IStream::Revert), 9},
        {"LockRegion", Slot(&IStream::LockRegion), 10},
        {"UnlockRegion", Slot(&IStream::UnlockRegion), 11},
        {"Stat", Slot(&IStream::Stat), 12},
        {"Clone", Slot(&IStream::Clone), 13},
        {"GetClassID", Slot(&IPersist::GetClassID), 3},
        {"IsDirty", Slot(&IPersistStreamInit::IsDirty), 4},
        {"Load", Slot(&IPersistStreamInit::Load), 5},
        {"Save", Slot(&IPersistStreamInit::Save), 6},
        {"GetSizeMax", Slot(&IPersistStreamInit::GetSizeMax), 7},
        {"InitNew", Slot(&IPersistStreamInit::InitNew), 8},
        {"GetPages", Slot(&ISpecifyPropertyPages::GetPages), 3},
    });
}

// The page and its site both have a TranslateAccelerator, at 13 and at 6, hence the prefixes in
// the labels. The numbering restarts at 3 with OnStatusChange.
TEST(InterfaceLayout, PropertyPageSlots) {
    CheckSlots({
        {"SetPageSite", Slot(&IPropertyPage::SetPageSite), 3},
        {"Activate", Slot(&IPropertyPage::Activate), 4},
        {"Deactivate", Slot(&IPropertyPage::Deactivate), 5},
        {"GetPageInfo", Slot(&IPropertyPage::GetPageInfo), 6},
        {"SetObjects", Slot(&IPropertyPage::SetObjects), 7},
        {"Show", Slot(&IPropertyPage::Show), 8},
        {"Move", Slot(&IPropertyPage::Move), 9},
        {"IsPageDirty", Slot(&IPropertyPage::IsPageDirty), 10},
        {"Apply", Slot(&IPropertyPage::Apply), 11},
        {"Help", Slot(&IPropertyPage::Help), 12},
        {"page TranslateAccelerator", Slot(&IPropertyPage::TranslateAccelerator), 13},
        {"OnStatusChange", Slot(&IPropertyPageSite::OnStatusChange), 3},
        {"GetLocaleID", Slot(&IPropertyPageSite::GetLocaleID), 4},
        {"GetPageContainer", Slot(&IPropertyPageSite::GetPageContainer), 5},
        {"site TranslateAccelerator", Slot(&IPropertyPageSite::TranslateAccelerator), 6},
    });
}

// IErrorInfo and ICreateErrorInfo both start at slot 3 with parallel methods. A call through a
// pointer of the wrong one of the two would therefore reach a setter instead of a getter without
// any error, so an object offering both must answer QueryInterface with the pointer that belongs
// to the interface asked for.
TEST(InterfaceLayout, ErrorInfoSlots) {
    CheckSlots({
        {"GetGUID", Slot(&IErrorInfo::GetGUID), 3},
        {"GetSource", Slot(&IErrorInfo::GetSource), 4},
        {"GetDescription", Slot(&IErrorInfo::GetDescription), 5},
        {"GetHelpFile", Slot(&IErrorInfo::GetHelpFile), 6},
        {"GetHelpContext", Slot(&IErrorInfo::GetHelpContext), 7},
        {"SetGUID", Slot(&ICreateErrorInfo::SetGUID), 3},
        {"SetSource", Slot(&ICreateErrorInfo::SetSource), 4},
        {"SetDescription", Slot(&ICreateErrorInfo::SetDescription), 5},
        {"SetHelpFile", Slot(&ICreateErrorInfo::SetHelpFile), 6},
        {"SetHelpContext", Slot(&ICreateErrorInfo::SetHelpContext), 7},
        {"InterfaceSupportsErrorInfo", Slot(&ISupportErrorInfo::InterfaceSupportsErrorInfo), 3},
    });
}

// A GUID in its registry form, to compare with the identifiers as they are published.
std::string TextOf(const GUID& g) {
    // The form is 32 hex digits, 4 hyphens and 2 braces, 38 characters; with the terminating zero
    // it needs 39 of the 40.
    char text[40];
    // Data1 to Data3 are printed as numbers and Data4 byte by byte, so IID_IDispatch with Data1
    // 0x00020400 begins "{00020400-". The cast gives %X the unsigned int it expects; the smaller
    // fields are promoted to int by the call itself.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

TEST(InterfaceLayout, StandardIdentifiers) {
    struct Case {
        const char* name;
        // A reference, so the case reads the identifier the library defines and not a copy of it.
        const IID& iid;
        const char* text;
    };
    const Case cases[] = {
        {"IUnknown", IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
        {"IDispatch", IID_IDispatch, "{00020400-0000-0000-C000-000000000046}"},
        {"IOleObject", IID_IOleObject, "{00000112-0000-0000-C000-000000000046}"},
        {"IOleClientSite", IID_IOleClientSite, "{00000118-0000-0000-C000-000000000046}"},
        {"IOleContainer", IID_IOleContainer, "{0000011B-0000-0000-C000-000000000046}"},
        {"IMoniker", IID_IMoniker, "{0000000F-0000-0000-C000-000000000046}"},
        {"IDataObject", IID_IDataObject, "{0000010E-0000-0000-C000-000000000046}"},
        {"IEnumOLEVERB", IID_IEnumOLEVERB, "{00000104-0000-0000-C000-000000000046}"},
        {"IAdviseSink", IID_IAdviseSink, "{0000010F-0000-0000-C000-000000000046}"},
        {"IEnumSTATDATA", IID_IEnumSTATDATA, "{00000105-0000-0000-C000-000000000046}"},
        {"IPersist", IID_IPersist, "{0000010C-0000-0000-C000-000000000046}"},
        {"IPersistStreamInit", IID_IPersistStreamInit, "{7FD52380-4E07-101B-AE2D-08002B2EC713}"},
        {"ISequentialStream", IID_ISequentialStream, "{0C733A30-2A1C-11CE-ADE5-00AA0044773D}"},
        {"IStream", IID_IStream, "{0000000C-0000-0000-C000-000000000046}"},
        {"ISpecifyPropertyPages", IID_ISpecifyPropertyPages, "{B196B28B-BAB4-101A-B69C-00AA00341D07}"},
        {"IPropertyPage", IID_IPropertyPage, "{B196B28D-BAB4-101A-B69C-00AA00341D07}"},
        {"IPropertyPageSite", IID_IPropertyPageSite, "{B196B28C-BAB4-101A-B69C-00AA00341D07}"},
        {"IErrorInfo", IID_IErrorInfo, "{1CF2B120-547D-101B-8E65-08002B2BD119}"},
        {"ICreateErrorInfo", IID_ICreateErrorInfo, "{22F03340-547D-101B-8E65-08002B2BD119}"},
        {"ISupportErrorInfo", IID_ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}"},
    };
    // TextOf returns a std::string, so this compares characters and not pointers, and a mismatch
    // prints both identifiers in readable form.
    for (const Case& c : cases) EXPECT_EQ(TextOf(c.iid), c.text) << c.name;
}

}  // namespace
