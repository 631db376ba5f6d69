/*
 * Parses and formats integer text. TryStrToInt skips leading blanks, then reads either a hex
 * prefix with hex digits or an optional sign with decimal digits, and checks the magnitude as it
 * goes so it can reject anything outside int32 without overflowing. StrToInt wraps it and throws,
 * showing the CP932 input decoded. IntToStr defers to std::to_string.
 */
#include "platform/IntText.h"

#include "platform/Cp932.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

// Returns the value of one hex digit in either case, or -1 so the caller can reject the whole
// text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<int32_t> TryStrToInt(std::string_view text) {
    size_t i = 0;
    // The same blanks that the profile reader trims around a value.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\v')) {
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign only before decimal digits: "-$10" is no number.
    bool negative = false;
    if (base == 10 && i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Text with no digits is rejected, e.g. "", "  ", "-", "$" or "0x".
    if (i == text.size()) {
        return std::nullopt;
    }
    // The magnitude is kept below 2^32, so it never overflows.
    constexpr int64_t kMax = int64_t{1} << 31;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? HexDigit(text[i])
                                     : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
        // 2^31 itself is let through so that "-2147483648" can pass; "$FFFFFFFF" exceeds it and
        // stops here.
        if (value > kMax) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    // Only negation brings 2^31 into range, so "2147483648" and "$80000000" are refused here.
    if (value >= kMax) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

int32_t StrToInt(std::string_view cp932Text) {
    if (auto value = TryStrToInt(cp932Text)) {
        return *value;
    }
    throw Error(NotAnIntegerMessage(Cp932ToUtf8(cp932Text)));
}

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

}  // namespace pimvesk
