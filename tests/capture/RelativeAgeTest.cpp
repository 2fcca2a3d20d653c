#include <gtest/gtest.h>

#include <vector>

#include "capture/RelativeAge.h"

namespace kelvaro {
namespace {

TEST(RelativeAgeText, Table) {
    struct Case {
        double ageSeconds;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0, "just now"},
        {59.9, "just now"},
        {60, "1m"},
        {119.99, "1m"},
        {120, "2m"},
        {3599, "59m"},
        {3599.999, "59m"},
        {3600, "1h"},
        {7199, "1h"},
        {86399, "23h"},
        {86400, "1d"},
        {86400 * 10, "10d"},
        {86400 * 10 - 1, "9d"},
        {86400.0 * 365 * 3, "1095d"},
        {-1, "just now"},
        {-86400 * 30, "just now"},
    };
    const TimePoint now = timeFromUnixSeconds(1714555800.25);
    for (const Case& c : cases) {
        const TimePoint createdAt =
            now - std::chrono::duration_cast<Clock::duration>(Seconds(c.ageSeconds));
        EXPECT_EQ(relativeAgeText(createdAt, now), c.expected) << c.ageSeconds << " s";
    }
}

TEST(RelativeAgeText, ExtremeDatesDoNotOverflow) {
    EXPECT_EQ(relativeAgeText(TimePoint::min(), TimePoint::max()), "213503d");
    EXPECT_EQ(relativeAgeText(TimePoint::max(), TimePoint::min()), "just now");
}

}  // namespace
}  // namespace kelvaro
