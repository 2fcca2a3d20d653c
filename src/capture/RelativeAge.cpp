#include "capture/RelativeAge.h"

#include <cstdint>

namespace kelvaro {

std::string relativeAgeText(TimePoint createdAt, TimePoint now) {
    if (now <= createdAt) return "just now";
    // The difference is taken in clock ticks, which is exact, and without overflow: a history
    // file may carry any date the clock can hold.
    const auto ticks = static_cast<std::uint64_t>(now.time_since_epoch().count()) -
                       static_cast<std::uint64_t>(createdAt.time_since_epoch().count());
    const double seconds = static_cast<double>(ticks) * Clock::period::num / Clock::period::den;
    const auto label = [](double value, const char* unit) {
        return std::to_string(static_cast<std::int64_t>(value)) + unit;
    };
    if (seconds < 60) return "just now";
    if (seconds < 3600) return label(seconds / 60, "m");
    if (seconds < 86400) return label(seconds / 3600, "h");
    return label(seconds / 86400, "d");
}

}  // namespace kelvaro
