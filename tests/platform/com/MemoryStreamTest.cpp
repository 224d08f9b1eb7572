// The memory stream a host saves a control into: reading back what was written, seeking within
// and past the end, resizing, clones sharing the bytes, copies, and the refused arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/com/MemoryStream.h"

namespace {

// IDispatch's: a stream is not one.
constexpr IID kOtherInterface = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Seek takes the union and not a plain number. This one is signed, since a move can go backwards.
LARGE_INTEGER Offset(LONGLONG n) {
    LARGE_INTEGER li;
    li.QuadPart = n;
    return li;
}

// The unsigned counterpart, for sizes and byte counts.
ULARGE_INTEGER Size(ULONGLONG n) {
    ULARGE_INTEGER uli;
    uli.QuadPart = n;
    return uli;
}

// Each test starts with a new, empty stream at position 0, on which the fixture holds the single
// reference. A test must give back every reference it takes on m_stream, because TearDown expects
// its own Release to be the last.
class MemoryStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &m_stream), S_OK); }
    void TearDown() override {
        // TearDown runs even when the ASSERT in SetUp failed, and one test releases the stream
        // itself and sets the member to null.
        if (m_stream != nullptr) {
            EXPECT_EQ(m_stream->Release(), 0u);
        }
    }

    // A failed ASSERT in a helper leaves only the helper; the calling test is marked as failed but
    // runs on.
    void Write(IStream* stream, const std::string& bytes) {
        ULONG written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
        ASSERT_EQ(written, bytes.size());
    }
    // A short read still has to return S_OK, so the count is the only sign of it: the buffer
    // starts at cb bytes and is cut to what arrived.
    std::string Read(IStream* stream, ULONG cb) {
        std::string bytes(cb, '\0');
        ULONG read = 0;
        EXPECT_EQ(stream->Read(bytes.data(), cb, &read), S_OK);
        bytes.resize(read);
        return bytes;
    }
    // A move of 0 from the current position reports it without changing it, so this can be called
    // between any two steps.
    ULONGLONG Position(IStream* stream) {
        ULARGE_INTEGER position{};
        EXPECT_EQ(stream->Seek(Offset(0), STREAM_SEEK_CUR, &position), S_OK);
        return position.QuadPart;
    }
    ULONGLONG SizeOf(IStream* stream) {
        STATSTG stat{};
        EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
        return stat.cbSize.QuadPart;
    }

    IStream* m_stream = nullptr;
};

TEST_F(MemoryStreamTest, ReadsBackWhatWasWritten) {
    Write(m_stream, "control data");
    EXPECT_EQ(Position(m_stream), 12u);
    EXPECT_EQ(SizeOf(m_stream), 12u);
    ASSERT_EQ(m_stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Read(m_stream, 7), "control");
    // A read past the end gives what is there and succeeds; at the end it gives nothing.
    EXPECT_EQ(Read(m_stream, 100), " data");
    EXPECT_EQ(Read(m_stream, 10), "");
    // Zero bytes and no count wanted are fine.
    EXPECT_EQ(m_stream->Read(nullptr, 0, nullptr), S_OK);
    EXPECT_EQ(m_stream->Write(nullptr, 0, nullptr), S_OK);
    EXPECT_EQ(SizeOf(m_stream), 12u);
}

// Four back from the end of 6 bytes is position 2, so "XY" replaces "cd" and the length stays 6.
TEST_F(MemoryStreamTest, OverwritesInThePlaceOfThePosition) {
    Write(m_stream, "abcdef");
    ASSERT_EQ(m_stream->Seek(Offset(-4), STREAM_SEEK_END, nullptr), S_OK);
    Write(m_stream, "XY");
    ASSERT_EQ(m_stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Read(m_stream, 6), "abXYef");
}

