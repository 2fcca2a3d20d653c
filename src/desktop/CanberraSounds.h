#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/Sounds.h"

struct ca_context;

namespace kelvaro {

// The application's fourteen sound names played as short sounds of the freedesktop sound theme
// through libcanberra, which talks to the session's sound server. Without one nothing plays and
// nothing is reported.
class CanberraSounds final : public Sounds {
public:
    CanberraSounds();
    ~CanberraSounds() override;
    CanberraSounds(const CanberraSounds&) = delete;
    CanberraSounds& operator=(const CanberraSounds&) = delete;

    bool play(std::string_view name) override;
    void beep() override;

    // The theme's sound for one of the names, nothing for other names.
    static std::optional<std::string_view> themeSoundFor(std::string_view name);

private:
    bool open();  // at the first sound, so that a start without sound costs nothing
    bool playEvent(std::string_view eventId);

    ca_context* m_context = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_lastFailure;
};

}  // namespace kelvaro
