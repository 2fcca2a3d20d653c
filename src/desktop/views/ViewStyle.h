#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "desktop/views/Palettes.h"
#include "panel/PanelStyle.h"

class QWidget;

namespace kelvaro {

// Turns the core's neutral look into Qt's: named colours resolve per light or dark scheme, sizes
// in points are logical pixels, and the platform's text styles map to the application font.

QColor resolveColor(const Color& color, ColorScheme scheme);
QFont resolveFont(const Font& font);
// The scheme a widget is drawn in, from its palette.
ColorScheme colorSchemeOf(const QWidget& widget);

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string toStdString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace kelvaro