TEST_F(MemoryStreamTest, Seeking) {
    Write(m_stream, "0123456789");
    struct Case {
        const char* what;
        LONGLONG move;
        DWORD origin;
        HRESULT hr;
        // The rows depend on each other: each starts where the one before left the stream, and the
        // first absolute move makes the 10 left by Write irrelevant. Inserting or reordering rows
        // changes the expected positions.
        ULONGLONG position;  // afterwards, also when refused
    };
    // Traced on 10 bytes: 3, then 3 + 2 = 5, then 5 - 5 = 0, and -1 from there is refused and
    // stays at 0. 10 + 5 = 15 is accepted, and the last three are refused with the position still
    // at 15. LLONG_MIN has no positive counterpart, so code that negated the move would overflow.
    const Case cases[] = {
        {"from the start", 3, STREAM_SEEK_SET, S_OK, 3},
        {"forward from here", 2, STREAM_SEEK_CUR, S_OK, 5},
        {"back from here", -5, STREAM_SEEK_CUR, S_OK, 0},
        {"before the start", -1, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 0},
        {"back from the end", -10, STREAM_SEEK_END, S_OK, 0},
        {"before the start from the end", -11, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 0},
        {"past the end", 5, STREAM_SEEK_END, S_OK, 15},
        {"far before the start", LLONG_MIN, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 15},
        {"beyond what a stream holds", 0x100000000LL, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 15},
        {"unknown origin", 0, 3, STG_E_INVALIDFUNCTION, 15},
    };
    for (const Case& c : cases) {
        // 999 is no expected position, so a successful Seek that reports nothing is noticed. What
        // a refused one reports is left open.
        ULARGE_INTEGER reported = Size(999);
        EXPECT_EQ(m_stream->Seek(Offset(c.move), c.origin, &reported), c.hr) << c.what;
        if (SUCCEEDED(c.hr)) {
            EXPECT_EQ(reported.QuadPart, c.position) << c.what;
        }
        EXPECT_EQ(Position(m_stream), c.position) << c.what;
    }
    EXPECT_EQ(SizeOf(m_stream), 10u);  // seeking past the end does not grow the stream
}

