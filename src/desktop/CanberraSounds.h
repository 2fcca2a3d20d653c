#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Sounds.h"

struct ca_context;

namespace kelvaro {

// The application's fourteen sound names played as short sounds of the freedesktop sound theme
// through libcanberra, which talks to the session's sound server. Without one nothing plays and
// nothing is reported. The library is loaded at the first sound rather than linked, so that a
// start costs nothing for sounds that may never play; where it is missing, or lacks a function
// used here, nothing plays either.
class CanberraSounds final : public Sounds {
public:
    static constexpr const char* kLibrary = "libcanberra.so.0";

    explicit CanberraSounds(std::string library = kLibrary);
    ~CanberraSounds() override;
    CanberraSounds(const CanberraSounds&) = delete;
    CanberraSounds& operator=(const CanberraSounds&) = delete;

    bool play(std::string_view name) override;
    void beep() override;

    // The theme's sound for one of the names, nothing for other names.
    static std::optional<std::string_view> themeSoundFor(std::string_view name);

private:
    struct Library;

    bool open();  // at the first sound, so that a start without sound costs nothing
    bool playEvent(std::string_view eventId);

    std::string m_libraryName;
    std::unique_ptr<const Library> m_library;
    ca_context* m_context = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_lastFailure;
};

}  // namespace kelvaro
