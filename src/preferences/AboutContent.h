#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "panel/PanelStyle.h"

namespace kelvaro {

// What the application knows about itself, as the composition root reads it from the build.
struct ApplicationBundleInfo {
    std::optional<std::string> name;          // absent when the build names none
    std::optional<std::string> shortVersion;  // "1.2.0"; absent when the build gives none
    bool hasIcon = false;                     // whether the application has an icon of its own
};

namespace about_metrics {
inline constexpr double spacing = 12;  // a centred vertical stack filling the tab
inline constexpr double inset = 24;    // on all sides
inline constexpr double iconSize = 96;
}  // namespace about_metrics

namespace about_style {
inline constexpr Color fallbackSymbolTint = accentGreen;
inline constexpr Font nameFont{FontStyle::system, 22, FontWeight::bold};  // the title font
inline constexpr Font versionFont{FontStyle::system, 12};                 // the callout font
inline constexpr Color versionColor = Color::named(ColorRole::secondary);
inline constexpr Font descriptionFont{FontStyle::caption};
inline constexpr Color descriptionColor = Color::named(ColorRole::secondary);
}  // namespace about_style

// The About tab, top to bottom: the icon (the application's own, else the symbol
// "doc.on.clipboard" tinted with the accent colour), the name, the version and the description,
// in the fonts and colours of about_style.
struct AboutContent {
    static constexpr std::string_view kFallbackSymbol = "doc.on.clipboard";
    static constexpr std::string_view kDescription =
        "Clipboard history manager for the Linux desktop tray";

    bool usesApplicationIcon = false;
    std::string name;     // "Kelvaro" when the build names none
    std::string version;  // "Version " and the version, "1.0" when the build gives none

    static AboutContent from(const ApplicationBundleInfo& info);
};

}  // namespace kelvaro
