#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaro {

// The longest prefix of `text` made of whole user-perceived characters (extended grapheme
// clusters) that holds at most `lineBound` line feeds (a bound below 1 counts as 1) and at most
// `byteBound` UTF-8 bytes. The walk stops right after the line feed that reaches the line bound,
// so that line feed ends the result. Only a lone U+000A is a line feed: CR LF is one character
// and counts as none.
std::string textPrefix(std::string_view text, int lineBound, std::size_t byteBound);

}  // namespace kelvaro
