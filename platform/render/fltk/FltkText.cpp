#include "platform/render/fltk/FltkText.h"

#include <optional>

#include "platform/core/Cp1252.h"

namespace zplat {
namespace {

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// The character at text[i] and how many bytes it takes; 0 bytes for one that is no UTF-8.
char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& nLength) {
    const auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[i + n]); };
    const unsigned char first = byte(0);
    std::size_t nNeeded = 0;
    char32_t ch = 0;
    if (first < 0x80) {
        nLength = 1;
        return first;
    } else if ((first & 0xE0) == 0xC0) {
        nNeeded = 1;
        ch = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        nNeeded = 2;
        ch = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        nNeeded = 3;
        ch = first & 0x07;
    } else {
        nLength = 0;
        return 0;
    }
    if (i + nNeeded >= text.size()) {
        nLength = 0;
        return 0;
    }
    for (std::size_t n = 1; n <= nNeeded; ++n) {
        if ((byte(n) & 0xC0) != 0x80) {
            nLength = 0;
            return 0;
        }
        ch = (ch << 6) | (byte(n) & 0x3F);
    }
    nLength = nNeeded + 1;
    return ch;
}

}  // namespace

std::string Utf8FromCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) AppendUtf8(out, Cp1252Unicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Cp1252FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t nLength = 0;
        const char32_t ch = DecodeUtf8(utf8, i, nLength);
        if (nLength == 0) {
            out += utf8[i];
            ++i;
            continue;
        }
        i += nLength;
        const std::optional<unsigned char> byte =
            ch <= 0xFFFF ? Cp1252Byte(static_cast<char16_t>(ch)) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

std::string FieldFromCp1252(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return Utf8FromCp1252(lines);
}

std::string Cp1252FromField(std::string_view utf8) {
    const std::string text = Cp1252FromUtf8(utf8);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace zplat
