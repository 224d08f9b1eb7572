// CMapStringToOb: a map from byte-string keys to CObject pointers. Keys are compared exactly,
// byte for byte; the empty key is a valid key. The map never owns its values.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CMapStringToOb : public CObject {
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_map.empty(); }

    // TRUE and the value when the key is present; FALSE and rValue untouched otherwise.
    // A look-up allocates nothing.
    BOOL Lookup(const char* key, CObject*& rValue) const;
    BOOL Lookup(const CString& key, CObject*& rValue) const;
    BOOL Lookup(std::string_view key, CObject*& rValue) const;

    // Enters or replaces the value under the key. A new key may throw CMemoryException, and
    // then the map is unchanged.
    void SetAt(const char* key, CObject* newValue);
    BOOL RemoveKey(const char* key);
    void RemoveAll() { m_map.clear(); }

    // Iteration in an unspecified but stable order, while the map is not changed.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, CObject*, KeyHash, std::equal_to<>>;
    Map m_map;
};
