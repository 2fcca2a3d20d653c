#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Signal.h"

namespace kelvaro {
namespace {

TEST(SignalTest, SlotsAreCalledInConnectionOrderWithTheArguments) {
    Signal<int, std::string> signal;
    std::vector<std::string> calls;
    Subscription a = signal.connect(
        [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    Subscription b = signal.connect(
        [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    signal.emit(1, "x");
    signal.emit(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
    EXPECT_EQ(signal.connectionCount(), 2u);
}

TEST(SignalTest, DestroyingOrResettingTheHandleDisconnects) {
    Signal<> signal;
    int calls = 0;
    {
        Subscription scoped = signal.connect([&] { ++calls; });
        signal.emit();
    }
    signal.emit();
    EXPECT_EQ(calls, 1);

    Subscription reset = signal.connect([&] { ++calls; });
    reset.reset();
    EXPECT_FALSE(reset);
    signal.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.connectionCount(), 0u);
}

TEST(SignalTest, AMovedHandleKeepsTheConnectionAndAssigningOverOneDisconnectsIt) {
    Signal<> signal;
    int first = 0, second = 0;
    Subscription moved;
    {
        Subscription original = signal.connect([&] { ++first; });
        moved = std::move(original);
    }
    signal.emit();
    EXPECT_EQ(first, 1);

    moved = signal.connect([&] { ++second; });
    signal.emit();
    EXPECT_EQ(first, 1) << "the connection assigned over is gone";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(signal.connectionCount(), 1u);
}

TEST(SignalTest, ASlotDisconnectedDuringAnEmissionIsNotCalledAfterwards) {
    Signal<> signal;
    std::vector<std::string> calls;
    Subscription second;
    Subscription first = signal.connect([&] {
        calls.push_back("first");
        second.reset();
    });
    second = signal.connect([&] { calls.push_back("second"); });
    signal.emit();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(SignalTest, ASlotMayDisconnectItselfWhileRunning) {
    Signal<> signal;
    int calls = 0;
    Subscription self;
    self = signal.connect([&] {
        ++calls;
        self.reset();  // destroys the function that is running; the signal keeps it alive
    });
    Subscription other = signal.connect([&] { calls += 10; });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, 21);
}

TEST(SignalTest, ASlotConnectedDuringAnEmissionIsCalledFromTheNextOneOn) {
    Signal<> signal;
    int late = 0;
    std::optional<Subscription> added;
    Subscription adder = signal.connect([&] {
        if (!added) added = signal.connect([&] { ++late; });
    });
    signal.emit();
    EXPECT_EQ(late, 0);
    signal.emit();
    EXPECT_EQ(late, 1);
}

TEST(SignalTest, AHandleMayOutliveItsSignal) {
    Subscription survivor;
    {
        auto signal = std::make_unique<Signal<>>();
        survivor = signal->connect([] {});
    }
    EXPECT_TRUE(survivor);
    survivor.reset();  // must not touch the destroyed signal
    EXPECT_FALSE(survivor);
}

TEST(SignalTest, ASlotMayDestroyTheObjectOwningTheSignal) {
    struct Owner {
        Signal<> signal;
    };
    auto owner = std::make_unique<Owner>();
    int calls = 0;
    Subscription first = owner->signal.connect([&] {
        ++calls;
        owner.reset();
    });
    Subscription second = owner->signal.connect([&] { ++calls; });
    owner->signal.emit();  // the emission holds what it needs; nothing freed is touched
    EXPECT_GE(calls, 1);
}

TEST(SignalTest, ALifetimeTokenTellsDelayedWorkItsOwnerIsGone) {
    std::weak_ptr<void> watch;
    {
        LifetimeToken token;
        watch = token.watch();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace kelvaro
