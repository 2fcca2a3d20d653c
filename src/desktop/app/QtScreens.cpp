#include "desktop/app/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace kelvaro {

namespace {

// The bottom edge of the primary screen in Qt's coordinates: the core's y = 0.
double primaryBottom() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return 0;
    const QRect g = primary->geometry();
    return g.y() + g.height();
}

ScreenInfo infoOf(const QScreen& screen) {
    return {QtScreens::toCore(screen.geometry()), QtScreens::toCore(screen.availableGeometry())};
}

}  // namespace

Rect QtScreens::toCore(const QRectF& rect) {
    return {rect.x(), primaryBottom() - (rect.y() + rect.height()), rect.width(), rect.height()};
}

Rect QtScreens::toCore(const QRect& rect) {
    return toCore(QRectF(rect));
}

QRect QtScreens::toQt(const Rect& rect) {
    const double top = primaryBottom() - (rect.y + rect.height);
    return QRect(static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(top)),
                 static_cast<int>(std::lround(rect.width)),
                 static_cast<int>(std::lround(rect.height)));
}

std::vector<ScreenInfo> QtScreens::screens() const {
    std::vector<ScreenInfo> result;
    for (const QScreen* screen : QGuiApplication::screens()) result.push_back(infoOf(*screen));
    return result;
}

std::optional<ScreenInfo> QtScreens::mainScreen() const {
    const QWindow* focused = QGuiApplication::focusWindow();
    const QScreen* screen = focused ? focused->screen() : QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return infoOf(*screen);
}

}  // namespace kelvaro
