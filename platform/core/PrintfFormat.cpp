#include "platform/core/detail/PrintfFormat.h"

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

enum class Length {
    None,
    Char,        // hh
    Short,       // h
    Long,        // l
    LongLong,    // ll
    Size,        // z
    Max,         // j
    PtrDiff,     // t
    LongDouble,  // L
    Int32,       // I32
    Int64,       // I64
    IntPtr,      // I
    Wide,        // w
    Unknown,     // I with other digits
};

// The C type a conversion takes off the list.
enum class Slot {
    None,
    Int,
    Long,
    LongLong,
    Int32,
    Int64,
    IntPtr,
    IntMax,
    Size,
    PtrDiff,
    WideChar,
    Double,
    LongDouble,
    Pointer
};

// What a conversion prints.
enum class Kind {
    Refused,
    Signed,
    Unsigned,
    NarrowChar,
    WideChar,
    NarrowText,
    WideText,
    Pointer,
    Count,
    Real,
    Percent
};

struct Plan {
    Kind kind;
    Slot slot;
};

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

// One argument as taken off the list; only the member its slot names is set.
struct Argument {
    std::uint64_t word = 0;  // integer slots: the value sign-extended to 64 bits
    double real = 0;
    long double longReal = 0;
    const void* pointer = nullptr;
};

// The list of arguments in a struct, so that helpers take it by reference whatever type the
// platform gives va_list.
struct Arguments {
    va_list list;
};

static_assert(sizeof(long long) == 8 && sizeof(std::intmax_t) <= 8 && sizeof(std::intptr_t) <= 8 &&
              sizeof(std::size_t) <= 8 && sizeof(std::ptrdiff_t) <= 8);
static_assert(sizeof(wint_t) == sizeof(int), "a wide character travels as a promoted int");
static_assert(sizeof(wchar_t) == 4, "wide texts are read as 32-bit units");

// Integer slots by length; Slot::None where the length names no integer.
Slot IntegerSlot(Length length) {
    switch (length) {
        case Length::None:
        case Length::Char:
        case Length::Short:
            return Slot::Int;
        case Length::Long:
            return Slot::Long;
        case Length::LongLong:
            return Slot::LongLong;
        case Length::Int32:
            return Slot::Int32;
        case Length::Int64:
            return Slot::Int64;
        case Length::IntPtr:
            return Slot::IntPtr;
        case Length::Max:
            return Slot::IntMax;
        case Length::Size:
            return Slot::Size;
        case Length::PtrDiff:
            return Slot::PtrDiff;
        default:
            return Slot::None;
    }
}

// The one place that decides what a conversion prints and which argument it takes. A refused
// conversion still takes one: a double for a floating letter, nothing for '%', otherwise one
// word (an integer or a pointer), so that the conversions after it read their own arguments.
Plan PlanFor(char type, Length length) {
    const Slot integer = IntegerSlot(length);
    const bool narrowByDefault = type == 'c' || type == 's';  // C and S are wide unless h says narrow
    switch (type) {
        case 'd':
        case 'i':
            if (integer != Slot::None) return {Kind::Signed, integer};
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (integer != Slot::None) return {Kind::Unsigned, integer};
            break;
        case 'n':
            if (integer != Slot::None) return {Kind::Count, Slot::Pointer};
            break;
        case 'c':
        case 'C':
            if (length == Length::Short || (length == Length::None && narrowByDefault)) {
                return {Kind::NarrowChar, Slot::Int};
            }
            if (length == Length::None || length == Length::Long || length == Length::Wide) {
                return {Kind::WideChar, Slot::WideChar};
            }
            break;
        case 's':
        case 'S':
            if (length == Length::Short || (length == Length::None && narrowByDefault)) {
                return {Kind::NarrowText, Slot::Pointer};
            }
            if (length == Length::None || length == Length::Long || length == Length::Wide) {
                return {Kind::WideText, Slot::Pointer};
            }
            break;
        case 'p':
            if (length == Length::None) return {Kind::Pointer, Slot::Pointer};
            break;
        case '%':
            return {length == Length::None ? Kind::Percent : Kind::Refused, Slot::None};
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == Length::None || length == Length::Long) return {Kind::Real, Slot::Double};
            if (length == Length::LongDouble) return {Kind::Real, Slot::LongDouble};
            return {Kind::Refused, Slot::Double};
        default:
            break;
    }
    return {Kind::Refused, Slot::Pointer};
}

