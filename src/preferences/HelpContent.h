#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "panel/PanelStyle.h"
#include "platform/Signal.h"
#include "settings/Settings.h"

namespace kelvaro {

// One row of "Keyboard shortcuts": the label on the left, the keys as a keycap on the right.
struct HelpShortcutRow {
    std::string_view label;
    std::string keycap;
    friend bool operator==(const HelpShortcutRow&, const HelpShortcutRow&) = default;
};

namespace help_metrics {
// A keycap: its text on a rounded rectangle with continuous corners (help_style).
inline constexpr double keycapHorizontalInset = 8;
inline constexpr double keycapVerticalInset = 3;
inline constexpr double keycapCornerRadius = 5;
}  // namespace help_metrics

namespace help_style {
inline constexpr Font keycapFont{FontStyle::caption, 13, FontWeight::regular, true};
inline constexpr Color keycapFill = Color::named(ColorRole::secondary, 0.18);
inline constexpr Font tipFont{FontStyle::caption};
inline constexpr Color tipColor = Color::named(ColorRole::secondary);
}  // namespace help_style

// The Help tab: the panel's keyboard shortcuts, the first being the global shortcut in force,
// and five tips (help_style). `changed` fires when the stored shortcut
// changes, so the first row follows a newly recorded shortcut at once.
class HelpContent {
public:
    static constexpr std::string_view kShortcutsSection = "Keyboard shortcuts";
    static constexpr std::string_view kTipsSection = "Tips";

    explicit HelpContent(Settings& settings);
    HelpContent(const HelpContent&) = delete;
    HelpContent& operator=(const HelpContent&) = delete;

    std::vector<HelpShortcutRow> shortcutRows() const;
    // The first tip names the default shortcut, whatever shortcut is stored.
    std::array<std::string, 5> tips() const;

    Signal<> changed;

private:
    Settings& m_settings;
    Subscription m_defaultsSubscription;
};

}  // namespace kelvaro
