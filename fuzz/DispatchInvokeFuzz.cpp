// IDispatch::Invoke on a control with any DISPID, flags, interface id and arguments decoded from
// the input. The input is: a description text up to the first zero byte (loaded first, so names
// find variables), then calls until the input ends, each made of
//   DISPID: one byte; below 240 it picks one of the control's members (or a number near them),
//           otherwise four more bytes give any DISPID;
//   flags (two bytes), whether the interface id is IID_NULL, which of the result, exception and
//   argument-error records are passed, the number of arguments (0 to 7) and of named ones;
//   each named argument's DISPID (one byte, signed), and each argument as decoded below.
// An argument is one byte of kind and its value:
//   plain numbers (VT_I1 ... VT_UI8, VT_R4, VT_R8, VT_BOOL, VT_CY, VT_DATE, VT_ERROR, VT_INT,
//   VT_UINT) with any bits; VT_BSTR of any byte length, odd ones included, with any bytes;
//   by-reference numbers (VT_BYREF with those types) pointing into a cell this target owns,
//   filled from the input; by-reference BSTRs and VARIANTs pointing at a BSTR or a (plain)
//   VARIANT this target owns; a by-reference argument with a null pointer; any other VARTYPE
//   (VT_ARRAY, VT_DISPATCH, VT_UNKNOWN, VT_RECORD, unknown numbers...) with all 16 bytes of its
//   value zero, so every pointer such a type holds is null.
// No argument ever carries a real address of the target's choosing other than those: a host
// that passes a wild pointer makes any callee write anywhere, so such inputs find nothing about
// the control. For the same reason the address-carrying parameters (SetValues' and GetValue's
// table, SetCommonTools' tools object, LinkToVariable's control) get, wherever the arguments
// place them (positionally or by name), either 0 or an object of the target's of the right kind:
// a table of 32768 LONGs (any SHORT length fits), the fake common tools, a fake linked control.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "fuzz/FuzzInput.h"
#include "outside/CBstr.h"
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/FakeLinkedControl.h"

using zarn::fuzz::FuzzInput;

