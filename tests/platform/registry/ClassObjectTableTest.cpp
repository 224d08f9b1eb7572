// Classes the process registers itself (CoRegisterClassObject): found by CLSID before the
// registry, for the contexts and as often as the flags say, revoked with their references given
// back, from any thread, and re-entered from a class object's own calls without a deadlock.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/com/ComRuntime.h"
#include "platform/com/GuidText.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/platform/registry/TestModuleClasses.h"

namespace registry_test {
namespace {

// The tests never write these two classes to the registry, so finding one proves that the table
// answered.
constexpr CLSID kClass = {0x5A52A0C1, 0x7C3E, 0x4D21, {0x9B, 0x0A, 0x31, 0x6E, 0x52, 0x47, 0x0C, 0x01}};
constexpr CLSID kOtherClass = {0x5A52A0C2, 0x7C3E, 0x4D21, {0x9B, 0x0A, 0x31, 0x6E, 0x52, 0x47, 0x0C, 0x02}};

// An object the factory makes; it counts the live ones.
class Product final : public IUnknown {
public:
    // Holds a reference to its factory's counter, so the factory must outlive its products.
    explicit Product(std::atomic<int>& nLive) : m_nLive(nLive) { ++m_nLive; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
        if (*ppv == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRef; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first, since no member may be read once the object has deleted
        // itself.
        const ULONG nRef = --m_nRef;
        if (nRef == 0) delete this;
        return nRef;
    }

private:
    // Private, so a product can be ended only by its last Release and cannot be put on the stack.
    ~Product() { --m_nLive; }
    std::atomic<int>& m_nLive;
    // Starts with the creator's reference, which CreateInstance gives up once the caller has its
    // own.
    std::atomic<ULONG> m_nRef{1};
};

// A class object on the test's stack: it counts its references (one is the test's) and may act
// once inside its next QueryInterface.
class Factory final : public IClassFactory {
public:
    ULONG References() const { return m_nRef; }
    // Run by the next QueryInterface and then forgotten; the test of re-entrance uses it to call
    // the table from inside.
    std::function<void()> onQuery;
    std::atomic<int> nLive{0};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // The function is taken out of the member before it is called. A QueryInterface that
        // arrives while it runs finds the member empty and does not run it again.
        if (onQuery) std::exchange(onQuery, nullptr)();
        *ppv =
            riid == IID_IUnknown || riid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        if (*ppv == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRef; }
    // Never deletes, as the test owns the factory. The count can therefore be read after the table
    // has given up its reference, and should then be 1.
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRef; }
    // A new product has one reference. If the query succeeds the count goes to 2 and the Release
    // leaves 1 for the caller. If it fails, that same Release takes the count to 0 and the product
    // deletes itself, so both paths need no extra cleanup.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (pOuter != nullptr) return CLASS_E_NOAGGREGATION;
        auto* pProduct = new Product(nLive);
        const HRESULT hr = pProduct->QueryInterface(riid, ppv);
        pProduct->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    // Atomic because the threads test has several threads taking and returning references at once.
    std::atomic<ULONG> m_nRef{1};
};

// Clears the pointer before the call, so a test may check it for null to see whether there is
// something to release. On success the caller owns a reference.
HRESULT GetFactory(REFCLSID clsid, DWORD dwContext, IClassFactory*& pFactory) {
    pFactory = nullptr;
    return CoGetClassObject(clsid, dwContext, nullptr, IID_IClassFactory,
                            reinterpret_cast<void**>(&pFactory));
}

class ClassObjectTable : public RegistryTest {};

TEST_F(ClassObjectTable, ARegisteredClassIsCreatedWithoutARegistryEntryUntilRevoked) {
    Factory factory;
    DWORD dwCookie = 0;
    ASSERT_EQ(S_OK,
              CoRegisterClassObject(kClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &dwCookie));
    // Zero stands for no registration: refused calls write it, and revoking it fails.
    EXPECT_NE(0u, dwCookie);
    EXPECT_EQ(2u, factory.References());  // the table holds one

    IUnknown* pProduct = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     reinterpret_cast<void**>(&pProduct)));
    // The product was made by the test's own factory, through its CreateInstance, and reports
    // itself in that factory's counter.
    EXPECT_EQ(1, factory.nLive.load());
    pProduct->Release();
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, GetFactory(kClass, CLSCTX_ALL, pFactory));
    // In the same process the caller gets the registered object itself, not a wrapper.
    EXPECT_EQ(static_cast<IClassFactory*>(&factory), pFactory);
    pFactory->Release();
    // Back to the test's reference and the table's, so creating an object and fetching the factory
    // kept nothing.
    EXPECT_EQ(2u, factory.References());

    EXPECT_EQ(S_OK, CoRevokeClassObject(dwCookie));
    EXPECT_EQ(1u, factory.References());
    // Non-null beforehand, so the check below shows that a failed creation clears the caller's
    // pointer.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv));
    EXPECT_EQ(nullptr, pv);
    // A cookie is good for one revocation; the second is refused and takes no further reference
    // from the factory.
    EXPECT_EQ(CO_E_OBJNOTREG, CoRevokeClassObject(dwCookie));
    EXPECT_EQ(0, factory.nLive.load());
}

