#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kelvaro {

// An RAII handle on one connection: destroying or resetting it disconnects the slot.
// It may outlive the signal it came from.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : m_disconnect(std::exchange(other.m_disconnect, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_disconnect = std::exchange(other.m_disconnect, {});
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (auto disconnect = std::exchange(m_disconnect, {})) disconnect();
    }
    explicit operator bool() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

// A list of listeners called synchronously, in connection order, on the thread that emits.
// A slot may connect or disconnect slots (itself included) while the signal is being emitted:
// slots disconnected during an emission are not called afterwards, slots connected during it
// are called from the next emission on.
template <typename... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription connect(std::function<void(Args...)> slot) {
        const std::uint64_t id = m_state->nextId++;
        m_state->slots.push_back(
            {id, std::make_shared<std::function<void(Args...)>>(std::move(slot))});
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->slots, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    void emit(const Args&... args) const {
        // Copy the slot list so that slots may change it; a slot removed meanwhile is skipped.
        auto state = m_state;
        const auto snapshot = state->slots;
        for (const Entry& entry : snapshot) {
            const bool stillConnected =
                std::any_of(state->slots.begin(), state->slots.end(),
                            [&](const Entry& e) { return e.id == entry.id; });
            if (stillConnected) (*entry.slot)(args...);
        }
    }

    std::size_t connectionCount() const { return m_state->slots.size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> slot;
    };
    struct State {
        std::vector<Entry> slots;
        std::uint64_t nextId = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Lets delayed work hold its owner weakly: the owner keeps a LifetimeToken, posted closures keep
// token.watch() and check expired() before touching the owner.
class LifetimeToken {
public:
    std::weak_ptr<void> watch() const { return m_alive; }

private:
    std::shared_ptr<void> m_alive = std::make_shared<char>(0);
};

}  // namespace kelvaro
