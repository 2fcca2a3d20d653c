#pragma once

#include <array>
#include <string_view>

#include "capture/ClipType.h"

namespace kelvaro {

// A text holding any of these is code. The arrows carry one space on each side.
inline constexpr std::array<std::string_view, 5> kCodeMarkers{"{", "}", " -> ", " => ", "#include"};

// Two different ones of these, each found as a whole word, make a text code. They are matched
// with the spaces and tabs at their ends removed, so "func " is the word func while "if (" keeps
// its inner space and parenthesis and needs a word character right after the parenthesis.
inline constexpr std::array<std::string_view, 11> kCodeKeywords{
    "func ",   "def ",     "const ",  "let ", "class ", "import ",
    "public ", "private ", "return ", "if (", "for ("};

// A keyword as it is matched: without the spaces and tabs at its ends.
constexpr std::string_view codeKeywordAsMatched(std::string_view keyword) {
    while (!keyword.empty() && (keyword.front() == ' ' || keyword.front() == '\t'))
        keyword.remove_prefix(1);
    while (!keyword.empty() && (keyword.back() == ' ' || keyword.back() == '\t'))
        keyword.remove_suffix(1);
    return keyword;
}

// What kind of text a copy is: url, email, code or plainText (never file). The tests run in a
// fixed order and the first that succeeds decides:
//   1. the text without white space and line breaks at both ends is looked at;
//   2. it starts with "http://" or "https://": url;
//   3. it holds "@" and "." but no space, and has fewer than 254 user-perceived characters:
//      email;
//   4. it holds "<" and ">" and somewhere a "<", an optional "/" and an ASCII letter: code;
//   5. it holds one of kCodeMarkers: code;
//   6. two different kCodeKeywords occur as whole words (word boundaries as ICU regular
//      expressions have them): code;
//   7. otherwise plainText.
// Runs over the whole text on the main thread; ill-formed UTF-8 reads as U+FFFD.
// The code tests look at the text in blocks of 16 bytes, or of 32 where the processor can
// (ScanWidth::widest); the answer is the same either way.
enum class ScanWidth { sixteenBytes, widest };
ClipType classifyClipText(std::string_view text, ScanWidth width = ScanWidth::widest);

// The same classification built literally from ICU regular expressions, compiled once; slow on
// long texts. It is the yardstick the fast classifier is checked against. Thread-safe.
ClipType classifyClipTextReference(std::string_view text);

// The text without white space and line breaks (general category Z*, U+0009...U+000D, U+0085)
// at either end.
std::string_view trimWhitespaceAndNewlines(std::string_view text);

// Whether the text holds an emoji: a code point with Emoji_Presentation, or with Emoji and a
// value above U+238C (which keeps digits, "#", "*", U+00A9 and U+00AE, emoji only when followed
// by a variation selector, from counting).
bool containsEmoji(std::string_view text);

}  // namespace kelvaro