TEST_F(ClassObjectTable, TheProcessesOwnClassComesBeforeTheRegistrysModule) {
    const std::string strClass = "CLSID\\" + zplat::GuidToString(CLSID_RegistryTestObject);
    // The registry also names a real module for this class, so the lookup has two possible answers
    // and the result shows which comes first.
    Write(strClass + "\\InprocServer32", "", ZARN_REGISTRY_TEST_MODULE);
    Factory factory;
    DWORD dwCookie = 0;
    ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_RegistryTestObject, &factory, CLSCTX_INPROC_SERVER,
                                          REGCLS_MULTIPLEUSE, &dwCookie));
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, GetFactory(CLSID_RegistryTestObject, CLSCTX_INPROC_SERVER, pFactory));
    EXPECT_EQ(static_cast<IClassFactory*>(&factory), pFactory);
    pFactory->Release();
    // RTLD_NOLOAD gives a handle only if the module is already in the process, so asking does not
    // load it. A handle that is returned counts as a reference and has to be closed.
    void* pModule = dlopen(ZARN_REGISTRY_TEST_MODULE, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(nullptr, pModule) << "the registered module was loaded";
    if (pModule != nullptr) dlclose(pModule);
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwCookie));
}

// A class is found when the contexts asked for overlap the ones it serves. A multiple-use local
// server also serves in-process callers, while a separate one serves just the contexts it was
// registered for.
TEST_F(ClassObjectTable, TheContextsAndFlagsSayWhoFindsTheClass) {
    struct Case {
        const char* pszName;
        DWORD dwRegistered;
        DWORD flags;
        DWORD dwAsked;
        bool bFound;
    };
    const Case cases[] = {
        {"in-process, asked in-process", CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, CLSCTX_INPROC_SERVER,
         true},
        {"in-process, asked for any", CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, CLSCTX_ALL, true},
        {"in-process, asked for a local server", CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
         CLSCTX_LOCAL_SERVER, false},
        {"multiple-use local server serves in-process", CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
         CLSCTX_INPROC_SERVER, true},
        {"separate local server does not", CLSCTX_LOCAL_SERVER, REGCLS_MULTI_SEPARATE, CLSCTX_INPROC_SERVER,
         false},
        {"separate local server, asked for it", CLSCTX_LOCAL_SERVER, REGCLS_MULTI_SEPARATE,
         CLSCTX_LOCAL_SERVER, true},
        {"handler, asked for a server", CLSCTX_INPROC_HANDLER, REGCLS_MULTIPLEUSE, CLSCTX_INPROC_SERVER,
         false},
        {"suspended is accepted", CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED,
         CLSCTX_INPROC_SERVER, true},
        {"surrogate is accepted", CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE | REGCLS_SURROGATE,
         CLSCTX_INPROC_SERVER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each row has its own factory and revokes its registration at the end; otherwise the next
        // row would be refused, as the class would still be registered.
        Factory factory;
        DWORD dwCookie = 0;
        ASSERT_EQ(S_OK, CoRegisterClassObject(kClass, &factory, c.dwRegistered, c.flags, &dwCookie));
        IClassFactory* pFactory = nullptr;
        EXPECT_EQ(c.bFound ? S_OK : REGDB_E_CLASSNOTREG, GetFactory(kClass, c.dwAsked, pFactory));
        // The pointer is null in the rows where the class is not found.
        if (pFactory != nullptr) pFactory->Release();
        EXPECT_EQ(S_OK, CoRevokeClassObject(dwCookie));
        EXPECT_EQ(1u, factory.References());
    }
}

TEST_F(ClassObjectTable, ASingleUseClassServesOneCallerUntilRegisteredAgain) {
    Factory first;
    Factory second;
    DWORD dwFirst = 0;
    DWORD dwSecond = 0;
    ASSERT_EQ(S_OK, CoRegisterClassObject(kClass, &first, CLSCTX_INPROC_SERVER, REGCLS_SINGLEUSE, &dwFirst));
    // Visible and not yet used: a second registration is refused.
    EXPECT_EQ(CO_E_OBJISREG,
              CoRegisterClassObject(kClass, &second, CLSCTX_INPROC_SERVER, REGCLS_SINGLEUSE, &dwSecond));
    // A refused registration leaves the cookie at zero, so it cannot be mistaken for a live one.
    EXPECT_EQ(0u, dwSecond);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, GetFactory(kClass, CLSCTX_INPROC_SERVER, pFactory));
    pFactory->Release();
    // The first lookup used the class up. Its entry is still there for the cookie to revoke, but
    // lookups no longer see it.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, GetFactory(kClass, CLSCTX_INPROC_SERVER, pFactory));

    ASSERT_EQ(S_OK,
              CoRegisterClassObject(kClass, &second, CLSCTX_INPROC_SERVER, REGCLS_SINGLEUSE, &dwSecond));
    // The used registration and the new one exist side by side, so their cookies have to differ.
    EXPECT_NE(dwFirst, dwSecond);
    ASSERT_EQ(S_OK, GetFactory(kClass, CLSCTX_INPROC_SERVER, pFactory));
    EXPECT_EQ(static_cast<IClassFactory*>(&second), pFactory);
    pFactory->Release();
    // A used registration still holds its reference until it is revoked.
    EXPECT_EQ(2u, first.References());
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwFirst));
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwSecond));
    EXPECT_EQ(1u, first.References());
    EXPECT_EQ(1u, second.References());
}

