#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaro {

// Names read from other programs (window classes and titles, the names in desktop entries) are
// theirs to make as long as they like, and each clip copied in front of them carries one: at
// most this many bytes of such a name are kept.
inline constexpr std::size_t kForeignNameBytes = 256;

// The name cut to at most kForeignNameBytes, never inside a UTF-8 character.
std::string boundedForeignName(std::string_view name);

}  // namespace kelvaro
