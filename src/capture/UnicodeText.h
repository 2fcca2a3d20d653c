#pragma once

#include <cstddef>
#include <string_view>

namespace kelvaro::unicode {

// Code-point level helpers over UTF-8 text as the clipboard delivers it. Ill-formed sequences
// decode the way ICU's UTF-8 text access does: each maximal ill-formed subpart becomes U+FFFD,
// so a stray byte never swallows the ASCII character after it.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at byte i and moves i past it. Requires i < text.size().
char32_t decodeNext(std::string_view text, std::size_t& i);
// Decodes the code point ending just before byte i and moves i to its start. Requires i > 0.
char32_t decodePrevious(std::string_view text, std::size_t& i);

// White space and line breaks: general category Z*, U+0009...U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// A word character of a regular-expression word boundary: Alphabetic, a mark, a decimal digit,
// connector punctuation, or one of the two joiners U+200C and U+200D.
bool isWordCharacter(char32_t c);

// Characters a word boundary looks through: Grapheme_Extend or format (Cf). No boundary lies
// just before one, and the character deciding the left side is the nearest one before the
// position that is neither.
bool isTransparentAtWordBoundary(char32_t c);

// Whether the text has at least limit user-perceived characters (extended grapheme clusters).
// Counting stops at limit, so the cost is bounded however long the text is.
bool hasAtLeastGraphemes(std::string_view text, std::size_t limit);

}  // namespace kelvaro::unicode