TEST_F(ClassObjectTable, RefusedRegistrationsHoldNothing) {
    Factory factory;
    struct Case {
        const char* pszName;
        // Null in the first row, otherwise the shared factory, whose count must still be 1 after
        // the refusal.
        IUnknown* pUnk;
        DWORD dwContext;
        DWORD flags;
        // False passes a null cookie pointer, so there is no cookie to check in that row.
        bool bCookie;
    };
    const Case cases[] = {
        {"no object", nullptr, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, true},
        {"no cookie", &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, false},
        {"no context", &factory, 0, REGCLS_MULTIPLEUSE, true},
        {"an unknown flag", &factory, CLSCTX_INPROC_SERVER, 0x100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A value that is not zero, so the check for 0 proves that the refusal wrote to it.
        DWORD dwCookie = 77;
        EXPECT_EQ(E_INVALIDARG, CoRegisterClassObject(kClass, c.pUnk, c.dwContext, c.flags,
                                                      c.bCookie ? &dwCookie : nullptr));
        if (c.bCookie) {
            EXPECT_EQ(0u, dwCookie);
        }
        EXPECT_EQ(1u, factory.References());
    }
    EXPECT_EQ(CO_E_OBJNOTREG, CoRevokeClassObject(0));

    // Registered once per context; another context is another registration.
    DWORD dwInproc = 0;
    DWORD dwLocal = 0;
    DWORD dwAgain = 0;
    ASSERT_EQ(S_OK,
              CoRegisterClassObject(kClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &dwInproc));
    // CLSCTX_ALL includes the in-process context that is already taken, and one overlap is enough
    // for a refusal.
    EXPECT_EQ(CO_E_OBJISREG,
              CoRegisterClassObject(kClass, &factory, CLSCTX_ALL, REGCLS_MULTIPLEUSE, &dwAgain));
    // The separate flag matters: a multiple-use local server would serve in-process callers too
    // and so meet the first registration.
    EXPECT_EQ(S_OK,
              CoRegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTI_SEPARATE, &dwLocal));
    // The test's reference and one for each of the two accepted registrations; the refused one in
    // between added nothing.
    EXPECT_EQ(3u, factory.References());
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwInproc));
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwLocal));
    EXPECT_EQ(1u, factory.References());
}

