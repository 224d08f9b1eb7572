/*
 * Shows a list of values as quoted text when it reads as characters, and as numbers separated by
 * spaces otherwise.
 */
#include "host/ZARN_DemoValuesText.h"

namespace {

bool Printable(LONG lValue) {
    return lValue >= 0x20 && lValue <= 0x7e;
}

}  // namespace

std::string ZARN_DemoValuesAsText(const std::vector<LONG>& values) {
    std::size_t nEnd = values.size();
    while (nEnd > 0 && values[nEnd - 1] == 0) --nEnd;
    // Trailing zeros are already dropped, so 79 75 0 0 gives "OK", while a lone 65 stays a number.
    // A zero between characters fails the printable test.
    if (nEnd < 2) return {};
    std::string text;
    for (std::size_t i = 0; i < nEnd; ++i) {
        if (!Printable(values[i])) return {};
        text += static_cast<char>(values[i]);
    }
    return text;
}

std::string ZARN_DemoValuesText(const std::vector<LONG>& values) {
    if (values.empty()) return "-";
    if (const std::string text = ZARN_DemoValuesAsText(values); !text.empty()) return "\"" + text + "\"";
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ' ';
        out += std::to_string(values[i]);
    }
    return out;
}
