/*
 * Compares names byte by byte after folding each byte through Cp1252Upper, and falls back on the
 * raw bytes to order names that fold alike.
 */
#include "platform/files/detail/FileNameCompare.h"

#include <algorithm>

#include "platform/core/Cp1252.h"

namespace zplat {
namespace {

// The cast keeps bytes from 0x80 up from turning negative where char is signed.
unsigned char Folded(char ch) {
    return Cp1252Upper(static_cast<unsigned char>(ch));
}

// "." and ".." come before every other name, as a Windows folder lists them.
int DotsRank(std::string_view name) {
    if (name == ".") return 0;
    if (name == "..") return 1;
    return 2;
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads b for the full length of a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

bool FileNameBefore(std::string_view a, std::string_view b) {
    const int nRankA = DotsRank(a);
    const int nRankB = DotsRank(b);
    if (nRankA != nRankB) return nRankA < nRankB;
    const auto byFolded = [](char x, char y) { return Folded(x) < Folded(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byFolded)) return true;
    // If neither name folds before the other, they fold alike and the raw bytes decide.
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byFolded)) return false;
    const auto byBytes = [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byBytes);
}

}  // namespace zplat