TEST_F(ClassObjectTable, AnInterfaceTheClassObjectLacksIsItsAnswer) {
    Factory factory;
    DWORD dwCookie = 0;
    ASSERT_EQ(S_OK,
              CoRegisterClassObject(kClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &dwCookie));
    void* pv = reinterpret_cast<void*>(1);
    // The class is found, so the answer is the object's own E_NOINTERFACE and not
    // REGDB_E_CLASSNOTREG.
    EXPECT_EQ(E_NOINTERFACE,
              CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IRegistryTestObject, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_EQ(2u, factory.References());
    EXPECT_EQ(E_POINTER, CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IUnknown, nullptr));
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwCookie));
}

TEST_F(ClassObjectTable, AClassObjectMayUseTheTableFromItsOwnCalls) {
    // It revokes itself and registers another class while it is being handed out: with the
    // table's lock held there, this would never return.
    Factory factory;
    Factory other;
    DWORD dwCookie = 0;
    DWORD dwOther = 0;
    ASSERT_EQ(S_OK,
              CoRegisterClassObject(kClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &dwCookie));
    // Set after the registration, so it runs in the query that GetFactory causes.
    factory.onQuery = [&] {
        EXPECT_EQ(S_OK, CoRevokeClassObject(dwCookie));
        EXPECT_EQ(S_OK, CoRegisterClassObject(kOtherClass, &other, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                              &dwOther));
    };
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, GetFactory(kClass, CLSCTX_INPROC_SERVER, pFactory));
    EXPECT_EQ(static_cast<IClassFactory*>(&factory), pFactory);  // still alive for the caller
    pFactory->Release();
    // The revocation inside the query gave back the table's reference and the Release above gave
    // back the caller's, which leaves the test's.
    EXPECT_EQ(1u, factory.References());
    // The class registered from inside the call is in the table and can be found.
    ASSERT_EQ(S_OK, GetFactory(kOtherClass, CLSCTX_INPROC_SERVER, pFactory));
    pFactory->Release();
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwOther));
}

TEST_F(ClassObjectTable, ThreadsRegisterCreateAndRevokeAtOnce) {
    // A shared class that every thread creates from, and one class per thread that it registers,
    // uses and revokes again and again; cookies never repeat while in use.
    Factory shared;
    DWORD dwShared = 0;
    ASSERT_EQ(S_OK,
              CoRegisterClassObject(kClass, &shared, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &dwShared));
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    // Made at full size in one step, because a Factory holds atomics and cannot be copied or
    // moved, as growing the vector would require.
    std::vector<Factory> own(kThreads);
    std::atomic<int> nFailures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, since the loop goes on changing it while the threads run. The
        // rest is captured by reference and outlives the threads because they are joined below.
        threads.emplace_back([&, t] {
            CLSID clsid = kOtherClass;
            // Gives the threads the last bytes 0x40 to 0x47, so no two of them register the same
            // class and none meets kOtherClass, which ends in 0x02.
            clsid.Data4[7] = static_cast<BYTE>(0x40 + t);
            for (int i = 0; i < kRounds; ++i) {
                DWORD dwCookie = 0;
                IUnknown* pProduct = nullptr;
                if (CoRegisterClassObject(clsid, &own[t], CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                          &dwCookie) != S_OK)
                    ++nFailures;
                if (CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     reinterpret_cast<void**>(&pProduct)) != S_OK)
                    ++nFailures;
                if (pProduct != nullptr) pProduct->Release();
                // pProduct still holds the pointer released just above. If this call fails, it is
                // the null written by the failed creation that keeps the next Release from running
                // on it.
                if (CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     reinterpret_cast<void**>(&pProduct)) != S_OK)
                    ++nFailures;
                if (pProduct != nullptr) pProduct->Release();
                // Needed in each round: a class left registered would make the next round's
                // registration fail with CO_E_OBJISREG.
                if (CoRevokeClassObject(dwCookie) != S_OK) ++nFailures;
            }
        });
    }
    // The counters and reference counts below are final only once the threads have ended.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, nFailures.load());
    EXPECT_EQ(S_OK, CoRevokeClassObject(dwShared));
    EXPECT_EQ(1u, shared.References());
    EXPECT_EQ(0, shared.nLive.load());
    // After 200 rounds a factory must be back at the test's single reference; a lost or doubled
    // release in one round would show as another number.
    for (const Factory& factory : own) EXPECT_EQ(1u, factory.References());
}

}  // namespace
}  // namespace registry_test
