#include "store/TextPrefix.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvaro {
namespace {

struct PrefixCase {
    const char* name;
    std::string text;
    int lines;
    std::size_t bytes;
    std::string expected;
};

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const std::string kGrinning = "\xF0\x9F\x98\x80";              // U+1F600, 4 bytes
const std::string kAcuteE = "e\xCC\x81";                       // e + U+0301, one character
const std::string kFlag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // two regional indicators
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kHangul = "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8";  // L V T jamo, one syllable

TEST(TextPrefixTest, TakesWholeCharactersWithinTheLineAndByteBounds) {
    const std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();
    const PrefixCase cases[] = {
        {"empty", "", 30, 4096, ""},
        {"no bytes allowed", "abc", 30, 0, ""},
        {"fits whole", "ab\ncd", 30, 4096, "ab\ncd"},
        {"stops after the bounding line feed", "a\nb\nc\n", 2, 100, "a\nb\n"},
        {"line feeds only", "\n\n\n", 2, 100, "\n\n"},
        {"a bound of 0 lines means 1", "a\nb", 0, 100, "a\n"},
        {"a negative bound means 1", "a\nb", -3, 100, "a\n"},
        {"CR LF is no line feed", "a\r\nb\r\nc", 1, 100, "a\r\nb\r\nc"},
        {"CR LF is one character", "a\r\nb", 1, 2, "a"},
        {"a long line is cut by bytes", std::string(10000, 'a'), 30, 4096, std::string(4096, 'a')},
        {"an emoji crossing the bound is left out", std::string(4094, 'x') + kGrinning, 30, 4096,
         std::string(4094, 'x')},
        {"an emoji ending on the bound is kept", std::string(4092, 'x') + kGrinning, 30, 4096,
         std::string(4092, 'x') + kGrinning},
        {"a combining accent stays with its letter", "a" + kAcuteE, 30, 3, "a"},
        {"a letter and its accent fit", "a" + kAcuteE, 30, 4, "a" + kAcuteE},
        {"a flag is not split", kFlag + "x", 30, 7, ""},
        {"a flag fits", kFlag + "x", 30, 8, kFlag},
        {"a joined emoji sequence is one character", kFamily, 30, 17, ""},
        {"a joined emoji sequence fits", kFamily + "!", 30, 18, kFamily},
        {"a Hangul syllable of jamo is one character", kHangul, 30, 8, ""},
        {"marks far past the bound still bind",
         std::string(4095, 'a') + "e" + repeat("\xCC\x81", 100), 30, 4096, std::string(4095, 'a')},
        {"no byte bound", "ab\ncd", 30, kUnbounded, "ab\ncd"},
        {"thirty lines of many", repeat("line\n", 100), 30, 4096, repeat("line\n", 30)},
    };
    for (const PrefixCase& c : cases) {
        EXPECT_EQ(textPrefix(c.text, c.lines, c.bytes), c.expected) << c.name;
    }
}

TEST(TextPrefixTest, IllFormedBytesNeverBreakTheBounds) {
    const std::string text =
        "\xFF\xFE"
        "ab\xC3";
    for (std::size_t bound = 0; bound <= text.size(); ++bound) {
        const std::string prefix = textPrefix(text, 30, bound);
        EXPECT_LE(prefix.size(), bound);
        EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0);
    }
    EXPECT_EQ(textPrefix(text, 30, 100), text);
}

}  // namespace
}  // namespace kelvaro
