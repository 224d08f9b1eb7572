#include "platform/core/PrintfFormat.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <type_traits>

namespace zplat {
namespace {

// Widths and precisions above this are refused: no label of the system needs more, and a
// stray huge number must not turn into a huge allocation.
constexpr long kMaxField = 1L << 20;

enum class Length { None, Char, Short, Long, LongLong, Size, Max, PtrDiff, LongDouble };

struct Conversion {
    bool leftAlign = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zeroPad = false;
    long width = -1;      // -1: none
    long precision = -1;  // -1: none
    Length length = Length::None;
    char type = '\0';
};

// The list of arguments in a struct, so that helpers take it by reference whatever type the
// platform gives va_list.
struct Arguments {
    va_list list;
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Reads the digits at p; a number beyond kMaxField gives kMaxField + 1.
long ReadNumber(const char*& p) {
    long value = 0;
    for (; IsDigit(*p); ++p) {
        if (value <= kMaxField) value = value * 10 + (*p - '0');
    }
    return value;
}

// Reads a length modifier at p, if there is one.
Length ReadLength(const char*& p) {
    const char first = *p;
    const bool doubled = first != '\0' && p[1] == first;
    switch (first) {
        case 'h':
            p += doubled ? 2 : 1;
            return doubled ? Length::Char : Length::Short;
        case 'l':
            p += doubled ? 2 : 1;
            return doubled ? Length::LongLong : Length::Long;
        case 'z':
            ++p;
            return Length::Size;
        case 'j':
            ++p;
            return Length::Max;
        case 't':
            ++p;
            return Length::PtrDiff;
        case 'L':
            ++p;
            return Length::LongDouble;
        default:
            return Length::None;
    }
}

// Parses one conversion after its '%'. Returns false when it is malformed; p then stands after
// the last character that belongs to it.
bool Parse(const char*& p, Arguments& args, Conversion& conv) {
    for (;; ++p) {
        if (*p == '-') {
            conv.leftAlign = true;
        } else if (*p == '+') {
            conv.plus = true;
        } else if (*p == ' ') {
            conv.space = true;
        } else if (*p == '#') {
            conv.alternate = true;
        } else if (*p == '0') {
            conv.zeroPad = true;
        } else {
            break;
        }
    }
    if (*p == '*') {
        ++p;
        const long width = va_arg(args.list, int);
        if (width < 0) conv.leftAlign = true;
        conv.width = width < 0 ? -width : width;
    } else if (IsDigit(*p)) {
        conv.width = ReadNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            const long precision = va_arg(args.list, int);
            conv.precision = precision < 0 ? -1 : precision;
        } else {
            conv.precision = ReadNumber(p);
        }
    }
    conv.length = ReadLength(p);
    if (*p == '\0') return false;
    conv.type = *p++;
    if (conv.width > kMaxField || conv.precision > kMaxField) return false;

