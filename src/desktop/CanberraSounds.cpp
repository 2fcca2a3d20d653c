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

bool CanberraSounds::playEvent(std::string_view eventId) {
    if (m_unavailable) return false;
    if (!m_context) {
        // Opened at the first sound, so that a start without sound costs nothing.
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_unavailable = true;
            return false;
        }
        // The session's sound server alone (PulseAudio, or PipeWire speaking its protocol):
        // without one the sounds stay silent instead of sound devices being probed and their
        // failures printed.
        ca_context_set_driver(m_context, "pulse");
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Kelvaro",
                                CA_PROP_APPLICATION_ID, "com.KEL.Kelvaro",
                                CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
        if (ca_context_open(m_context) != CA_SUCCESS) {
            ca_context_destroy(m_context);
            m_context = nullptr;
            m_unavailable = true;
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
