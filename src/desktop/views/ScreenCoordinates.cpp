#include "desktop/views/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kelvaro {
namespace {

// The y of the primary screen's bottom edge in Qt's coordinates.
double referenceBottom() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 0;
    const QRect geometry = screen->geometry();
    return geometry.y() + geometry.height();
}

}  // namespace

QRect toQtRect(const Rect& rect) {
    const double top = referenceBottom() - (rect.y + rect.height);
    return QRect(static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(top)),
                 static_cast<int>(std::lround(rect.width)),
                 static_cast<int>(std::lround(rect.height)));
}

Rect fromQtRect(const QRect& rect) {
    return {static_cast<double>(rect.x()), referenceBottom() - (rect.y() + rect.height()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

}  // namespace kelvaro
