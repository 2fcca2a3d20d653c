#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string>
#include <vector>

#include "capture/ClipClassifier.h"

namespace kelvaro {
namespace {

std::string utf8(UChar32 c) {
    char buffer[4];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, c);
    return std::string(buffer, static_cast<std::size_t>(length));
}

struct EmojiCase {
    const char* name;
    std::string text;
    bool expected;
};

TEST(ContainsEmoji, Table) {
    const std::vector<EmojiCase> cases = {
        {"empty", "", false},
        {"digits and a number sign", "0123456789#*", false},
        {"copyright sign", "\u00A9", false},
        {"registered sign", "\u00AE 2024", false},
        {"double exclamation mark", "\u203C", false},
        {"trade mark sign", "\u2122", false},
        {"keyboard, emoji at U+2328", "\u2328", false},
        {"white smiling face, emoji above U+238C", "\u263A", true},
        {"watch, emoji presentation", "\u231A", true},
        {"grinning face", "\U0001F600", true},
        {"emoji after long ASCII", std::string(1000, 'a') + "\U0001F680", true},
        {"emoji after ASCII and accents", "caf\u00E9 na\u00EFve \u2764", true},
        {"letters of many scripts", "\u00E9\u0434\u03BB\u4E2D\u05D0\u0628", false},
        {"regional indicators", "\U0001F1E9\U0001F1EA", true},
        {"ill-formed bytes", "\xF0\x9F\x98\xFF\x80", false},
        {"emoji after a lone lead byte", "\xC3\xE2\x9C\x85", true},
        {"emoji after a truncated sequence", "\xF0\x9F\xE2\x8C\x9A", true},
        {"emoji after an ill-formed byte", "abc\xFF\xF0\x9F\x98\x80", true},
        {"emoji at the end of a long text", std::string(100'000, '\xC3') + "\u231B", true},
        {"truncated emoji then ASCII", std::string("\xF0\x9F\x98") + std::string(40, 'x'), false},
    };
    for (const EmojiCase& c : cases) EXPECT_EQ(containsEmoji(c.text), c.expected) << c.name;
}

// The emoji is found wherever it falls in the blocks the text is scanned in.
TEST(ContainsEmoji, FindsAnEmojiAtEveryOffset) {
    for (std::size_t offset = 0; offset < 48; ++offset) {
        for (const char* before : {"a", "\u00E9", "\u2014"}) {
            std::string text;
            while (text.size() < offset) text += before;
            EXPECT_TRUE(containsEmoji(text + "\u231A" + std::string(20, 'b'))) << offset;
            EXPECT_TRUE(containsEmoji(text + "\U0001F600")) << offset;
            EXPECT_FALSE(containsEmoji(text + "\u00A9\u2328" + std::string(20, 'b'))) << offset;
        }
    }
}

// Every code point, alone and inside ASCII, counts exactly when it has Emoji_Presentation, or
// Emoji and a value above U+238C.
TEST(ContainsEmoji, EveryCodePointFollowsTheRule) {
    int mismatches = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const bool expected = u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) ||
                              (c > 0x238C && u_hasBinaryProperty(c, UCHAR_EMOJI));
        const std::string alone = utf8(c);
        const bool got = containsEmoji(alone);
        if (got != expected && ++mismatches <= 10) ADD_FAILURE() << "U+" << std::hex << c;
        if ((c & 0xFFF) == 0 && containsEmoji("0123456789abcdefgh" + alone + "ijk") != expected)
            ADD_FAILURE() << "inside ASCII: U+" << std::hex << c;
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kelvaro
