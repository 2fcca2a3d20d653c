#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/FakeScheduler.h"

namespace kelvaro {
namespace {

class FakeSchedulerTest : public ::testing::Test {
protected:
    double elapsed() const { return Seconds(scheduler.now() - start).count(); }
    // Records the name and the virtual time at which it ran.
    Scheduler::Task record(std::string name) {
        return [this, name] { ran.push_back(name + "@" + std::to_string(elapsed()).substr(0, 4)); };
    }

    FakeScheduler scheduler;
    const TimePoint start = scheduler.now();
    std::vector<std::string> ran;
};

TEST_F(FakeSchedulerTest, NothingRunsInsideTheCallThatPostsIt) {
    scheduler.post(record("a"));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    scheduler.runPending();
    EXPECT_EQ(ran, std::vector<std::string>{"a@0.00"});
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(FakeSchedulerTest, WorkRunsInDeadlineOrderWithTheClockAtEachDeadline) {
    scheduler.postAfter(Seconds(2), record("two"));
    scheduler.postAfter(Seconds(0.5), record("half"));
    scheduler.post(record("now"));
    scheduler.postAfter(Seconds(3), record("three"));
    scheduler.advance(2.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"now@0.00", "half@0.50", "two@2.00"}));
    EXPECT_DOUBLE_EQ(elapsed(), 2.5);
    scheduler.advance(0.5);
    EXPECT_EQ(ran.back(), "three@3.00");
}

TEST_F(FakeSchedulerTest, EqualDeadlinesRunInPostingOrder) {
    scheduler.postAfter(Seconds(1), record("first"));
    scheduler.advance(0.25);
    scheduler.postAfter(Seconds(0.75), record("second"));
    scheduler.postAfter(Seconds(0.75), record("third"));
    scheduler.advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first@1.00", "second@1.00", "third@1.00"}));
}

TEST_F(FakeSchedulerTest, ANegativeDelayRunsOnTheNextTurn) {
    scheduler.postAfter(Seconds(-5), record("late"));
    scheduler.runPending();
    EXPECT_EQ(ran, std::vector<std::string>{"late@0.00"});
}

TEST_F(FakeSchedulerTest, WorkPostedWhileAdvancingRunsInTheSameAdvanceWhenItFallsDue) {
    scheduler.postAfter(Seconds(1), [&] {
        ran.push_back("outer");
        scheduler.post(record("posted"));
        scheduler.postAfter(Seconds(0.5), record("delayed"));
        scheduler.postAfter(Seconds(5), record("beyond"));
    });
    scheduler.advance(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "posted@1.00", "delayed@1.50"}));
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST_F(FakeSchedulerTest, ATimerFiresEveryIntervalUntilInvalidated) {
    auto timer = scheduler.scheduleRepeating(Seconds(0.5), record("tick"));
    scheduler.advance(0.4);
    EXPECT_TRUE(ran.empty()) << "the first firing is one interval from now";
    scheduler.advance(1.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"tick@0.50", "tick@1.00", "tick@1.50"}));
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    scheduler.advance(10);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(FakeSchedulerTest, DestroyingTheTimerStopsIt) {
    auto timer = scheduler.scheduleRepeating(Seconds(1), record("tick"));
    scheduler.advance(1);
    timer.reset();
    scheduler.advance(5);
    EXPECT_EQ(ran, std::vector<std::string>{"tick@1.00"});
}

TEST_F(FakeSchedulerTest, ATimerInvalidatedWhileAFiringIsDueDoesNotFire) {
    std::unique_ptr<RepeatingTimer> timer;
    scheduler.postAfter(Seconds(1), [&] { timer->invalidate(); });
    timer = scheduler.scheduleRepeating(Seconds(1), record("tick"));  // due at 1, after the post
    scheduler.advance(3);
    EXPECT_TRUE(ran.empty());
}

TEST_F(FakeSchedulerTest, ATimerMayInvalidateItselfFromItsAction) {
    std::unique_ptr<RepeatingTimer> timer;
    int fired = 0;
    timer = scheduler.scheduleRepeating(Seconds(1), [&] {
        if (++fired == 2) timer->invalidate();
    });
    scheduler.advance(10);
    EXPECT_EQ(fired, 2);
}

TEST_F(FakeSchedulerTest, TimersAndPostsInterleaveByDeadline) {
    auto timer = scheduler.scheduleRepeating(Seconds(1), record("tick"));
    scheduler.postAfter(Seconds(1.5), record("post"));
    scheduler.advance(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"tick@1.00", "post@1.50", "tick@2.00"}));
}

TEST_F(FakeSchedulerTest, ATimerHandleMayOutliveTheScheduler) {
    std::unique_ptr<RepeatingTimer> timer;
    {
        FakeScheduler shortLived;
        timer = shortLived.scheduleRepeating(Seconds(1), [] {});
    }
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();
}

}  // namespace
}  // namespace kelvaro
