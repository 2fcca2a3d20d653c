#include "preferences/ShortcutSettings.h"

namespace kelvaro {

ShortcutSettings::ShortcutSettings(Settings& settings, ShortcutHost& host, Sounds& sounds,
                                   Alerts& alerts)
    : m_settings(settings), m_recorder(settings, host, sounds, alerts) {
    m_recorderSubscription = m_recorder.changed.connect([this] { changed.emit(); });
    m_defaultsSubscription = m_settings.defaults().changed.connect([this](const std::string& key) {
        if (key == keys::enableDirectPaste || key == keys::enableTabCycling) changed.emit();
    });
}

}  // namespace kelvaro
