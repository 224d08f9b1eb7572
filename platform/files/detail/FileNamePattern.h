// Wildcard patterns for the last part of a folder search, matched against a whole file name the
// way a Windows folder search matches them, without regard to letter case (FileNameCompare.h):
//   "*"       any run of characters, dots included;
//   "*."      a "*" right before a dot runs at most up to the name's last dot;
//   "?"       one character other than a dot, or nothing where the name has a dot or has ended,
//             so "ab??.txt" matches "ab.txt", "abc.txt" and "abcd.txt" but "a?c" not "a.c";
//   "." before "*" or "?", or at the end of the pattern: a dot, or the end of the name, so
//             "a.*" matches "a" and "a.txt", and "*." the names without a dot (and "." and "..");
//   "*.*"     every name, "." and ".." included, as "*" does.
// So "*.desc" matches "a.desc", "A.DESC", "a.b.desc" and ".desc", never "a.desc.bak". Every
// other character stands for itself. Only long names exist here: a pattern never matches
// through an 8.3 short name.
#pragma once

#include <string_view>

namespace zplat {

bool MatchesFileNamePattern(std::string_view pattern, std::string_view name);

// True when the text holds "*" or "?".
bool HasWildcards(std::string_view text);

}  // namespace zplat
