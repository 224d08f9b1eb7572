/*
 * Implements IStream over a growable byte vector and hands it out through CreateStreamOnHGlobal.
 * Each stream has its own position and reference count, while the vector is shared with its
 * clones, so a Write or SetSize through one shows in the others. Write and SetSize change the
 * vector's size through Resize, which turns a failed allocation into an HRESULT.
 */
#include "platform/com/MemoryStream.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace zplat {

namespace {

// The bytes of a stream and of its clones: each holds a reference and its own position.
using Bytes = std::vector<BYTE>;

// A handle's memory is addressed in 32 bits; the stream keeps that limit.
constexpr std::uint64_t kMaxSize = std::numeric_limits<DWORD>::max();

// Copies go through a buffer of this size, so copying a stream into itself reads bytes before
// the write moves them.
constexpr std::size_t kCopyChunk = 64 * 1024;

class MemoryStream final : public IStream {
public:
    explicit MemoryStream(std::shared_ptr<Bytes> bytes, std::uint64_t position = 0)
        : m_bytes(std::move(bytes)), m_position(position) {}
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
            *ppvObject = static_cast<IStream*>(this);
            // The pointer handed out carries its own reference, which the caller must release.
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }

    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because the member no longer exists once the object is
        // deleted.
        const ULONG remaining = --m_references;
        if (remaining == 0) delete this;
        return remaining;
    }

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead != nullptr) *pcbRead = 0;
        if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
        const Bytes& bytes = *m_bytes;
        // The position may lie past the end, after a Seek or after a SetSize that shrank the
        // bytes, and the test keeps the unsigned subtraction from wrapping. With 10 bytes and
        // position 7, a request for 5 gets 3.
        const std::uint64_t available = m_position < bytes.size() ? bytes.size() - m_position : 0;
        const auto count = static_cast<ULONG>(std::min<std::uint64_t>(cb, available));
        if (count != 0) std::memcpy(pv, bytes.data() + m_position, count);
        m_position += count;
        if (pcbRead != nullptr) *pcbRead = count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten != nullptr) *pcbWritten = 0;
        // Comes before the pointer check and the growth, so an empty write accepts a null pv and
        // does not extend the stream, even with the position past the end.
        if (cb == 0) return S_OK;
        if (pv == nullptr) return STG_E_INVALIDPOINTER;
        const std::uint64_t end = m_position + cb;  // both at most 2^32: no overflow
        if (end > kMaxSize) return STG_E_MEDIUMFULL;
        // A write past the end grows the vector first: 4 bytes at position 8 of a 5-byte stream
        // make it 12 long, with zeros in 5 to 7. If growth fails, the position stays where it was.
        if (end > m_bytes->size()) {
            const HRESULT hr = Resize(end);
            if (FAILED(hr)) return hr;
        }
        std::memmove(m_bytes->data() + m_position, pv, cb);
        m_position = end;
        if (pcbWritten != nullptr) *pcbWritten = cb;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                                   ULARGE_INTEGER* plibNewPosition) override {
        std::uint64_t base = 0;
        switch (dwOrigin) {
            case STREAM_SEEK_SET:
                base = 0;
                break;
            case STREAM_SEEK_CUR:
                base = m_position;
                break;
            case STREAM_SEEK_END:
                base = m_bytes->size();
                break;
            default:
                return STG_E_INVALIDFUNCTION;
        }
        // Before the start is an error; past the end is allowed (a later write fills the gap
        // with zeros), up to the stream's limit.
        const std::int64_t move = dlibMove.QuadPart;
        std::uint64_t position = 0;
        if (move < 0) {
            // Negating in unsigned arithmetic gives the right magnitude even for the lowest 64-bit
            // value, whose negation does not fit the signed type.
            const std::uint64_t back = 0 - static_cast<std::uint64_t>(move);
            if (back > base) return STG_E_INVALIDFUNCTION;
            position = base - back;
        } else {
            // Compares the move with the room left instead of adding first, so the sum cannot
            // overflow. From a base of kMaxSize - 10, a move of 10 is accepted and 11 is refused.
            if (static_cast<std::uint64_t>(move) > kMaxSize - std::min(base, kMaxSize)) {
                return STG_E_INVALIDFUNCTION;
            }
            position = base + static_cast<std::uint64_t>(move);
        }
        // Set only after the checks, so a refused seek leaves the position unchanged.
        m_position = position;
        if (plibNewPosition != nullptr) plibNewPosition->QuadPart = position;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) override {
        if (libNewSize.QuadPart > kMaxSize) return STG_E_MEDIUMFULL;
        // The position is not adjusted: after shrinking below it, Read gives no bytes until a Seek
        // moves it back or the stream grows again.
        return Resize(libNewSize.QuadPart);
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override {
        if (pcbRead != nullptr) pcbRead->QuadPart = 0;
        if (pcbWritten != nullptr) pcbWritten->QuadPart = 0;
        if (pstm == nullptr) return STG_E_INVALIDPOINTER;
        std::vector<BYTE> buffer;
        try {
            buffer.resize(kCopyChunk);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        std::uint64_t remaining = cb.QuadPart;
        std::uint64_t nRead = 0;
        std::uint64_t nWritten = 0;
        HRESULT hr = S_OK;
        while (remaining != 0) {
            ULONG got = 0;
            Read(buffer.data(), static_cast<ULONG>(std::min<std::uint64_t>(remaining, kCopyChunk)), &got);
            // Read answers S_OK at the end too, so a count of zero is what stops a copy whose cb
            // exceeds the bytes left.
            if (got == 0) break;
            nRead += got;
            remaining -= got;
            ULONG put = 0;
            hr = pstm->Write(buffer.data(), got, &put);
            // Added before the failure test, so the totals include whatever a failing Write
            // reports as written.
            nWritten += put;
            if (FAILED(hr)) break;
        }
        if (pcbRead != nullptr) pcbRead->QuadPart = nRead;
        if (pcbWritten != nullptr) pcbWritten->QuadPart = nWritten;
        return hr;
    }

    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }

    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override {
        if (pstatstg == nullptr) return STG_E_INVALIDPOINTER;
        if (grfStatFlag != STATFLAG_DEFAULT && grfStatFlag != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
        // Zeroing leaves the name pointer null under either flag, so the caller has no name to
        // free.
        std::memset(pstatstg, 0, sizeof *pstatstg);
        pstatstg->type = STGTY_STREAM;
        pstatstg->cbSize.QuadPart = m_bytes->size();
        pstatstg->grfMode = STGM_READWRITE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override {
        if (ppstm == nullptr) return STG_E_INVALIDPOINTER;
        *ppstm = nullptr;
        // The clone starts at this stream's current position, with one reference that belongs to
        // the caller.
        auto* pClone = new (std::nothrow) MemoryStream(m_bytes, m_position);
        if (pClone == nullptr) return E_OUTOFMEMORY;
        *ppstm = pClone;
        return S_OK;
    }

private:
    // Private, so the object can end only through Release and cannot be put on the stack.
    ~MemoryStream() = default;

    HRESULT Resize(std::uint64_t size) {
        try {
            m_bytes->resize(static_cast<std::size_t>(size));  // new bytes are zeros
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    // Freed when the last stream that shares it goes, so a clone may outlive the stream it came
    // from.
    std::shared_ptr<Bytes> m_bytes;
    // May exceed the size of the bytes but never kMaxSize; Seek and Write keep that limit, on
    // which the addition in Write relies.
    std::uint64_t m_position;
    // Starts at one, the creator's reference, so creating a stream needs no AddRef.
    std::atomic<ULONG> m_references{1};
};

}  // namespace

}  // namespace zplat

STDAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL /*fDeleteOnRelease*/, LPSTREAM* ppstm) {
    if (ppstm == nullptr) return E_INVALIDARG;
    *ppstm = nullptr;
    if (hGlobal != nullptr) return E_INVALIDARG;
    // Both the vector and the stream object are allocated here. If either allocation throws, the
    // assignment does not happen and *ppstm stays null.
    try {
        *ppstm = new zplat::MemoryStream(std::make_shared<zplat::Bytes>());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
