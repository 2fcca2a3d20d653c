#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <span>
#include <string_view>

namespace kelvaro {

// One symbol the views show, by the name the core hands out ("pin.fill", "gear", ...): the
// freedesktop icon-theme name tried first, and the drawing the application ships for it, which
// every bare system can draw. An empty theme name means the application's own drawing always.
struct SymbolEntry {
    std::string_view symbol;
    std::string_view themeName;
    std::string_view fallbackResource;  // a Qt resource path
};

// Every symbol of the application, one row each. The only place that maps symbol names to icons.
std::span<const SymbolEntry> symbolTable();
const SymbolEntry* findSymbol(std::string_view symbol);

// The theme's icon for the symbol, else the shipped drawing; an empty icon for an unknown name.
QIcon symbolIcon(std::string_view symbol);

// The symbol as a monochrome glyph of the given colour, size points square, rendered at the
// device pixel ratio so it stays sharp on scaled screens. Cached; a null pixmap for an unknown
// name.
QPixmap symbolPixmap(std::string_view symbol, int size, const QColor& color,
                     qreal devicePixelRatio);

// An installed application's icon as the workspace names it (a theme icon name or an icon file's
// path); the generic application icon for an empty or unknown name.
QIcon installedApplicationIcon(std::string_view iconName);

// The application's own icon, and the tray icon with or without private mode.
QIcon applicationIcon();
QIcon trayIcon(bool privateMode);

}  // namespace kelvaro
