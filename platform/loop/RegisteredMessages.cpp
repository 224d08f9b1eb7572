#include "platform/loop/RegisteredMessages.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/loop/NoDestroy.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, UINT, TextHash, std::equal_to<>> numbers;
    UINT next = kFirstRegistered;
};

// Built on first use, so static initialisers of any module may register.
Registry& TheRegistry() {
    static zplat::detail::NoDestroy<Registry> registry;
    return registry.Get();
}

}  // namespace

UINT RegisterWindowMessageA(LPCSTR lpString) {
    if (lpString == nullptr || *lpString == '\0') return 0;
    const std::string_view text(lpString);
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (auto it = registry.numbers.find(text); it != registry.numbers.end()) return it->second;
    if (registry.next > kLastRegistered) return 0;
    registry.numbers.emplace(text, registry.next);
    return registry.next++;
}
