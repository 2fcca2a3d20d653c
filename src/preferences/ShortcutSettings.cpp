#include "preferences/ShortcutSettings.h"

#include "keyboard/KeyDisplay.h"

namespace kelvaro {
namespace {

std::string directSelectKeys() {
    return chordText(carbon::command, keycode::digit1) + "–" +
           chordText(carbon::command, keycode::digit0);
}

std::string tabCyclingKeys() {
    return keyName(keycode::tab) + " / " + chordText(carbon::shift, keycode::tab);
}

}  // namespace

std::string ShortcutSettings::directPasteLabel() {
    return "Enable " + directSelectKeys() + " direct select";
}

std::string ShortcutSettings::tabCyclingLabel() {
    return "Enable " + tabCyclingKeys() + " to cycle filter tabs";
}

std::string ShortcutSettings::summary() {
    namespace kc = keycode;
    return "Panel navigation: " + keyName(kc::upArrow) + " / " + keyName(kc::downArrow) +
           " arrows or " + directSelectKeys() + " for instant paste. " + keyName(kc::returnKey) +
           " pastes the selected item. " + keyName(kc::space) +
           " — Preview the selected item when the search field is empty. " +
           chordText(carbon::command, kc::p) + " — pin/unpin. " +
           chordText(carbon::command, kc::deleteBackward) + " — delete. " + tabCyclingKeys() +
           " — cycle filter tabs.";
}

ShortcutSettings::ShortcutSettings(Settings& settings, HotkeyManager* hotkeys, Sounds& sounds,
                                   Alerts& alerts)
    : m_settings(settings), m_recorder(settings, hotkeys, sounds, alerts) {
    m_recorderSubscription = m_recorder.changed.connect([this] { changed.emit(); });
    m_defaultsSubscription = m_settings.defaults().changed.connect([this](const std::string& key) {
        if (key == keys::enableDirectPaste || key == keys::enableTabCycling) changed.emit();
    });
}

}  // namespace kelvaro
