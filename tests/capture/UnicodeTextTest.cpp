#include <gtest/gtest.h>

#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "capture/UnicodeText.h"

namespace kelvaro::unicode {
namespace {

bool isSurrogate(UChar32 c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The word characters must be exactly those of ICU's \w, which its \b is built on, for every
// code point: the regular expression is run once over a text holding all of them.
TEST(UnicodeText, WordCharactersAreThoseOfRegexWordClass) {
    icu::UnicodeString all;
    std::vector<UChar32> codePoints;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (isSurrogate(c)) continue;
        all.append(c);
        codePoints.push_back(c);
    }
    std::vector<bool> inRegexClass(0x110000, false);
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(u"\\w", all, 0, status);
    ASSERT_TRUE(U_SUCCESS(status));
    while (matcher.find()) {
        const UChar32 c = all.char32At(matcher.start(status));
        inRegexClass[static_cast<std::size_t>(c)] = true;
    }
    int mismatches = 0;
    for (UChar32 c : codePoints) {
        if (isWordCharacter(static_cast<char32_t>(c)) !=
            inRegexClass[static_cast<std::size_t>(c)]) {
            if (++mismatches <= 10) ADD_FAILURE() << "U+" << std::hex << c;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(UnicodeText, WhitespaceIsSeparatorsAndTheControlLineBreaks) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeSet expected(u"[\\p{Z}\\u0009-\\u000D\\u0085]", status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(isWhitespaceOrNewline(static_cast<char32_t>(c)), bool(expected.contains(c)))
            << "U+" << std::hex << c;
    }
}

TEST(UnicodeText, DecodesIllFormedBytesAsReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> forward;
    };
    const std::vector<Case> cases = {
        {"a\xC3\xA9z", {'a', 0xE9, 'z'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\x80z", {kReplacementCharacter, 'z'}},
        {"\xC3z", {kReplacementCharacter, 'z'}},
        {"\xE2\x82z", {kReplacementCharacter, 'z'}},
        {"\xED\xA0\x80", {kReplacementCharacter, kReplacementCharacter, kReplacementCharacter}},
        {"\xC0\x80", {kReplacementCharacter, kReplacementCharacter}},
        {"\xE3\x80\x80\x80", {0x3000, kReplacementCharacter}},
        {"\xF4\x90\x80\x80",
         {kReplacementCharacter, kReplacementCharacter, kReplacementCharacter,
          kReplacementCharacter}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> forward;
        for (std::size_t i = 0; i < c.bytes.size();) forward.push_back(decodeNext(c.bytes, i));
        EXPECT_EQ(forward, c.forward);
        // Backwards the same characters come out, in reverse.
        std::vector<char32_t> backward;
        for (std::size_t i = c.bytes.size(); i > 0;) backward.push_back(decodePrevious(c.bytes, i));
        EXPECT_EQ(std::vector<char32_t>(backward.rbegin(), backward.rend()), c.forward);
    }
}

TEST(UnicodeText, CountsUserPerceivedCharactersUpToTheLimit) {
    EXPECT_TRUE(hasAtLeastGraphemes("", 0));
    EXPECT_FALSE(hasAtLeastGraphemes("", 1));
    EXPECT_TRUE(hasAtLeastGraphemes("abc", 3));
    EXPECT_FALSE(hasAtLeastGraphemes("abc", 4));
    EXPECT_FALSE(hasAtLeastGraphemes("e\u0301e\u0301", 3));
    EXPECT_FALSE(hasAtLeastGraphemes("\r\n\r\n", 3));
    EXPECT_FALSE(hasAtLeastGraphemes("\U0001F1E9\U0001F1EA\U0001F469\u200D\U0001F467", 3));
    EXPECT_TRUE(hasAtLeastGraphemes(std::string(10'000'000, 'x'), 254));
}

}  // namespace
}  // namespace kelvaro::unicode
