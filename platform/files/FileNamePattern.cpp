#include "platform/files/detail/FileNamePattern.h"

#include <cstddef>
#include <vector>

#include "platform/files/detail/FileNameCompare.h"

namespace zplat {
namespace {

enum class Token {
    Literal,    // the character itself, in any case
    Star,       // any run
    DotStar,    // any run that does not pass the name's last dot
    OneOrNone,  // one character other than a dot, or nothing at a dot or at the end
    DotOrEnd,   // a dot, or the end of the name
};

struct Element {
    Token token;
    char ch;
};

// The search reads a pattern in the old DOS sense: a "*" before a dot keeps to the base name,
// a dot before a wildcard or at the end may stand for a missing extension.
std::vector<Element> Compile(std::string_view pattern) {
    if (pattern == "*.*") return {{Token::Star, '\0'}};
    std::vector<Element> elements;
    elements.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (ch == '?') {
            elements.push_back({Token::OneOrNone, ch});
        } else if (ch == '*') {
            elements.push_back({next == '.' ? Token::DotStar : Token::Star, ch});
        } else if (ch == '.' && (next == '*' || next == '?' || next == '\0')) {
            elements.push_back({Token::DotOrEnd, ch});
        } else {
            elements.push_back({Token::Literal, ch});
        }
    }
    return elements;
}

// Whether elements from e on match the name from n on; memo caches the answers by (e, n),
// so a pattern of many stars costs at most elements times name length steps.
class Matcher {
public:
    Matcher(const std::vector<Element>& elements, std::string_view name)
        : m_elements(elements),
          m_name(name),
          m_lastDot(name.rfind('.')),
          m_memo((elements.size() + 1) * (name.size() + 1), kUnknown) {}

    bool Match(std::size_t e, std::size_t n) {
        if (e == m_elements.size()) return n == m_name.size();
        signed char& known = m_memo[e * (m_name.size() + 1) + n];
        if (known == kUnknown) known = Compute(e, n) ? 1 : 0;
        return known == 1;
    }

private:
    static constexpr signed char kUnknown = -1;

    bool Compute(std::size_t e, std::size_t n) {
        const std::size_t size = m_name.size();
        const bool atDotOrEnd = n == size || m_name[n] == '.';
        switch (m_elements[e].token) {
            case Token::Literal:
                return n < size &&
                       SameFileName(m_name.substr(n, 1), std::string_view(&m_elements[e].ch, 1)) &&
                       Match(e + 1, n + 1);
            case Token::Star:
                for (std::size_t k = n; k <= size; ++k)
                    if (Match(e + 1, k)) return true;
                return false;
            case Token::DotStar: {
                // Past the last dot (or in a name without one) nothing stops the run.
                const std::size_t limit =
                    m_lastDot != std::string_view::npos && m_lastDot >= n ? m_lastDot : size;
                for (std::size_t k = n; k <= limit; ++k)
                    if (Match(e + 1, k)) return true;
                return false;
            }
            case Token::OneOrNone: {
                if (!atDotOrEnd) return Match(e + 1, n + 1);
                // At a dot or the end, this "?" and the ones right after it match nothing.
                std::size_t after = e;
                while (after < m_elements.size() && m_elements[after].token == Token::OneOrNone) ++after;
                return Match(after, n);
            }
            case Token::DotOrEnd:
                if (n == size) return Match(e + 1, n);
                return m_name[n] == '.' && Match(e + 1, n + 1);
        }
        return false;
    }

    const std::vector<Element>& m_elements;
    std::string_view m_name;
    std::size_t m_lastDot;
    std::vector<signed char> m_memo;
};

}  // namespace

bool MatchesFileNamePattern(std::string_view pattern, std::string_view name) {
    const std::vector<Element> elements = Compile(pattern);
    return Matcher(elements, name).Match(0, 0);
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace zplat
