#include "desktop/app/QtStatusItem.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <iostream>

#include "desktop/app/QtScreens.h"

namespace kelvaro {

namespace {

// The stand-in for an icon the tray does not place: a tray-icon-sized square under the pointer.
constexpr int kPointerRectSide = 22;

// Chooses the menu's item whose shortcut is the key pressed, and closes the menu, as a click on
// the item would.
class KeyEquivalentFilter final : public QObject {
public:
    KeyEquivalentFilter(QMenu& menu, QAction*& chosen) : m_menu(menu), m_chosen(chosen) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_menu || event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const QKeySequence pressed(key.keyCombination());
        for (QAction* action : m_menu.actions()) {
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed &&
                action->isEnabled()) {
                m_chosen = action;
                m_menu.close();
                return true;
            }
        }
        return false;
    }

private:
    QMenu& m_menu;
    QAction*& m_chosen;
};

}  // namespace

QtStatusItem::QtStatusItem(SymbolIcon icon) : m_icon(std::move(icon)) {
    QObject::connect(&m_tray, &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         switch (reason) {
                             case QSystemTrayIcon::Trigger:
                             case QSystemTrayIcon::DoubleClick:
                                 clicked.emit(MouseButton::left);
                                 break;
                             case QSystemTrayIcon::Context:
                                 clicked.emit(MouseButton::right);
                                 break;
                             case QSystemTrayIcon::MiddleClick:
                                 clicked.emit(MouseButton::middle);
                                 break;
                             case QSystemTrayIcon::Unknown:
                                 break;
                         }
                     });
}

void QtStatusItem::show() {
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !m_reportedMissingTray) {
        m_reportedMissingTray = true;
        std::cerr << "kelvaro: no system tray found; open the panel with the shortcut or with "
                     "`kelvaro toggle`\n";
    }
    // Shown even without a tray: a tray that appears later picks the icon up. Qt shows no icon
    // without an image, so an item shown before its image appears with the image.
    m_showRequested = true;
    if (!m_tray.icon().isNull()) m_tray.show();
}

void QtStatusItem::setImage(const std::string& symbolName,
                            const std::string& /*accessibilityDescription*/) {
    // A tray icon has no description of its own; the tooltip, which says the same, serves.
    m_image = m_icon(symbolName);
    updateIcon();
    if (m_showRequested && !m_tray.isVisible()) m_tray.show();
}

void QtStatusItem::setTitle(const std::string& title) {
    // A tray icon has no room for text beside it: the title is drawn on the icon, and the
    // tooltip says the count in words.
    if (title == m_title) return;
    m_title = title;
    updateIcon();
}

void QtStatusItem::setToolTip(const std::string& toolTip) {
    m_tray.setToolTip(QString::fromStdString(toolTip));
}

void QtStatusItem::updateIcon() {
    if (m_image.isNull()) return;
    m_tray.setIcon(badged(m_image, QString::fromStdString(m_title)));
}

QIcon QtStatusItem::badged(const QIcon& icon, const QString& title) {
    if (title.isEmpty() || icon.isNull()) return icon;
    QIcon result;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = icon.pixmap(side, side);
        if (pixmap.isNull()) continue;
        pixmap.setDevicePixelRatio(1);
        pixmap = pixmap.scaled(side, side);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // A bold white figure on a dark green plate reads on light and dark trays alike.
        const int height = std::max(9, side * 11 / 20);
        QFont font = QGuiApplication::font();
        font.setBold(true);
        font.setPixelSize(std::max(8, height - 2));
        QFontMetrics metrics(font);
        while (metrics.horizontalAdvance(title) + 2 > side && font.pixelSize() > 6) {
            font.setPixelSize(font.pixelSize() - 1);
            metrics = QFontMetrics(font);
        }
        const int width = std::min(side, std::max(height, metrics.horizontalAdvance(title) + 4));
        const QRectF plate(side - width, side - height, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(28, 120, 92));
        painter.drawRoundedRect(plate, height / 2.0, height / 2.0);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(plate, Qt::AlignCenter, title);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

void QtStatusItem::showMessage(const std::string& title, const std::string& body) {
    constexpr int kShownMilliseconds = 10000;
    if (m_tray.isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_tray.showMessage(QString::fromStdString(title), QString::fromStdString(body),
                           QSystemTrayIcon::Information, kShownMilliseconds);
        return;
    }
    std::cerr << "kelvaro: " << title << ": " << body << '\n';
}

void QtStatusItem::popUpMenu(const Menu& menu) {
    QMenu popup;
    std::vector<std::function<void()>> actions;
    std::vector<QAction*> shown;
    for (const MenuItem& item : menu) {
        if (item.isSeparator) {
            popup.addSeparator();
            shown.push_back(nullptr);
        } else {
            QAction* action = popup.addAction(QString::fromStdString(item.title));
            action->setEnabled(item.enabled);
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (!item.keyEquivalent.empty())
                action->setShortcut(
                    QKeySequence(QStringLiteral("Ctrl+") +
                                 QString::fromStdString(item.keyEquivalent).toUpper()));
            shown.push_back(action);
        }
        actions.push_back(item.action);
    }
    const auto frame = iconFrame();
    QPoint at = QCursor::pos();
    if (frame) {
        const QRect icon = QtScreens::toQt(*frame);
        at = icon.bottomLeft();
    }
    // A popup menu's own shortcuts never fire while it is open (Qt matches them only through a
    // menu bar), yet that is when the key equivalents shown beside the items are pressed.
    QAction* chosenByKey = nullptr;
    KeyEquivalentFilter filter(popup, chosenByKey);
    popup.installEventFilter(&filter);
    QAction* chosen = popup.exec(at);
    if (!chosen) chosen = chosenByKey;
    if (!chosen) return;
    // The menu model may be rebuilt by the action it runs; the action was copied first.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == chosen && actions[i]) {
            const auto run = actions[i];
            run();
            return;
        }
    }
}

std::optional<Rect> QtStatusItem::iconFrame() const {
    if (!m_tray.isVisible() || !QSystemTrayIcon::isSystemTrayAvailable()) return std::nullopt;
    QRect geometry = m_tray.geometry();
    if (!geometry.isValid() || geometry.isEmpty()) {
        const QPoint pointer = QCursor::pos();
        geometry = QRect(pointer.x() - kPointerRectSide / 2, pointer.y() - kPointerRectSide / 2,
                         kPointerRectSide, kPointerRectSide);
    }
    return QtScreens::toCore(geometry);
}

}  // namespace kelvaro
