#include "desktop/views/Palettes.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <optional>

namespace kelvaro {
namespace {

const QColor kAccent = QColor::fromRgbF(0.11f, 0.62f, 0.46f);

QPalette buildPalette(const QColor& window, const QColor& base, const QColor& alternateBase,
                      const QColor& text, const QColor& button, const QColor& disabledText,
                      const QColor& mid) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternateBase);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, kAccent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, kAccent);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Mid, mid);
    p.setColor(QPalette::Midlight, mid.lighter(115));
    p.setColor(QPalette::Dark, mid.darker(130));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Light, button.lighter(110));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    return p;
}

std::optional<QPalette>& desktopPalette() {
    static std::optional<QPalette> palette;
    return palette;
}

}  // namespace

QPalette lightPalette() {
    return buildPalette(QColor(236, 236, 236), Qt::white, QColor(245, 245, 245), QColor(29, 29, 31),
                        Qt::white, QColor(0, 0, 0, 64), QColor(200, 200, 200));
}

QPalette darkPalette() {
    return buildPalette(QColor(43, 43, 45), QColor(30, 30, 32), QColor(50, 50, 52),
                        QColor(236, 236, 238), QColor(60, 60, 63), QColor(255, 255, 255, 64),
                        QColor(80, 80, 84));
}

ColorScheme colorSchemeOf(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? ColorScheme::dark
                                                              : ColorScheme::light;
}

QColor floatingBackground(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QColor(38, 38, 40, 248) : QColor(246, 246, 247, 248);
}

void applyTheme(QApplication& app, Theme theme) {
    if (!desktopPalette()) {
        desktopPalette() = QApplication::palette();
        // Fusion draws every control from the palette, so the light and dark palettes look the
        // same on every desktop.
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    }
    switch (theme) {
        case Theme::light:
            app.setPalette(lightPalette());
            break;
        case Theme::dark:
            app.setPalette(darkPalette());
            break;
        case Theme::automatic:
            app.setPalette(*desktopPalette());
            break;
    }
}

}  // namespace kelvaro
