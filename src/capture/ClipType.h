#pragma once

#include <optional>
#include <string_view>

namespace kelvaro {

// The kind of a clip. The raw values are what the history file stores; the order is the
// classifier's and is part of the behaviour.
enum class ClipType { plainText, url, email, code, file };

std::string_view clipTypeRawValue(ClipType type);
// Exactly one of the five raw values; anything else is no type at all.
std::optional<ClipType> clipTypeFromRawValue(std::string_view raw);

}  // namespace kelvaro
