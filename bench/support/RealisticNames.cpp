#include "bench/support/RealisticNames.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zarn::bench {
namespace {

// A name is <prefix><number>_<section><digit>_<parameter>. No word holds a digit and the number
// ends at "_", so a name reads back into exactly one choice of parts: distinct choices give
// distinct names, whatever their case.
const char* const kPrefixes[] = {"Ch", "Bus", "Aux", "Mtx", "Grp", "Dca", "Fx", "Out"};
const char* const kSections[] = {"Eq_Band", "Comp", "Gate", "Dly_Tap", "Send", "Dyn", "Pan", "Insert"};
const char* const kParameters[] = {"Gain", "Freq", "Q", "Level", "Mute", "Thresh", "Ratio", "Attack"};
constexpr std::uint64_t kNumbers = 9999;  // 1 to 9999
constexpr std::uint64_t kDigits = 8;      // 1 to 8
constexpr std::uint64_t kChoices = 8 * kNumbers * 8 * kDigits * 8;
// Stepping through the choices by a factor prime to their count visits each once, in an order
// that scatters neighbours.
constexpr std::uint64_t kStep = 1000003;
constexpr std::size_t kMinLength = 16;
constexpr std::size_t kMaxLength = 20;

std::string NameOf(std::uint64_t nChoice) {
    const std::uint64_t nPrefix = nChoice % 8;
    nChoice /= 8;
    const std::uint64_t nNumber = 1 + nChoice % kNumbers;
    nChoice /= kNumbers;
    const std::uint64_t nSection = nChoice % 8;
    nChoice /= 8;
    const std::uint64_t nDigit = 1 + nChoice % kDigits;
    nChoice /= kDigits;
    const std::uint64_t nParameter = nChoice % 8;
    std::string name = kPrefixes[nPrefix];
    name += std::to_string(nNumber);
    name += '_';
    name += kSections[nSection];
    name += std::to_string(nDigit);
    name += '_';
    name += kParameters[nParameter];
    return name;
}

// As written (Title), all capitals, all small, or small first word.
void ApplyCase(std::string& name, std::uint64_t nStyle) {
    switch (nStyle % 4) {
        case 1:
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            break;
        case 2:
            for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            break;
        case 3:
            for (std::size_t i = 0; i < name.size() && name[i] != '_'; ++i)
                name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<std::string> MakeRealisticNames(std::size_t nCount) {
    std::vector<std::string> names;
    names.reserve(nCount);
    std::uint64_t nVisited = 0;
    for (std::uint64_t i = 0; names.size() < nCount; ++i, ++nVisited) {
        if (nVisited == kChoices) {
            std::fprintf(stderr, "bench: more names asked than there are (%zu)\n", nCount);
            std::abort();
        }
        const std::uint64_t nChoice = (i * kStep + 12345) % kChoices;
        std::string name = NameOf(nChoice);
        if (name.size() < kMinLength || name.size() > kMaxLength) continue;
        ApplyCase(name, i * 0x9E3779B97F4A7C15ull >> 61);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace zarn::bench