namespace {

constexpr DISPID kMembers[] = {1,
                               2,
                               3,
                               4,
                               5,
                               6,
                               7,
                               8,
                               9,
                               10,
                               11,
                               12,
                               13,
                               14,
                               15,
                               16,
                               17,
                               18,
                               DISPID_ABOUTBOX,
                               0,
                               -1,
                               19,
                               -3,
                               -4,
                               DISPID_ABOUTBOX - 1};
constexpr VARTYPE kNumbers[] = {VT_I1, VT_I2, VT_I4,   VT_I8, VT_UI1,  VT_UI2,   VT_UI4, VT_UI8,
                                VT_R4, VT_R8, VT_BOOL, VT_CY, VT_DATE, VT_ERROR, VT_INT, VT_UINT};
constexpr std::size_t kMaxArgs = 7;

// The address-carrying parameters: which member, which parameter (from 0), and what may go there.
enum class AddressKind { ValueTable, CommonTools, LinkedControl };
struct AddressParam {
    DISPID nMember;
    UINT nParam;
    AddressKind kind;
};
constexpr AddressParam kAddressParams[] = {{3, 2, AddressKind::ValueTable},
                                           {5, 1, AddressKind::ValueTable},
                                           {6, 3, AddressKind::LinkedControl},
                                           {9, 0, AddressKind::CommonTools}};

// Everything an argument may point to lives here, for the length of one call.
struct Storage {
    std::array<std::array<std::uint8_t, 16>, kMaxArgs> cells{};
    std::array<BSTR, kMaxArgs> bstrCells{};
    std::array<VARIANT, kMaxArgs> variantCells{};
    std::vector<LONG> valueTable = std::vector<LONG>(32768);
    ~Storage() {
        for (BSTR bstr : bstrCells) SysFreeString(bstr);
        for (VARIANT& v : variantCells) VariantClear(&v);
    }
};

BSTR AnyBstr(FuzzInput& input) {
    const std::uint8_t nLength = input.Byte();
    const std::vector<std::uint8_t> bytes = input.Bytes(nLength);
    return SysAllocStringByteLen(reinterpret_cast<LPCSTR>(bytes.data()), static_cast<UINT>(bytes.size()));
}

// A plain value: a number with any bits, a BSTR, or another type with a zero value.
void PlainValue(FuzzInput& input, VARIANT& v, std::uint8_t nKind) {
    std::memset(&v, 0, sizeof v);
    if (nKind < 16) {
        v.vt = kNumbers[nKind];
        v.ullVal = input.QuadWord();
    } else if (nKind < 24) {
        v.vt = VT_BSTR;
        v.bstrVal = AnyBstr(input);
    } else {
        v.vt = input.Word();
        if (v.vt == VT_BSTR || (v.vt & VT_BYREF) != 0) v.vt = VT_EMPTY;  // handled by their own kinds
    }
}

void AnyArgument(FuzzInput& input, VARIANT& v, std::size_t nIndex, Storage& storage) {
    const std::uint8_t nKind = input.Byte() % 48;
    std::memset(&v, 0, sizeof v);
    if (nKind < 26) {
        PlainValue(input, v, nKind);
    } else if (nKind < 42) {
        auto& cell = storage.cells[nIndex];
        const std::vector<std::uint8_t> bytes = input.Bytes(cell.size());
        std::copy(bytes.begin(), bytes.end(), cell.begin());
        v.vt = static_cast<VARTYPE>(VT_BYREF | kNumbers[nKind - 26]);
        v.byref = cell.data();
    } else if (nKind < 44) {
        storage.bstrCells[nIndex] = AnyBstr(input);
        v.vt = VT_BYREF | VT_BSTR;
        v.byref = &storage.bstrCells[nIndex];
    } else if (nKind < 46) {
        PlainValue(input, storage.variantCells[nIndex], input.Byte() % 26);
        v.vt = VT_BYREF | VT_VARIANT;
        v.byref = &storage.variantCells[nIndex];
    } else {
        v.vt = static_cast<VARTYPE>(VT_BYREF | (input.Word() & VT_TYPEMASK));  // null pointer
    }
}

LONGLONG AddressFor(AddressKind kind, bool bNull, Storage& storage, zarn::fuzz::FuzzHost& host,
                    zarn::test::FakeLinkedControl& linked) {
    if (bNull) return 0;
    switch (kind) {
        case AddressKind::ValueTable:
            return reinterpret_cast<LONGLONG>(storage.valueTable.data());
        case AddressKind::CommonTools:
            return reinterpret_cast<LONGLONG>(static_cast<CZARN_OleWndEx*>(&host.tools));
        case AddressKind::LinkedControl:
            return linked.AsLinkPointer();
    }
    return 0;
}

void OneCall(FuzzInput& input, zarn::fuzz::FuzzHost& host, zarn::test::FakeLinkedControl& linked) {
    const std::uint8_t nPick = input.Byte();
    const DISPID nMember =
        nPick < 240 ? kMembers[nPick % std::size(kMembers)] : static_cast<DISPID>(input.DoubleWord());
    const WORD wFlags = input.Word();
    const std::uint8_t nShape = input.Byte();
    const IID riid = (nShape & 1) == 0 ? IID_NULL : IID_IDispatch;
    const UINT cArgs = static_cast<UINT>((nShape >> 4) % (kMaxArgs + 1));
    const UINT cNamed = cArgs == 0 ? 0 : static_cast<UINT>(input.Byte() % (cArgs + 1));

    Storage storage;
    std::array<VARIANT, kMaxArgs> args{};
    std::array<DISPID, kMaxArgs> named{};
    for (UINT i = 0; i < cNamed; ++i) named[i] = static_cast<std::int8_t>(input.Byte());
    for (UINT i = 0; i < cArgs; ++i) AnyArgument(input, args[i], i, storage);
    // The address parameters, wherever they land.
    const std::uint8_t nAddressChoice = input.Byte();
    for (const AddressParam& param : kAddressParams) {
        if (param.nMember != nMember) continue;
        for (UINT i = 0; i < cArgs; ++i) {
            const bool bPositional = i >= cNamed && cArgs - 1 - i == param.nParam;
            const bool bNamed = i < cNamed && named[i] == static_cast<DISPID>(param.nParam);
            if (!bPositional && !bNamed) continue;
            VariantClear(&args[i]);
            args[i].vt = VT_I8;
            args[i].llVal = AddressFor(param.kind, (nAddressChoice & (1u << i)) != 0, storage, host, linked);
        }
    }

    DISPPARAMS params{cArgs > 0 ? args.data() : nullptr, cNamed > 0 ? named.data() : nullptr, cArgs, cNamed};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT uArgErr = 0;
    IDispatch* pDispatch = host.ctrl->GetIDispatch(FALSE);
    const HRESULT hr =
        pDispatch->Invoke(nMember, riid, LOCALE_USER_DEFAULT, wFlags, (nShape & 2) != 0 ? nullptr : &params,
                          (nShape & 4) != 0 ? nullptr : &result, (nShape & 8) != 0 ? nullptr : &exception,
                          (nShape & 8) != 0 ? nullptr : &uArgErr);
    // The packed on-air data is a new CBstr of the caller's (docs/polling.md).
    if (SUCCEEDED(hr) && (nMember == 12 || nMember == 17) && (nShape & 4) == 0 && result.vt == VT_I8)
        delete reinterpret_cast<CBstr*>(result.llVal);
    VariantClear(&result);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    for (UINT i = 0; i < cArgs; ++i) VariantClear(&args[i]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zarn::fuzz::KeepFilesInWorkingFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    FuzzInput input(pData, nSize);
    const std::string strDescription = input.Text();
    zarn::fuzz::FuzzHost host;
    zarn::test::FakeLinkedControl linked;
    host.ConnectTools();
    if (!strDescription.empty()) host.ctrl->ExtractVariableFromCsvData(strDescription.c_str());
    for (int nCalls = 0; nCalls < 16 && !input.Empty(); ++nCalls) {
        OneCall(input, host, linked);
        zplat::AdvanceTime(zplat::Duration(100));  // polling runs between the calls
    }
    return 0;
}
