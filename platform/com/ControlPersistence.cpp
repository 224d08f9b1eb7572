// IPersistStreamInit and ISpecifyPropertyPages of a control.
#include <cstring>
#include <limits>
#include <vector>

#include "platform/com/COleControl.h"
#include "platform/com/Stream.h"
#include "platform/com/TaskMemory.h"

namespace zplat::detail {

namespace {

// Reads exactly cb bytes; a stream that ends first is data too short.
HRESULT ReadExactly(IStream& stream, void* pv, ULONG cb) {
    // Read may succeed and still deliver fewer bytes than asked for, so the count is compared as
    // well as the HRESULT.
    ULONG cbRead = 0;
    const HRESULT hr = stream.Read(pv, cb, &cbRead);
    if (FAILED(hr)) return hr;
    return cbRead == cb ? S_OK : E_FAIL;
}

HRESULT WriteExactly(IStream& stream, const void* pv, ULONG cb) {
    ULONG cbWritten = 0;
    const HRESULT hr = stream.Write(pv, cb, &cbWritten);
    if (FAILED(hr)) return hr;
    return cbWritten == cb ? S_OK : E_FAIL;
}

// A sane bound for a control's saved data: the count comes from the stream.
constexpr ULONG kMaxSavedBytes = 1u << 20;

}  // namespace

HRESULT ControlPersistStreamInit::GetClassID(CLSID* pClassID) {
    if (pClassID == nullptr) return E_POINTER;
    return m_owner.GetClassID(pClassID);
}

HRESULT ControlPersistStreamInit::IsDirty() {
    // Nothing the control saves changes after loading: it has no properties of its own.
    return S_FALSE;
}

HRESULT ControlPersistStreamInit::Load(LPSTREAM pStm) {
    if (pStm == nullptr) return E_POINTER;
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    BYTE count[4] = {};
    HRESULT hr = ReadExactly(*pStm, count, sizeof count);
    if (FAILED(hr)) return hr;
    // Built byte by byte, the count does not depend on the machine's byte order: 10 01 00 00 in
    // hex gives 0x110, or 272. The casts come before the shifts because a BYTE would be promoted
    // to a signed int, which a top byte of 0x80 or more would overflow.
    const ULONG cb = static_cast<ULONG>(count[0]) | (static_cast<ULONG>(count[1]) << 8) |
                     (static_cast<ULONG>(count[2]) << 16) | (static_cast<ULONG>(count[3]) << 24);
    // Checked before the vector is sized, so a damaged count cannot ask for gigabytes. Exactly
    // 1,048,576 bytes still pass.
    if (cb > kMaxSavedBytes) return E_FAIL;
    std::vector<BYTE> bytes(cb);
    hr = ReadExactly(*pStm, bytes.data(), cb);
    if (FAILED(hr)) return hr;
    // The control sees the data only once all of it has arrived; a stream that breaks off earlier
    // leaves its state untouched.
    return m_owner.LoadState(bytes.data(), bytes.size()) ? S_OK : E_FAIL;
}

HRESULT ControlPersistStreamInit::Save(LPSTREAM pStm, BOOL) {
    if (pStm == nullptr) return E_POINTER;
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    // The state is gathered first because its length has to precede it in the stream. If the
    // second write fails, the count is already written.
    const std::vector<BYTE> bytes = m_owner.SaveState();
    const auto cb = static_cast<ULONG>(bytes.size());
    const BYTE count[4] = {static_cast<BYTE>(cb), static_cast<BYTE>(cb >> 8), static_cast<BYTE>(cb >> 16),
                           static_cast<BYTE>(cb >> 24)};
    const HRESULT hr = WriteExactly(*pStm, count, sizeof count);
    if (FAILED(hr)) return hr;
    return WriteExactly(*pStm, bytes.data(), cb);
}

HRESULT ControlPersistStreamInit::GetSizeMax(ULARGE_INTEGER* pCbSize) {
    if (pCbSize == nullptr) return E_POINTER;
    // The 4 is the byte count Save puts in front: 20 bytes of state give 24.
    pCbSize->QuadPart = 4 + m_owner.SaveState().size();
    return S_OK;
}

HRESULT ControlPersistStreamInit::InitNew() {
    if (!m_owner.IsOwnerThread()) return RPC_E_WRONG_THREAD;
    m_owner.OnResetState();
    return S_OK;
}

HRESULT ControlSpecifyPropertyPages::GetPages(CAUUID* pPages) {
    if (pPages == nullptr) return E_POINTER;
    // Emptied first, so the early returns below hand back a valid empty list.
    pPages->cElems = 0;
    pPages->pElems = nullptr;
    ULONG cPages = 0;
    const CLSID* pIds = m_owner.GetPropPageIDs(cPages);
    if (cPages == 0 || pIds == nullptr) return S_OK;
    // The caller frees this array with CoTaskMemFree, so it gets a copy and not the control's own
    // list.
    auto* pCopy = static_cast<GUID*>(CoTaskMemAlloc(cPages * sizeof(GUID)));
    if (pCopy == nullptr) return E_OUTOFMEMORY;
    std::memcpy(pCopy, pIds, cPages * sizeof(GUID));
    pPages->cElems = cPages;
    pPages->pElems = pCopy;
    return S_OK;
}

}  // namespace zplat::detail
