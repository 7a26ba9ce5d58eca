#include "core/codec/CharacterFilter.h"

#include <gtest/gtest.h>

namespace {

const std::string kDigits = "0123456789";

TEST(CharacterFilter, AcceptsTheSetAndTheEditingCharacters) {
    struct {
        std::string allowed;
        unsigned int ch;
        bool accepted;
    } const cases[] = {
        {kDigits, '5', true},
        {kDigits, 'a', false},
        {kDigits, '.', false},
        {kDigits + ",", ',', true}, // an added decimal separator
        {"", 8, true},              // Backspace, line feed and carriage return always
        {"", 10, true},
        {"", 13, true},
        {"", '5', false},
        {kDigits, 9, false}, // Tab is not an editing character
        {kDigits, 1, false}, // Ctrl+A
        {kDigits, 0, false},
        {kDigits, 0x100 + '5', false}, // a wide character whose low byte is a digit
        {"\xE9", 0xE9, true},          // bytes above 127 compare unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(charfilter::IsAccepted(c.allowed, c.ch), c.accepted);
    }
}

TEST(CharacterFilter, PastedTextMustBeAllowedThroughout) {
    EXPECT_TRUE(charfilter::IsTextAccepted(kDigits, U"123"));
    EXPECT_FALSE(charfilter::IsTextAccepted(kDigits, U"12a"));
    EXPECT_FALSE(charfilter::IsTextAccepted(kDigits, U"a12"));
    EXPECT_FALSE(charfilter::IsTextAccepted(kDigits, std::u32string(U"12\0"
                                                                    U"3",
                                                                    4)));
    EXPECT_FALSE(charfilter::IsTextAccepted(kDigits, U""));
}

} // namespace
