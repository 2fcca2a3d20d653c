#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "capture/ClipType.h"
#include "platform/Time.h"
#include "platform/Uuid.h"

namespace kelvaro {

// One entry of the history. A value record compared and hashed by its id alone: two clips with
// the same id are the same clip, whatever their other fields say. The field order is the key
// order of the history file.
struct ClipItem {
    Uuid id = Uuid::random();
    std::string text;  // as copied; a file's absolute path; an overflow clip's shortened text
    ClipType type = ClipType::plainText;
    std::optional<std::string> sourceApp;
    TimePoint createdAt{};
    bool isPinned = false;
    std::optional<std::string> customName;
    std::int64_t useCount = 0;
    bool isOverflow = false;
    std::optional<std::string> overflowPath;
    std::optional<std::int64_t> overflowByteCount;
    bool hasEmoji = false;

    friend bool operator==(const ClipItem& a, const ClipItem& b) { return a.id == b.id; }
};

}  // namespace kelvaro

template <>
struct std::hash<kelvaro::ClipItem> {
    std::size_t operator()(const kelvaro::ClipItem& clip) const noexcept {
        return std::hash<kelvaro::Uuid>{}(clip.id);
    }
};
