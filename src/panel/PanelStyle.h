#pragma once

#include <string_view>

namespace kelvaro {

// The neutral look of the panel: colours, fonts and the fixed sizes, as values a widget layer
// turns into its own. Symbol names ("lock.fill", "pin.fill", ...) are handed out as plain strings;
// the widget layer maps each to an icon through one table.

// Where a colour comes from. `srgb` is a fixed colour given by its components; every other role
// is one of the platform's named colours, which the widget layer resolves from its palette (they
// follow light and dark mode). `clear` draws nothing.
enum class ColorRole {
    srgb,
    clear,
    white,
    black,
    primary,    // the primary label colour
    secondary,  // the secondary label colour
    systemRed,
    systemOrange,
    systemYellow,
    systemBlue,
    systemPurple,
    textBackground,  // the background of text fields and lists (light or dark with the scheme)
};

struct Color {
    ColorRole role = ColorRole::clear;
    double red = 0, green = 0, blue = 0;  // sRGB components, only for ColorRole::srgb
    double opacity = 1;

    static constexpr Color named(ColorRole role, double opacity = 1) {
        return {role, 0, 0, 0, opacity};
    }
    constexpr Color withOpacity(double value) const {
        Color c = *this;
        c.opacity = value;
        return c;
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The accent shared by the panel and the preferences.
inline constexpr Color accentGreen{ColorRole::srgb, 0.11, 0.62, 0.46, 1};
inline constexpr Color clearColor = Color::named(ColorRole::clear, 0);

enum class FontWeight { regular, semibold, bold };
// The platform's text styles; `system` is the system font at the given size.
enum class FontStyle { system, caption, caption2 };

struct Font {
    FontStyle style = FontStyle::system;
    double size = 13;  // points; ignored by the caption styles, which the platform sizes
    FontWeight weight = FontWeight::regular;
    bool monospaced = false;
    friend constexpr bool operator==(const Font&, const Font&) = default;
};

// Sizes of the panel in points, and the timing of its own animations in seconds.
namespace panel_metrics {
inline constexpr double panelWidth = 360;
inline constexpr double cornerRadius = 12;
inline constexpr double headerHeight = 44;
inline constexpr double headerInset = 12;
inline constexpr double headerSpacing = 8;
inline constexpr double statusDotSize = 10;
inline constexpr double iconButtonSize = 28;  // the whole frame is the click area
inline constexpr double iconSymbolSize = 13;
inline constexpr double searchBarHeight = 36;
inline constexpr double searchBarInset = 12;
inline constexpr double searchBarVerticalInset = 4;
inline constexpr double searchBarSpacing = 6;
inline constexpr double tabBarHeight = 32;
inline constexpr double tabBarInset = 8;
inline constexpr double tabBarVerticalInset = 4;
inline constexpr double tabMinimumGap = 2;
inline constexpr double tabCornerRadius = 12;
inline constexpr double tabItemSpacing = 5;
inline constexpr double tabVerticalPadding = 5;
inline constexpr double listRowSpacing = 2;
inline constexpr double listInset = 6;
inline constexpr double listVerticalInset = 4;
inline constexpr double footerHeight = 40;
inline constexpr double footerInset = 12;

inline constexpr double rowCornerRadius = 6;
inline constexpr double rowSpacing = 8;
inline constexpr double rowHorizontalPadding = 6;
inline constexpr double rowVerticalPadding = 5;
inline constexpr double rowTypeDotSize = 8;
inline constexpr double rowLineSpacing = 2;
inline constexpr double rowDetailSpacing = 4;
inline constexpr double rowBadgeSpacing = 4;
inline constexpr double rowBorderWidth = 1;
inline constexpr double shortcutLabelCornerRadius = 3;

inline constexpr double chevronWidth = 54;
inline constexpr double chevronHeight = 18;
inline constexpr double chevronEdgeGap = 4;
inline constexpr double chevronHoverAnimation = 0.12;

inline constexpr double tabSwitchAnimation = 0.2;
inline constexpr double tabOverlayFadeOut = 0.15;
inline constexpr double switchingSpinnerOpacity = 0.6;

inline constexpr double previewInset = 12;
}  // namespace panel_metrics

}  // namespace kelvaro
