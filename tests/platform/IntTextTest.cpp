/*
 * Tests TryStrToInt on the texts it accepts and refuses as 32-bit integers, and checks that
 * StrToInt throws Error with the text quoted in its message. Spaces, tabs and vertical tabs may
 * lead, and a sign only goes before decimal digits. Hex is written after $, x, X, 0x or 0X. The
 * exact int32 limits pass and anything beyond them fails.
 */
#include "platform/IntText.h"

#include <gtest/gtest.h>

#include "platform/Error.h"

namespace pimvesk {
namespace {

TEST(StrToInt, AcceptedTexts) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"36022", 36022},
        {"036022", 36022},
        {"+7", 7},
        {"-7", -7},
        {"  12", 12},
        {"\t12", 12},
        {"\v12", 12},
        {" \t\v-12", -12},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0x7FFFFFFF", 2147483647},
        {"00000000000000000001", 1},
    };
    for (const Case& c : cases) {
        // TryStrToInt's optional result is compared whole with the expected value.
        EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
    }
}

TEST(StrToInt, RefusedTexts) {
    // Also refused: trailing blanks, fractions, full-width digits, binary prefixes, signs after a
    // hex prefix, and values one past either limit.
    const char* cases[] = {"", " ", "-", "+", "abc", "1a", "12 ", "1 2", "$", "0x", "x",
                           "2147483648", "-2147483649", "0x80000000", "99999999999999999999", "--1",
                           "1.5", "１", "0b1", "$-1",
                           // A sign goes only before decimal digits.
                           "-$10", "+$10", "-0x10", "+0x10", "-x10", "+X10", "-0x80000000",
                           // Blanks lead; a line break or a form feed is no blank.
                           "\n1", "\r1", "\f1"};
    for (const char* text : cases) {
        EXPECT_FALSE(TryStrToInt(text)) << text;
    }
}

TEST(StrToInt, ErrorShowsTheTextDecoded) {
    try {
        StrToInt("1a");
        FAIL() << "no error";
    } catch (const Error& error) {
        // The message wraps the text in single quotes before its reason.
        EXPECT_STREQ(error.what(), "'1a' は整数ではありません");
    }
    try {
        StrToInt("\x83\x81\x83\x82");  // メモ in CP932
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "'メモ' は整数ではありません");
    }
    // A NUL would end the message as a C string, before its reason.
    try {
        StrToInt(std::string_view("1\0 2", 4));
        FAIL() << "no error";
    } catch (const Error& error) {
        // The NUL appears as U+FFFD in the message, and the text after it is kept.
        EXPECT_STREQ(error.what(), "'1\uFFFD 2' は整数ではありません");
    }
}

}  // namespace
}  // namespace pimvesk