// The write lands at 2 + 3 = 5, so bytes 2 to 4 are the gap and the stream is 6 bytes long.
TEST_F(MemoryStreamTest, WritingPastTheEndFillsTheGapWithZeros) {
    Write(m_stream, "ab");
    ASSERT_EQ(m_stream->Seek(Offset(3), STREAM_SEEK_END, nullptr), S_OK);
    Write(m_stream, "z");
    ASSERT_EQ(m_stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    // The length 6 must be given: built from the literal alone, the string would end at the first
    // zero.
    EXPECT_EQ(Read(m_stream, 10), std::string("ab\0\0\0z", 6));
}

TEST_F(MemoryStreamTest, SetSize) {
    Write(m_stream, "abcdef");
    ASSERT_EQ(m_stream->SetSize(Size(3)), S_OK);
    EXPECT_EQ(SizeOf(m_stream), 3u);
    EXPECT_EQ(Position(m_stream), 6u);  // the position stays, now past the end
    EXPECT_EQ(Read(m_stream, 1), "");
    // Growing again from 3 to 5 must give zeros, not the "de" that stood there before the cut.
    ASSERT_EQ(m_stream->SetSize(Size(5)), S_OK);
    ASSERT_EQ(m_stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Read(m_stream, 10), std::string("abc\0\0", 5));
    EXPECT_EQ(m_stream->SetSize(Size(0x100000000ULL)), STG_E_MEDIUMFULL);
    EXPECT_EQ(SizeOf(m_stream), 5u);
}

// Position 0xFFFFFFFF is itself accepted, but one byte there would make the stream 0x100000000
// bytes long, the size SetSize refuses. The count starts at 7 so that the 0 must come from Write,
// and the size shows that no gap was filled.
TEST_F(MemoryStreamTest, WriteBeyondTheLimitIsRefusedWhole) {
    ASSERT_EQ(m_stream->Seek(Offset(0xFFFFFFFFLL), STREAM_SEEK_SET, nullptr), S_OK);
    ULONG written = 7;
    EXPECT_EQ(m_stream->Write("x", 1, &written), STG_E_MEDIUMFULL);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(SizeOf(m_stream), 0u);
}

TEST_F(MemoryStreamTest, CloneSharesTheBytesWithItsOwnPosition) {
    Write(m_stream, "shared");
    IStream* clone = nullptr;
    ASSERT_EQ(m_stream->Clone(&clone), S_OK);
    // The clone starts at the position the original has at that moment; from then on each moves
    // alone.
    EXPECT_EQ(Position(clone), 6u);
    ASSERT_EQ(clone->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Position(m_stream), 6u);
    Write(m_stream, "!");
    EXPECT_EQ(Read(clone, 10), "shared!");
    // The bytes live as long as any stream over them.
    EXPECT_EQ(m_stream->Release(), 0u);
    // Keeps TearDown from releasing the stream a second time.
    m_stream = nullptr;
    ASSERT_EQ(clone->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Read(clone, 3), "sha");
    EXPECT_EQ(clone->Release(), 0u);
}

// The first copy takes "23456" from position 2 and leaves the source at 7, the second takes the 3
// bytes left. Both write at the target's own position, so the pieces join up there.
TEST_F(MemoryStreamTest, CopyTo) {
    Write(m_stream, "0123456789");
    IStream* target = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &target), S_OK);
    ASSERT_EQ(m_stream->Seek(Offset(2), STREAM_SEEK_SET, nullptr), S_OK);
    ULARGE_INTEGER read{};
    ULARGE_INTEGER written{};
    ASSERT_EQ(m_stream->CopyTo(target, Size(5), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 5u);
    EXPECT_EQ(written.QuadPart, 5u);
    EXPECT_EQ(Position(m_stream), 7u);
    // More than there is: what is left.
    ASSERT_EQ(m_stream->CopyTo(target, Size(1000), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 3u);
    ASSERT_EQ(target->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Read(target, 100), "23456789");
    EXPECT_EQ(target->Release(), 0u);
    EXPECT_EQ(m_stream->CopyTo(nullptr, Size(1), nullptr, nullptr), STG_E_INVALIDPOINTER);
}

TEST_F(MemoryStreamTest, CopyToAcrossManyBuffers) {
    // Larger than the copy buffer, so the copy goes in several pieces.
    std::string bytes(200000, '\0');
    // The repeating alphabet makes a lost piece visible, unless its length is a multiple of 26;
    // equal bytes would show only a wrong total.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    Write(m_stream, bytes);
    ASSERT_EQ(m_stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    IStream* target = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &target), S_OK);
    ULARGE_INTEGER written{};
    // The largest count there is asks for everything up to the end; adding it to a position would
    // overflow.
    ASSERT_EQ(m_stream->CopyTo(target, Size(~0ULL), nullptr, &written), S_OK);
    EXPECT_EQ(written.QuadPart, bytes.size());
    ASSERT_EQ(target->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(Read(target, static_cast<ULONG>(bytes.size())), bytes);
    EXPECT_EQ(target->Release(), 0u);
}

TEST_F(MemoryStreamTest, StatCommitRevertAndLocks) {
    Write(m_stream, "abc");
    STATSTG stat;
    // Filled with 0xFF so that the null name and the other values can only come from Stat.
    std::memset(&stat, 0xFF, sizeof stat);
    ASSERT_EQ(m_stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.pwcsName, nullptr);  // nothing for the caller to free
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(stat.cbSize.QuadPart, 3u);
    EXPECT_EQ(m_stream->Stat(&stat, 7), STG_E_INVALIDFLAG);
    EXPECT_EQ(m_stream->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
    EXPECT_EQ(m_stream->Commit(STGC_DEFAULT), S_OK);
    // Revert undoes nothing: the 3 bytes written stay, as the size below shows.
    EXPECT_EQ(m_stream->Revert(), S_OK);
    EXPECT_EQ(SizeOf(m_stream), 3u);
    EXPECT_EQ(m_stream->LockRegion(Size(0), Size(1), LOCK_EXCLUSIVE), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(m_stream->UnlockRegion(Size(0), Size(1), LOCK_EXCLUSIVE), STG_E_INVALIDFUNCTION);
}

TEST_F(MemoryStreamTest, NullBuffersAreRefused) {
    ULONG count = 9;
    EXPECT_EQ(m_stream->Write(nullptr, 1, &count), STG_E_INVALIDPOINTER);
    EXPECT_EQ(count, 0u);
    // Set again, since the refused Write has just put 0 there and a Read that left the count alone
    // would otherwise pass.
    count = 9;
    EXPECT_EQ(m_stream->Read(nullptr, 1, &count), STG_E_INVALIDPOINTER);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(m_stream->Clone(nullptr), STG_E_INVALIDPOINTER);
}

// The three interfaces form one line of inheritance and are all answered with the same pointer.
// The Release after each query returns 1, so the query added exactly one reference.
TEST_F(MemoryStreamTest, InterfacesAndReferences) {
    void* p = nullptr;
    for (const IID* iid : {&IID_IUnknown, &IID_ISequentialStream, &IID_IStream}) {
        ASSERT_EQ(m_stream->QueryInterface(*iid, &p), S_OK);
        EXPECT_EQ(p, m_stream);
        EXPECT_EQ(m_stream->Release(), 1u);
    }
    // Not null beforehand, so the refused query has to clear it itself.
    p = m_stream;
    EXPECT_EQ(m_stream->QueryInterface(kOtherInterface, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(m_stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
    EXPECT_EQ(m_stream->AddRef(), 2u);
    EXPECT_EQ(m_stream->Release(), 1u);
}

TEST(CreateStreamOnHGlobal, OnlyTheNullHandle) {
    // Neither this pointer nor the handle refers to real memory; they are only there to be
    // overwritten and to be refused, and must not be followed.
    IStream* stream = reinterpret_cast<IStream*>(0x1);
    HGLOBAL handle = reinterpret_cast<HGLOBAL>(0x1000);
    EXPECT_EQ(CreateStreamOnHGlobal(handle, TRUE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
    // Without delete-on-release the stream still frees its memory: it has no handle to leave.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &stream), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("x", 1, &written), S_OK);
    EXPECT_EQ(stream->Release(), 0u);
}

}  // namespace
