#include "desktop/views/QtAppearance.h"

#include <QApplication>

#include "desktop/views/Palettes.h"

namespace kelvaro {

void QtAppearance::setAppearance(AppearanceMode mode) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    switch (mode) {
        case AppearanceMode::followSystem:
            applyTheme(*app, Theme::automatic);
            return;
        case AppearanceMode::light:
            applyTheme(*app, Theme::light);
            return;
        case AppearanceMode::dark:
            applyTheme(*app, Theme::dark);
            return;
    }
}

}  // namespace kelvaro
