#include "desktop/views/ViewStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>

namespace kelvaro {
namespace {

struct NamedColor {
    QColor light, dark;
};

// The desktop's named colours, as the light and dark schemes draw them.
NamedColor namedColor(ColorRole role) {
    switch (role) {
        case ColorRole::white:
            return {Qt::white, Qt::white};
        case ColorRole::black:
            return {Qt::black, Qt::black};
        case ColorRole::primary:
            return {QColor(0, 0, 0, 217), QColor(255, 255, 255, 217)};
        case ColorRole::secondary:
            return {QColor(0, 0, 0, 128), QColor(255, 255, 255, 140)};
        case ColorRole::systemRed:
            return {QColor(255, 59, 48), QColor(255, 69, 58)};
        case ColorRole::systemOrange:
            return {QColor(255, 149, 0), QColor(255, 159, 10)};
        case ColorRole::systemYellow:
            return {QColor(230, 180, 0), QColor(255, 214, 10)};
        case ColorRole::systemBlue:
            return {QColor(0, 122, 255), QColor(10, 132, 255)};
        case ColorRole::systemPurple:
            return {QColor(175, 82, 222), QColor(191, 90, 242)};
        case ColorRole::textBackground:
            return {Qt::white, QColor(30, 30, 32)};
        case ColorRole::srgb:
        case ColorRole::clear:
            break;
    }
    return {Qt::transparent, Qt::transparent};
}

// The platform's caption styles, in points.
constexpr double kCaptionSize = 11;
constexpr double kCaption2Size = 10;

}  // namespace

QColor resolveColor(const Color& color, ColorScheme scheme) {
    QColor result;
    if (color.role == ColorRole::srgb) {
        result = QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                                  static_cast<float>(color.blue));
    } else {
        const NamedColor named = namedColor(color.role);
        result = scheme == ColorScheme::dark ? named.dark : named.light;
    }
    result.setAlphaF(static_cast<float>(std::clamp(result.alphaF() * color.opacity, 0.0, 1.0)));
    return result;
}

QFont resolveFont(const Font& font) {
    QFont result = font.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                   : QApplication::font();
    double size = font.size;
    if (font.style == FontStyle::caption) size = kCaptionSize;
    if (font.style == FontStyle::caption2) size = kCaption2Size;
    result.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    switch (font.weight) {
        case FontWeight::regular:
            result.setWeight(QFont::Normal);
            break;
        case FontWeight::semibold:
            result.setWeight(QFont::DemiBold);
            break;
        case FontWeight::bold:
            result.setWeight(QFont::Bold);
            break;
    }
    return result;
}

// From the window, since controls with a transparent style sheet report a transparent palette.
ColorScheme colorSchemeOf(const QWidget& widget) {
    const QWidget* window = widget.window();
    return colorSchemeOf(window ? window->palette() : widget.palette());
}

}  // namespace kelvaro
