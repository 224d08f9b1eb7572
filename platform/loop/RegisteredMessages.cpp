#include "platform/loop/RegisteredMessages.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/core/Cp1252.h"
#include "platform/loop/detail/NoDestroy.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

// A text as the table keeps it: its letters in upper case by the Windows-1252 code page, the
// ANSI code page of the process, so that texts differing only in case are one key.
std::string FoldedText(std::string_view text) {
    std::string folded(text);
    for (char& ch : folded) ch = static_cast<char>(zplat::Cp1252Upper(static_cast<unsigned char>(ch)));
    return folded;
}

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, UINT> numbers;  // by folded text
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
    std::string text = FoldedText(lpString);
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (auto it = registry.numbers.find(text); it != registry.numbers.end()) return it->second;
    if (registry.next > kLastRegistered) return 0;
    registry.numbers.emplace(std::move(text), registry.next);
    return registry.next++;
}
