/*
 * Finds the module's type library resource, checks its size, builds an ITypeLib from it and turns
 * that into IDL. Each check that fails returns early with bListed still false and the reason in
 * strText, so a caller must look at bListed before it treats the text as IDL.
 */
#include "tools/oleview/TypeLibListing.h"

#include <cstdio>

#include "platform/com/Resources.h"
#include "platform/com/TypeLibObject.h"
#include "platform/com/TypeLibText.h"

namespace zarn_oleview {

TypeLibListing TypeLibAsText(HMODULE hModule, UINT nId) {
    TypeLibListing listing;
    const zplat::ResourceEntry* pEntry = zplat::FindResourceEntry(hModule, zplat::ResourceType::TypeLib, nId);
    if (pEntry == nullptr || pEntry->pData == nullptr) {
        listing.strText =
            "the module has no type library (no \"TYPELIB\" " + std::to_string(nId) + " resource)";
        return listing;
    }
    // The resource is opaque: only its size tells that it is this platform's model.
    if (pEntry->cbSize != sizeof(zplat::TypeLibModel)) {
        listing.strText = "\"TYPELIB\" " + std::to_string(nId) + " is not a type library model (" +
                          std::to_string(pEntry->cbSize) + " bytes)";
        return listing;
    }
    const auto* pModel = static_cast<const zplat::TypeLibModel*>(zplat::TypeLibResource(hModule, nId));
    ITypeLib* pTypeLib = nullptr;
    const HRESULT hr = zplat::CreateTypeLibFromModel(*pModel, &pTypeLib);
    // Success without an object is refused as well, because the pointer is used right after.
    if (FAILED(hr) || pTypeLib == nullptr) {
        char szResult[16];
        std::snprintf(szResult, sizeof(szResult), "0x%08X", static_cast<unsigned>(hr));
        listing.strText = std::string("the type library cannot be served (") + szResult + ")";
        return listing;
    }
    listing.strText = zplat::TypeLibAsIdl(pTypeLib);
    // The IDL is already held in the listing's own string, so the reference can be given up here.
    pTypeLib->Release();
    listing.bListed = true;
    return listing;
}

}  // namespace zarn_oleview
