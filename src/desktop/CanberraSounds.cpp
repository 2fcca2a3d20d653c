#include "desktop/CanberraSounds.h"

#include <canberra.h>
#include <dlfcn.h>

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

// The library's function of that name, as its declaration types it; null where it has none.
template <typename Function>
Function resolve(void* library, const char* name) {
    return reinterpret_cast<Function>(::dlsym(library, name));
}

}  // namespace

// The functions of the loaded library that the sounds use, each typed as canberra.h declares it.
struct CanberraSounds::Library {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) openContext = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_context_play) play = nullptr;

    // Nothing where the library cannot be loaded or lacks one of the functions. A loaded library
    // stays for the rest of the run, as a linked one would: the drivers it loads in turn, and
    // their threads, are its business.
    static std::unique_ptr<const Library> load(const std::string& name) {
        void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        auto library = std::make_unique<Library>();
        library->create = resolve<decltype(create)>(handle, "ca_context_create");
        library->destroy = resolve<decltype(destroy)>(handle, "ca_context_destroy");
        library->setDriver = resolve<decltype(setDriver)>(handle, "ca_context_set_driver");
        library->changeProps = resolve<decltype(changeProps)>(handle, "ca_context_change_props");
        library->openContext = resolve<decltype(openContext)>(handle, "ca_context_open");
        library->cancel = resolve<decltype(cancel)>(handle, "ca_context_cancel");
        library->play = resolve<decltype(play)>(handle, "ca_context_play");
        if (!library->create || !library->destroy || !library->setDriver || !library->changeProps ||
            !library->openContext || !library->cancel || !library->play) {
            ::dlclose(handle);
            return nullptr;
        }
        return library;
    }
};

std::optional<std::string_view> CanberraSounds::themeSoundFor(std::string_view name) {
    for (const auto& [known, sound] : kThemeSounds) {
        if (known == name) return sound;
    }
    return std::nullopt;
}

CanberraSounds::CanberraSounds(std::string library) : m_libraryName(std::move(library)) {}

CanberraSounds::~CanberraSounds() {
    if (m_context) m_library->destroy(m_context);
}

bool CanberraSounds::open() {
    if (!m_library) m_library = Library::load(m_libraryName);
    if (!m_library) return false;
    const Library& ca = *m_library;
    // The session's sound server (PulseAudio, or PipeWire speaking its protocol) where
    // libcanberra can reach one: without a server the sounds stay silent instead of sound
    // devices being probed and their failures printed. Only where its driver is not installed
    // are the other drivers tried.
    for (const bool serverOnly : {true, false}) {
        if (ca.create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return false;
        }
        if (serverOnly) ca.setDriver(m_context, "pulse");
        ca.changeProps(m_context, CA_PROP_APPLICATION_NAME, "Kelvaro", CA_PROP_APPLICATION_ID,
                       "com.KEL.Kelvaro", CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
        const int opened = ca.openContext(m_context);
        if (opened == CA_SUCCESS) return true;
        ca.destroy(m_context);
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
    m_library->cancel(m_context, kSoundId);
    const std::string id(eventId);
    return m_library->play(m_context, kSoundId, CA_PROP_EVENT_ID, id.c_str(),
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
