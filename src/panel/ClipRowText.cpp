#include "panel/ClipRowText.h"

#include <cstdio>

namespace kelvaro {

std::string clipRowTitle(const ClipItem& clip) {
    if (clip.customName && !clip.customName->empty()) return *clip.customName;
    if (clip.type == ClipType::file) {
        const auto slash = clip.text.find_last_of('/');
        return slash == std::string::npos ? clip.text : clip.text.substr(slash + 1);
    }
    return clip.text;
}

std::string clipRowSizeText(std::int64_t bytes) {
    constexpr std::int64_t kKB = 1024, kMB = 1024 * kKB, kGB = 1024 * kMB;
    if (bytes < kKB) return std::to_string(bytes) + " B";
    if (bytes < kMB) return std::to_string(bytes / kKB) + " KB";
    if (bytes < kGB) return std::to_string(bytes / kMB) + " MB";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f GB",
                  static_cast<double>(bytes) / static_cast<double>(kGB));
    return buffer;
}

}  // namespace kelvaro
