// An interface object that lives inside its owner and shares the owner's identity and reference
// count: its three IUnknown methods forward to the owner's ExternalQueryInterface,
// ExternalAddRef and ExternalRelease. A control's and a property page's interfaces are such
// objects.
#pragma once

#include "platform/com/Unknown.h"

namespace zplat::detail {

template <class Interface, class Owner>
class ForwardingUnknown : public Interface {
public:
    explicit ForwardingUnknown(Owner& owner) : m_owner(owner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        return m_owner.ExternalQueryInterface(riid, ppvObject);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_owner.ExternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_owner.ExternalRelease(); }

protected:
    ~ForwardingUnknown() = default;
    Owner& m_owner;
};

}  // namespace zplat::detail
