#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/SystemScheduler.h"

namespace kelvaro {
namespace {

// Only what needs no waiting on the clock: work due at once, and what is left at the end.
TEST(SystemSchedulerTest, RunsPostedWorkInPostingOrderIncludingWorkPostedMeanwhile) {
    SystemScheduler scheduler;
    std::vector<std::string> ran;
    scheduler.post([&] {
        ran.push_back("a");
        scheduler.post([&] { ran.push_back("c"); });
    });
    scheduler.postAfter(Seconds(0), [&] { ran.push_back("b"); });
    scheduler.postAfter(Seconds(-1), [&] { ran.push_back("negative"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the call that posts it";
    scheduler.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "negative", "c"}));
}

TEST(SystemSchedulerTest, ReturnsWhenOnlyRepeatingTimersAreLeft) {
    SystemScheduler scheduler;
    int ticks = 0;
    auto timer = scheduler.scheduleRepeating(Seconds(3600), [&] { ++ticks; });
    bool ran = false;
    scheduler.post([&] { ran = true; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer->isValid());
    scheduler.runUntilIdle();  // nothing to do: returns at once
}

TEST(SystemSchedulerTest, TimersStopOnInvalidateAndRefuseANonPositiveInterval) {
    SystemScheduler scheduler;
    auto timer = scheduler.scheduleRepeating(Seconds(1), [] {});
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    EXPECT_THROW(scheduler.scheduleRepeating(Seconds(0), [] {}), std::invalid_argument);
}

TEST(SystemSchedulerTest, AnEmptyTaskIsIgnored) {
    SystemScheduler scheduler;
    scheduler.post(nullptr);
    scheduler.postAfter(Seconds(0), nullptr);
    scheduler.runUntilIdle();
}

TEST(SystemSchedulerTest, NowIsTheWallClock) {
    SystemScheduler scheduler;
    const TimePoint before = Clock::now();
    const TimePoint now = scheduler.now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, Clock::now());
}

}  // namespace
}  // namespace kelvaro