template <typename Integer>
std::uint64_t Widened(Integer value) {
    return static_cast<std::uint64_t>(static_cast<long long>(value));
}

// Takes the argument of a slot off the list.
Argument Take(Arguments& args, Slot slot) {
    Argument arg;
    switch (slot) {
        case Slot::None:
            break;
        case Slot::Int:
            arg.word = Widened(va_arg(args.list, int));
            break;
        case Slot::Long:
            arg.word = Widened(va_arg(args.list, long));
            break;
        case Slot::LongLong:
            arg.word = Widened(va_arg(args.list, long long));
            break;
        case Slot::Int32:
            arg.word = Widened(va_arg(args.list, std::int32_t));
            break;
        case Slot::Int64:
            arg.word = Widened(va_arg(args.list, std::int64_t));
            break;
        case Slot::IntPtr:
            arg.word = Widened(va_arg(args.list, std::intptr_t));
            break;
        case Slot::IntMax:
            arg.word = Widened(va_arg(args.list, std::intmax_t));
            break;
        case Slot::Size:
            arg.word = Widened(va_arg(args.list, std::make_signed_t<std::size_t>));
            break;
        case Slot::PtrDiff:
            arg.word = Widened(va_arg(args.list, std::ptrdiff_t));
            break;
        case Slot::WideChar:
            arg.word = va_arg(args.list, wint_t);
            break;
        case Slot::Double:
            arg.real = va_arg(args.list, double);
            break;
        case Slot::LongDouble:
            arg.longReal = va_arg(args.list, long double);
            break;
        case Slot::Pointer:
            arg.pointer = va_arg(args.list, const void*);
            break;
    }
    return arg;
}

int TakeInt(Arguments& args) {
    return static_cast<int>(static_cast<std::int64_t>(Take(args, Slot::Int).word));
}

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
        case 'w':
            ++p;
            return Length::Wide;
        case 'I': {
            const char* digits = ++p;
            while (IsDigit(*p)) ++p;
            const std::string_view size(digits, static_cast<std::size_t>(p - digits));
            if (size.empty()) return Length::IntPtr;
            if (size == "32") return Length::Int32;
            if (size == "64") return Length::Int64;
            return Length::Unknown;
        }
        default:
            return Length::None;
    }
}

// Parses one conversion after its '%', taking any '*' width and precision off the list. Returns
// false when the format ends before the conversion's letter; p then stands at that end.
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
        const long width = TakeInt(args);
        if (width < 0) conv.leftAlign = true;
        conv.width = width < 0 ? -width : width;
    } else if (IsDigit(*p)) {
        conv.width = ReadNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            const long precision = TakeInt(args);
            conv.precision = precision < 0 ? -1 : precision;
        } else {
            conv.precision = ReadNumber(p);
        }
    }
    conv.length = ReadLength(p);
    if (*p == '\0') return false;
    conv.type = *p++;
    return true;
}

// The number of bits an integer conversion keeps of its argument.
int IntegerBits(Length length) {
    switch (length) {
        case Length::Char:
            return CHAR_BIT;
        case Length::Short:
            return CHAR_BIT * static_cast<int>(sizeof(short));
        case Length::Long:
            return CHAR_BIT * static_cast<int>(sizeof(long));
        case Length::LongLong:
        case Length::Int64:
            return 64;
        case Length::IntPtr:
            return CHAR_BIT * static_cast<int>(sizeof(std::intptr_t));
        case Length::Max:
            return CHAR_BIT * static_cast<int>(sizeof(std::intmax_t));
        case Length::Size:
            return CHAR_BIT * static_cast<int>(sizeof(std::size_t));
        case Length::PtrDiff:
            return CHAR_BIT * static_cast<int>(sizeof(std::ptrdiff_t));
        default:
            return CHAR_BIT * static_cast<int>(sizeof(int));
    }
}

long long SignedValue(std::uint64_t word, int bits) {
    const int unused = 64 - bits;
    return static_cast<long long>(word << unused) >> unused;
}

unsigned long long UnsignedValue(std::uint64_t word, int bits) {
    return bits >= 64 ? word : word & ((std::uint64_t{1} << bits) - 1);
}

