// Error objects and the thread's slot: what an object holds, that GetErrorInfo hands the object
// over once, that SetErrorInfo replaces and lets go, and that each thread has its own slot.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"

namespace {

// An error object that counts its references and never frees itself.
class CountedErrorInfo final : public IErrorInfo {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefs; }
    HRESULT STDMETHODCALLTYPE GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD*) override { return E_NOTIMPL; }
    std::atomic<ULONG> m_nRefs{1};
};

std::u16string Text(BSTR bstr) {
    std::u16string text = bstr != nullptr ? std::u16string(bstr, SysStringLen(bstr)) : u"(null)";
    SysFreeString(bstr);
    return text;
}

TEST(ErrorInfo, AnObjectKeepsCopiesOfWhatItIsGiven) {
    ICreateErrorInfo* pCreate = nullptr;
    ASSERT_EQ(CreateErrorInfo(&pCreate), S_OK);
    IErrorInfo* pInfo = nullptr;
    ASSERT_EQ(pCreate->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&pInfo)), S_OK);

    // Empty at first.
    GUID guid = IID_IDispatch;
    BSTR bstr = nullptr;
    DWORD dwContext = 7;
    EXPECT_EQ(pInfo->GetGUID(&guid), S_OK);
    EXPECT_TRUE(guid == IID_NULL);
    EXPECT_EQ(pInfo->GetSource(&bstr), S_OK);
    EXPECT_EQ(bstr, nullptr);
    EXPECT_EQ(pInfo->GetHelpContext(&dwContext), S_OK);
    EXPECT_EQ(dwContext, 0u);

    char16_t szSource[] = u"Probe.1";
    EXPECT_EQ(pCreate->SetGUID(IID_IDispatch), S_OK);
    EXPECT_EQ(pCreate->SetSource(szSource), S_OK);
    EXPECT_EQ(pCreate->SetDescription(const_cast<LPOLESTR>(u"It failed.")), S_OK);
    EXPECT_EQ(pCreate->SetHelpFile(const_cast<LPOLESTR>(u"probe.hlp")), S_OK);
    EXPECT_EQ(pCreate->SetHelpContext(42), S_OK);
    szSource[0] = u'X';  // the object holds its own copy
    EXPECT_EQ(pInfo->GetGUID(&guid), S_OK);
    EXPECT_TRUE(guid == IID_IDispatch);
    EXPECT_EQ(pInfo->GetSource(&bstr), S_OK);
    EXPECT_EQ(Text(bstr), u"Probe.1");
    EXPECT_EQ(pInfo->GetDescription(&bstr), S_OK);
    EXPECT_EQ(Text(bstr), u"It failed.");
    EXPECT_EQ(pInfo->GetHelpFile(&bstr), S_OK);
    EXPECT_EQ(Text(bstr), u"probe.hlp");
    EXPECT_EQ(pInfo->GetHelpContext(&dwContext), S_OK);
    EXPECT_EQ(dwContext, 42u);
    // A null text clears.
    EXPECT_EQ(pCreate->SetHelpFile(nullptr), S_OK);
    EXPECT_EQ(pInfo->GetHelpFile(&bstr), S_OK);
    EXPECT_EQ(bstr, nullptr);

    // One object behind both interfaces; nothing else answered.
    IUnknown* pFromCreate = nullptr;
    IUnknown* pFromInfo = nullptr;
    ASSERT_EQ(pCreate->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pFromCreate)), S_OK);
    ASSERT_EQ(pInfo->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pFromInfo)), S_OK);
    EXPECT_EQ(pFromCreate, pFromInfo);
    void* pOther = &guid;
    EXPECT_EQ(pInfo->QueryInterface(IID_IDispatch, &pOther), E_NOINTERFACE);
    EXPECT_EQ(pOther, nullptr);
    EXPECT_EQ(pInfo->GetSource(nullptr), E_INVALIDARG);
    EXPECT_EQ(pInfo->GetGUID(nullptr), E_INVALIDARG);
    EXPECT_EQ(pInfo->GetHelpContext(nullptr), E_INVALIDARG);
    EXPECT_EQ(CreateErrorInfo(nullptr), E_INVALIDARG);

    pFromCreate->Release();
    pFromInfo->Release();
    pInfo->Release();
    EXPECT_EQ(pCreate->Release(), 0u);
}

TEST(ErrorInfo, TheThreadsSlotHandsTheObjectOverOnce) {
    CountedErrorInfo first;
    CountedErrorInfo second;
    IErrorInfo* pTaken = &second;
    EXPECT_EQ(GetErrorInfo(0, &pTaken), S_FALSE);
    EXPECT_EQ(pTaken, nullptr);
    EXPECT_EQ(GetErrorInfo(0, nullptr), E_INVALIDARG);

    EXPECT_EQ(SetErrorInfo(0, &first), S_OK);
    EXPECT_EQ(first.m_nRefs, 2u);
    // A new one replaces it and lets the first go.
    EXPECT_EQ(SetErrorInfo(0, &second), S_OK);
    EXPECT_EQ(first.m_nRefs, 1u);
    EXPECT_EQ(second.m_nRefs, 2u);
    // Taking it hands the slot's reference over and leaves the slot empty.
    EXPECT_EQ(GetErrorInfo(0, &pTaken), S_OK);
    EXPECT_EQ(pTaken, &second);
    EXPECT_EQ(second.m_nRefs, 2u);
    pTaken->Release();
    EXPECT_EQ(GetErrorInfo(0, &pTaken), S_FALSE);
    EXPECT_EQ(pTaken, nullptr);
    // Null clears, letting go.
    EXPECT_EQ(SetErrorInfo(0, &first), S_OK);
    EXPECT_EQ(SetErrorInfo(0, nullptr), S_OK);
    EXPECT_EQ(first.m_nRefs, 1u);
    EXPECT_EQ(GetErrorInfo(0, &pTaken), S_FALSE);
}

TEST(ErrorInfo, EachThreadHasItsOwnSlotAndLetsItGoWhenItEnds) {
    CountedErrorInfo mine;
    CountedErrorInfo theirs;
    SetErrorInfo(0, &mine);
    HRESULT hrSeen = S_OK;
    std::thread other([&] {
        IErrorInfo* pSeen = nullptr;
        hrSeen = GetErrorInfo(0, &pSeen);
        SetErrorInfo(0, &theirs);  // never taken: the thread's end lets it go
    });
    other.join();
    EXPECT_EQ(hrSeen, S_FALSE);
    EXPECT_EQ(theirs.m_nRefs, 1u);
    IErrorInfo* pTaken = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &pTaken), S_OK);
    EXPECT_EQ(pTaken, &mine);
    pTaken->Release();
}

}  // namespace
