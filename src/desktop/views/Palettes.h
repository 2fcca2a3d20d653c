#pragma once

#include <QColor>
#include <QPalette>

#include "settings/Settings.h"

class QApplication;

namespace kelvaro {

enum class ColorScheme { light, dark };

// The palettes of every window of the application: light, dark, and the desktop's own for the
// automatic theme.
QPalette lightPalette();
QPalette darkPalette();
ColorScheme colorSchemeOf(const QPalette& palette);

// The background of the floating panel and the preview: nearly opaque, so the desktop shows
// through only faintly where a compositor blends it.
QColor floatingBackground(ColorScheme scheme);

// Sets the palette of the whole application for the theme; the automatic theme takes the palette
// the desktop gave the application at start. Call it first before any theme change.
void applyTheme(QApplication& app, Theme theme);

}  // namespace kelvaro