    const Length len = conv.length;
    const bool integerLength = len != Length::LongDouble;
    switch (conv.type) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'n':
            return integerLength;
        case 'c':
        case 's':
            return len == Length::None || len == Length::Long;
        case 'p':
        case '%':
            return len == Length::None;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return len == Length::None || len == Length::Long || len == Length::LongDouble;
        default:
            return false;
    }
}

long long ReadSigned(Arguments& args, Length length) {
    static_assert(sizeof(std::intmax_t) <= sizeof(long long) && sizeof(std::ptrdiff_t) <= sizeof(long long));
    switch (length) {
        case Length::Char:
            return static_cast<signed char>(va_arg(args.list, int));
        case Length::Short:
            return static_cast<short>(va_arg(args.list, int));
        case Length::Long:
            return va_arg(args.list, long);
        case Length::LongLong:
            return va_arg(args.list, long long);
        case Length::Size:
            return va_arg(args.list, std::make_signed_t<std::size_t>);
        case Length::Max:
            return va_arg(args.list, std::intmax_t);
        case Length::PtrDiff:
            return va_arg(args.list, std::ptrdiff_t);
        default:
            return va_arg(args.list, int);
    }
}

unsigned long long ReadUnsigned(Arguments& args, Length length) {
    static_assert(sizeof(std::uintmax_t) <= sizeof(unsigned long long));
    switch (length) {
        case Length::Char:
            return static_cast<unsigned char>(va_arg(args.list, unsigned int));
        case Length::Short:
            return static_cast<unsigned short>(va_arg(args.list, unsigned int));
        case Length::Long:
            return va_arg(args.list, unsigned long);
        case Length::LongLong:
            return va_arg(args.list, unsigned long long);
        case Length::Size:
            return va_arg(args.list, std::size_t);
        case Length::Max:
            return va_arg(args.list, std::uintmax_t);
        case Length::PtrDiff:
            return static_cast<std::make_unsigned_t<std::ptrdiff_t>>(va_arg(args.list, std::ptrdiff_t));
        default:
            return va_arg(args.list, unsigned int);
    }
}

// "%n" would let a format write into memory; its argument is taken off the list, untouched.
void SkipCountPointer(Arguments& args, Length length) {
    switch (length) {
        case Length::Char:
            (void)va_arg(args.list, signed char*);
            break;
        case Length::Short:
            (void)va_arg(args.list, short*);
            break;
        case Length::Long:
            (void)va_arg(args.list, long*);
            break;
        case Length::LongLong:
            (void)va_arg(args.list, long long*);
            break;
        case Length::Size:
            (void)va_arg(args.list, std::size_t*);
            break;
        case Length::Max:
            (void)va_arg(args.list, std::intmax_t*);
            break;
        case Length::PtrDiff:
            (void)va_arg(args.list, std::ptrdiff_t*);
            break;
        default:
            (void)va_arg(args.list, int*);
            break;
    }
}

// The snprintf format of one conversion, with the flags that conversion allows and the width
// and precision already resolved.
std::string DirectiveFor(const Conversion& conv, std::string_view lengthText, char type, bool withPrecision) {
    const bool isSigned = type == 'd';
    const bool isFloat = std::strchr("eEfFgGaA", type) != nullptr;
    const bool isInteger = std::strchr("duoxX", type) != nullptr;
    std::string directive = "%";
    if (conv.leftAlign) directive += '-';
    if (conv.plus && (isSigned || isFloat)) directive += '+';
    if (conv.space && (isSigned || isFloat)) directive += ' ';
    if (conv.alternate && (isFloat || type == 'o' || type == 'x' || type == 'X')) directive += '#';
    if (conv.zeroPad && (isInteger || isFloat)) directive += '0';
    if (conv.width >= 0) directive += std::to_string(conv.width);
    if (withPrecision && conv.precision >= 0) directive += '.' + std::to_string(conv.precision);
    directive += lengthText;
    directive += type;
    return directive;
}

template <typename Value>
void AppendPrintf(std::string& out, const std::string& directive, Value value) {
    char buffer[128];
    const int size = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
    if (size < 0) return;
    const auto length = static_cast<std::size_t>(size);
    if (length < sizeof buffer) {
        out.append(buffer, length);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + length + 1);
    std::snprintf(out.data() + start, length + 1, directive.c_str(), value);
    out.resize(start + length);
}

void AppendPadded(std::string& out, std::string_view text, const Conversion& conv) {
    const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
    const std::size_t padding = width > text.size() ? width - text.size() : 0;
    if (!conv.leftAlign) out.append(padding, ' ');
    out.append(text);
    if (conv.leftAlign) out.append(padding, ' ');
}

// At most maxBytes bytes of the multibyte form of a wide string, in the current locale;
// characters with no multibyte form are left out.
std::string NarrowWide(const wchar_t* text, std::size_t maxBytes) {
    std::string narrow;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (; *text != L'\0'; ++text) {
        std::mbstate_t before = state;
        const std::size_t size = std::wcrtomb(buffer, *text, &state);
        if (size == static_cast<std::size_t>(-1)) {
            state = before;
            continue;
        }
        if (narrow.size() + size > maxBytes) break;
        narrow.append(buffer, size);
    }
    return narrow;
}

void AppendChar(std::string& out, Arguments& args, const Conversion& conv) {
    if (conv.length != Length::Long) {
        const char ch = static_cast<char>(va_arg(args.list, int));
        AppendPadded(out, std::string_view(&ch, 1), conv);
        return;
    }
    const wint_t wide = va_arg(args.list, wint_t);
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t size = std::wcrtomb(buffer, static_cast<wchar_t>(wide), &state);
    if (size == static_cast<std::size_t>(-1)) return;
    AppendPadded(out, std::string_view(buffer, size), conv);
}

void AppendString(std::string& out, Arguments& args, const Conversion& conv) {
    const std::size_t maxBytes = conv.precision >= 0 ? static_cast<std::size_t>(conv.precision) : SIZE_MAX;
    static constexpr std::string_view kNull = "(null)";
    if (conv.length == Length::Long) {
        const auto* wide = va_arg(args.list, const wchar_t*);
        if (wide == nullptr) {
            AppendPadded(out, kNull.substr(0, maxBytes), conv);
        } else {
            AppendPadded(out, NarrowWide(wide, maxBytes), conv);
        }
        return;
    }
    const char* text = va_arg(args.list, const char*);
    if (text == nullptr) {
        AppendPadded(out, kNull.substr(0, maxBytes), conv);
        return;
    }
    // Never reads past the precision: the text need not end within it.
    std::size_t size = 0;
    while (size < maxBytes && text[size] != '\0') ++size;
    AppendPadded(out, std::string_view(text, size), conv);
}

void AppendConversion(std::string& out, Arguments& args, const Conversion& conv) {
    switch (conv.type) {
        case 'd':
        case 'i':
            AppendPrintf(out, DirectiveFor(conv, "ll", 'd', true), ReadSigned(args, conv.length));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            AppendPrintf(out, DirectiveFor(conv, "ll", conv.type, true), ReadUnsigned(args, conv.length));
            break;
        case 'c':
            AppendChar(out, args, conv);
            break;
        case 's':
            AppendString(out, args, conv);
            break;
        case 'p':
            AppendPrintf(out, DirectiveFor(conv, "", 'p', false), va_arg(args.list, void*));
            break;
        case 'n':
            SkipCountPointer(args, conv.length);
            break;
        case '%':
            out += '%';
            break;
        default:
            if (conv.length == Length::LongDouble) {
                AppendPrintf(out, DirectiveFor(conv, "L", conv.type, true), va_arg(args.list, long double));
            } else {
                AppendPrintf(out, DirectiveFor(conv, "", conv.type, true), va_arg(args.list, double));
            }
            break;
    }
}

}  // namespace

std::string FormatPrintf(const char* fmt, va_list args) {
    std::string out;
    if (fmt == nullptr) return out;
    Arguments copy;
    va_copy(copy.list, args);
    try {
        for (const char* p = fmt; *p != '\0';) {
            if (*p != '%') {
                const char* next = std::strchr(p, '%');
                const std::size_t size =
                    next != nullptr ? static_cast<std::size_t>(next - p) : std::strlen(p);
                out.append(p, size);
                p += size;
                continue;
            }
            const char* start = p++;
            Conversion conv;
            if (Parse(p, copy, conv)) {
                AppendConversion(out, copy, conv);
            } else {
                out.append(start, static_cast<std::size_t>(p - start));  // a malformed one stands as written
            }
        }
    } catch (...) {
        va_end(copy.list);
        throw;
    }
    va_end(copy.list);
    return out;
}

}  // namespace zplat
