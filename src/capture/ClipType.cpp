#include "capture/ClipType.h"

#include <array>
#include <utility>

namespace kelvaro {

namespace {
constexpr std::array<std::pair<ClipType, std::string_view>, 5> kRawValues{{
    {ClipType::plainText, "plainText"},
    {ClipType::url, "url"},
    {ClipType::email, "email"},
    {ClipType::code, "code"},
    {ClipType::file, "file"},
}};
}  // namespace

std::string_view clipTypeRawValue(ClipType type) {
    for (const auto& [t, raw] : kRawValues)
        if (t == type) return raw;
    return "plainText";
}

std::optional<ClipType> clipTypeFromRawValue(std::string_view raw) {
    for (const auto& [t, value] : kRawValues)
        if (value == raw) return t;
    return std::nullopt;
}

}  // namespace kelvaro
