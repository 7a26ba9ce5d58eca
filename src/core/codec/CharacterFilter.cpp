/*
 * Tests typed and pasted characters against a byte set; the control keys 8, 10 and 13 always pass.
 */
#include "core/codec/CharacterFilter.h"

namespace charfilter {

bool IsAccepted(const std::string& allowed, unsigned int ch) {
    if (ch == 8 || ch == 10 || ch == 13)
        return true;
    // No byte matches above 0xFF. Bytes are compared as unsigned, so 0x80..0xFF match their code
    // points.
    if (ch > 0xFF)
        return false;
    for (char c : allowed)
        if (static_cast<unsigned char>(c) == ch)
            return true;
    return false;
}

bool IsTextAccepted(const std::string& allowed, const std::u32string& text) {
    if (text.empty())
        return false;
    for (char32_t ch : text)
        if (!IsAccepted(allowed, static_cast<unsigned int>(ch)))
            return false;
    return true;
}

} // namespace charfilter
