#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signal.h"
#include "preferences/ShortcutHost.h"
#include "settings/Settings.h"

namespace kelvaro {

// One row of "Keyboard shortcuts": the label on the left, the keys as a keycap on the right.
struct HelpShortcutRow {
    std::string_view label;
    std::string keycap;
    friend bool operator==(const HelpShortcutRow&, const HelpShortcutRow&) = default;
};

namespace help_metrics {
// A keycap: caption font with monospaced design on a rounded rectangle (continuous corners)
// filled with the secondary label colour.
inline constexpr double keycapHorizontalInset = 8;
inline constexpr double keycapVerticalInset = 3;
inline constexpr double keycapCornerRadius = 5;
inline constexpr double keycapFillOpacity = 0.18;
}  // namespace help_metrics

// The Help tab: the panel's keyboard shortcuts, the first being the global shortcut in force,
// and five tips (caption font, secondary colour). `changed` fires when the stored shortcut
// changes, so the first row follows a newly recorded shortcut at once.
class HelpContent {
public:
    static constexpr std::string_view kShortcutsSection = "Keyboard shortcuts";
    static constexpr std::string_view kTipsSection = "Tips";

    HelpContent(Settings& settings, const ShortcutHost& host);
    HelpContent(const HelpContent&) = delete;
    HelpContent& operator=(const HelpContent&) = delete;

    std::vector<HelpShortcutRow> shortcutRows() const;
    // The first tip names the default shortcut, whatever shortcut is stored.
    std::array<std::string, 5> tips() const;

    Signal<> changed;

private:
    Settings& m_settings;
    const ShortcutHost& m_host;
    Subscription m_defaultsSubscription;
};

}  // namespace kelvaro