// The snprintf format of one conversion, with the flags that conversion allows and the width
// and precision already resolved.
std::string DirectiveFor(const Conversion& conv, std::string_view lengthText, char type) {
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
    if (conv.precision >= 0) directive += '.' + std::to_string(conv.precision);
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

// The byte of a wide character's code, as the Windows C library gives it in its default locale:
// codes up to 255 are their own byte; any other code has none.
bool ByteOfCode(std::uint32_t code, char& byte) {
    if (code > 0xFF) return false;
    byte = static_cast<char>(static_cast<unsigned char>(code));
    return true;
}

void AppendWideChar(std::string& out, const Argument& arg, const Conversion& conv) {
    char byte = '\0';
    // The unit of a wide character is 16 bits wide on the system the formats come from.
    if (!ByteOfCode(static_cast<std::uint16_t>(arg.word), byte)) return;
    AppendPadded(out, std::string_view(&byte, 1), conv);
}

void AppendNarrowText(std::string& out, const char* text, std::size_t maxBytes, const Conversion& conv) {
    // Never reads past the precision: the text need not end within it.
    std::size_t size = 0;
    while (size < maxBytes && text[size] != '\0') ++size;
    AppendPadded(out, std::string_view(text, size), conv);
}

void AppendWideText(std::string& out, const wchar_t* text, std::size_t maxBytes, const Conversion& conv) {
    std::string narrow;
    for (; narrow.size() < maxBytes && *text != L'\0'; ++text) {
        char byte = '\0';
        if (ByteOfCode(static_cast<std::uint32_t>(*text), byte)) narrow += byte;
    }
    AppendPadded(out, narrow, conv);
}

void AppendText(std::string& out, const Argument& arg, const Conversion& conv, bool wide) {
    const std::size_t maxBytes = conv.precision >= 0 ? static_cast<std::size_t>(conv.precision) : SIZE_MAX;
    static constexpr std::string_view kNull = "(null)";
    if (arg.pointer == nullptr) {
        AppendPadded(out, kNull.substr(0, maxBytes), conv);
    } else if (wide) {
        AppendWideText(out, static_cast<const wchar_t*>(arg.pointer), maxBytes, conv);
    } else {
        AppendNarrowText(out, static_cast<const char*>(arg.pointer), maxBytes, conv);
    }
}

// A pointer as every hexadecimal digit of its width, in upper case and without a prefix.
void AppendPointer(std::string& out, const Argument& arg, const Conversion& conv) {
    auto bits = reinterpret_cast<std::uintptr_t>(arg.pointer);
    char digits[2 * sizeof bits];
    for (std::size_t i = sizeof digits; i-- > 0; bits >>= 4) digits[i] = "0123456789ABCDEF"[bits & 0xF];
    AppendPadded(out, std::string_view(digits, sizeof digits), conv);
}

void AppendConversion(std::string& out, Kind kind, const Conversion& conv, const Argument& arg) {
    switch (kind) {
        case Kind::Signed:
            AppendPrintf(out, DirectiveFor(conv, "ll", 'd'), SignedValue(arg.word, IntegerBits(conv.length)));
            break;
        case Kind::Unsigned:
            AppendPrintf(out, DirectiveFor(conv, "ll", conv.type),
                         UnsignedValue(arg.word, IntegerBits(conv.length)));
            break;
        case Kind::NarrowChar: {
            const char ch = static_cast<char>(arg.word);
            AppendPadded(out, std::string_view(&ch, 1), conv);
            break;
        }
        case Kind::WideChar:
            AppendWideChar(out, arg, conv);
            break;
        case Kind::NarrowText:
        case Kind::WideText:
            AppendText(out, arg, conv, kind == Kind::WideText);
            break;
        case Kind::Pointer:
            AppendPointer(out, arg, conv);
            break;
        case Kind::Real:
            if (conv.length == Length::LongDouble) {
                AppendPrintf(out, DirectiveFor(conv, "L", conv.type), arg.longReal);
            } else {
                AppendPrintf(out, DirectiveFor(conv, "", conv.type), arg.real);
            }
            break;
        case Kind::Percent:
            out += '%';
            break;
        case Kind::Count:  // "%n" would let a format write into memory: its pointer is left untouched
        case Kind::Refused:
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
            const bool complete = Parse(p, copy, conv);
            const Plan plan = complete ? PlanFor(conv.type, conv.length) : Plan{Kind::Refused, Slot::None};
            const Argument arg = Take(copy, plan.slot);
            const bool refused =
                plan.kind == Kind::Refused || conv.width > kMaxField || conv.precision > kMaxField;
            if (refused) {
                out.append(start, static_cast<std::size_t>(p - start));  // stands as written
            } else {
                AppendConversion(out, plan.kind, conv, arg);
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
