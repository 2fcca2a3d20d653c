#include "desktop/CanberraSounds.h"

#include <canberra.h>

#include <array>
#include <string>
#include <utility>

namespace kelvaro {
namespace {

// Each name to a short sound of the freedesktop theme of a like character: low for the error-like
// names, light for the clicks.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kThemeSounds{{
    {"Basso", "dialog-error"},
    {"Blow", "window-attention"},
    {"Bottle", "message"},
    {"Frog", "dialog-warning"},
    {"Funk", "suspend-error"},
    {"Glass", "bell"},
    {"Hero", "complete"},
    {"Morse", "dialog-information"},
    {"Ping", "network-connectivity-established"},
    {"Pop", "message-new-instant"},
    {"Purr", "device-added"},
    {"Sosumi", "window-question"},
    {"Submarine", "device-removed"},
    {"Tink", "audio-volume-change"},
}};

constexpr std::chrono::seconds kRetryAfter{30};

// One id for every sound started: starting one cancels the one before.
constexpr std::uint32_t kSoundId = 1;

}  // namespace

std::optional<std::string_view> CanberraSounds::themeSoundFor(std::string_view name) {
    for (const auto& [known, sound] : kThemeSounds) {
        if (known == name) return sound;
    }
    return std::nullopt;
}

CanberraSounds::CanberraSounds() = default;

CanberraSounds::~CanberraSounds() {
    if (m_context) ca_context_destroy(m_context);
}

bool CanberraSounds::open() {
    // The session's sound server (PulseAudio, or PipeWire speaking its protocol) where
    // libcanberra can reach one: without a server the sounds stay silent instead of sound
    // devices being probed and their failures printed. Only where its driver is not installed
    // are the other drivers tried.
    for (const bool serverOnly : {true, false}) {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return false;
        }
        if (serverOnly) ca_context_set_driver(m_context, "pulse");
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Kelvaro",
                                CA_PROP_APPLICATION_ID, "com.KEL.Kelvaro",
                                CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
        const int opened = ca_context_open(m_context);
        if (opened == CA_SUCCESS) return true;
        ca_context_destroy(m_context);
        m_context = nullptr;
        if (opened != CA_ERROR_NODRIVER && opened != CA_ERROR_NOTFOUND) return false;
    }
    return false;
}

bool CanberraSounds::playEvent(std::string_view eventId) {
    if (!m_context) {
        // A session's sound server may start after the application (both at login): a failed
        // open is tried again, but not at every sound.
        const auto now = std::chrono::steady_clock::now();
        if (m_lastFailure && now - *m_lastFailure < kRetryAfter) return false;
        if (!open()) {
            m_lastFailure = now;
            return false;
        }
    }
    ca_context_cancel(m_context, kSoundId);
    const std::string id(eventId);
    return ca_context_play(m_context, kSoundId, CA_PROP_EVENT_ID, id.c_str(),
                           CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr) == CA_SUCCESS;
}

bool CanberraSounds::play(std::string_view name) {
    const std::optional<std::string_view> sound = themeSoundFor(name);
    return sound && playEvent(*sound);
}

void CanberraSounds::beep() {
    playEvent("bell");
}

}  // namespace kelvaro
