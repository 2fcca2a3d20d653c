#pragma once

#include <chrono>

namespace kelvaro {

// Points in time are wall-clock times with sub-second precision; durations are seconds.
using Clock = std::chrono::system_clock;
using TimePoint = Clock::time_point;
using Seconds = std::chrono::duration<double>;

inline TimePoint timeFromUnixSeconds(double seconds) {
    return TimePoint(std::chrono::duration_cast<Clock::duration>(Seconds(seconds)));
}
inline double unixSeconds(TimePoint t) {
    return Seconds(t.time_since_epoch()).count();
}

}  // namespace kelvaro
