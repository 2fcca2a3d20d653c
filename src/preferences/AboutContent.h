#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The About tab, top to bottom: the icon (the application's own, else the symbol
// "doc.on.clipboard" tinted with the accent colour), the name (title font, bold), the version
// (callout font, secondary colour) and the description (caption font, secondary colour).
struct AboutContent {
    static constexpr std::string_view kFallbackSymbol = "doc.on.clipboard";
    static constexpr std::string_view kDescription = "Native macOS menu bar clipboard manager";

    bool usesApplicationIcon = false;
    std::string name;     // "Kelvaro" when the build names none
    std::string version;  // "Version " and the version, "1.0" when the build gives none

    static AboutContent from(const ApplicationBundleInfo& info);
};

}  // namespace kelvaro
