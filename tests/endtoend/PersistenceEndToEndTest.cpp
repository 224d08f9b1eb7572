// The control's saved data through IPersistStreamInit, and the trace lines of the operations that
// write one, as a host sees them through the module.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/com/ComRuntime.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/Persist.h"
#include "platform/com/Stream.h"
#include "tests/endtoend/HostFixture.h"
#include "tests/support/ZARN_ErrorLogTap.h"

namespace zarn::endtoend {
namespace {

// Adds a persistence interface, a memory stream and a log tap to the host fixture's control. The
// stream is shared state: its position decides what the next Load sees.
class PersistenceEndToEnd : public HostFixture {
protected:
    PersistenceEndToEnd() {
        // A successful QueryInterface adds a reference to the control, which must be released
        // before the control can go.
        EXPECT_EQ(pDispatch->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&pPersist)),
                  S_OK);
        // TRUE lets the stream free its memory block on its last Release.
        EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &pStream), S_OK);
    }
    // Runs before HostFixture's destructor. The null checks matter because a test may already have
    // given up pPersist.
    ~PersistenceEndToEnd() override {
        if (pStream != nullptr) pStream->Release();
        if (pPersist != nullptr) pPersist->Release();
    }

    // Reads at most 64 bytes from the start, trims to the count really read, then rewinds so that
    // a following Load starts at the first byte.
    std::vector<BYTE> StreamBytes() {
        LARGE_INTEGER zero{};
        pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
        std::vector<BYTE> bytes(64);
        ULONG cbRead = 0;
        pStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &cbRead);
        bytes.resize(cbRead);
        pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
        return bytes;
    }

    // Takes a fresh stream rather than overwriting, so a shorter content keeps no tail of the
    // longer one before it.
    void Rewrite(std::vector<BYTE> bytes) {
        pStream->Release();
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &pStream), S_OK);
        ULONG cbWritten = 0;
        pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &cbWritten);
        LARGE_INTEGER zero{};
        pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
    }

    // Demands exactly one line equal to the whole text; a missing line and a repeated one both
    // fail.
    bool Traced(const std::string& strOperation) const {
        const auto texts = log.Texts();
        return std::count(texts.begin(), texts.end(), "CZARN_DataManagerCtrl::" + strOperation) == 1;
    }

    zarn::ErrorLogTap log;
    IPersistStreamInit* pPersist = nullptr;
    IStream* pStream = nullptr;
};

TEST_F(PersistenceEndToEnd, SavedDataCarryTheVersionAndNothingElseOfTheControlsOwn) {
    CLSID clsid{};
    EXPECT_EQ(pPersist->GetClassID(&clsid), S_OK);
    CLSID registered{};
    EXPECT_EQ(CLSIDFromProgID(u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1", &registered), S_OK);
    EXPECT_TRUE(clsid == registered);

    ASSERT_EQ(pPersist->Save(pStream, TRUE), S_OK);
    EXPECT_TRUE(Traced("DoPropExchange"));
    // The byte count, the version 0x20000, then the base's extent (one inch: 2540 x 2540).
    const std::vector<BYTE> expected = {12,   0,    0, 0, 0x00, 0x00, 0x02, 0x00,
                                        0xEC, 0x09, 0, 0, 0xEC, 0x09, 0,    0};
    EXPECT_EQ(StreamBytes(), expected);
    // Works without a seek here because StreamBytes left the stream at its start.
    EXPECT_EQ(pPersist->Load(pStream), S_OK);
    EXPECT_EQ(pPersist->IsDirty(), S_FALSE);
}

TEST_F(PersistenceEndToEnd, DataOfAnotherVersionAreConvertedAndShortDataRefused) {
    // Older data (1.0) are taken, as the control converts older versions.
    Rewrite({12, 0, 0, 0, 0x00, 0x00, 0x01, 0x00, 1, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_EQ(pPersist->Load(pStream), S_OK);
    // A stream that ends inside the data.
    Rewrite({12, 0, 0, 0, 0x00, 0x00, 0x02, 0x00});
    // The count promises 12 bytes, but only the 4 of the version follow.
    EXPECT_EQ(pPersist->Load(pStream), E_FAIL);
    // A count beyond any control's data.
    Rewrite({0xFF, 0xFF, 0xFF, 0x7F});
    // Little-endian 0x7FFFFFFF, that is 2147483647 bytes, with nothing behind it.
    EXPECT_EQ(pPersist->Load(pStream), E_FAIL);
}

TEST_F(PersistenceEndToEnd, ResettingTracesAndGivesTheDefaults) {
    // Drops earlier lines, so that Traced counts only what InitNew writes.
    log.Clear();
    EXPECT_EQ(pPersist->InitNew(), S_OK);
    EXPECT_TRUE(Traced("OnResetState"));
    SIZEL extent{};
    EXPECT_EQ(pOleObject->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 2540);
    // Reuses extent.cx as the 32-bit output, overwriting the 2540 checked above.
    EXPECT_EQ(pOleObject->GetMiscStatus(DVASPECT_CONTENT, reinterpret_cast<DWORD*>(&extent.cx)), S_OK);
    EXPECT_EQ(static_cast<DWORD>(extent.cx), 0x20191u);
}

TEST_F(PersistenceEndToEnd, TheOperationsThatTraceWriteOneLineEach) {
    log.Clear();
    Expect(u"AddVariable", {Arg(u"X")});
    Expect(u"SetSingleValue", {Arg(u"c"), Arg(u"X"), Arg(LONG{1}), Arg(SHORT{0})});
    Expect(u"GetSingleValue", {Arg(u"X"), Arg(SHORT{0})});
    EXPECT_TRUE(Traced("AddVariable"));
    EXPECT_TRUE(Traced("SetSingleValue"));
    EXPECT_EQ(log.Texts().size(), 2u);  // GetSingleValue writes none
    // The test's own reference must go first, or the control would outlive ReleaseControl and its
    // destructor would trace nothing. The null keeps the fixture from releasing twice.
    pPersist->Release();
    pPersist = nullptr;
    ReleaseControl();
    EXPECT_TRUE(Traced("~CZARN_DataManagerCtrl"));
}

}  // namespace
}  // namespace zarn::endtoend
