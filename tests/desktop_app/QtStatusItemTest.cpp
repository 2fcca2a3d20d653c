#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <string>

#include "desktop/app/QtStatusItem.h"

namespace kelvaro {
namespace {

void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &up);
}

// The keys shown beside the tray menu's items (Ctrl+, and Ctrl+Q) choose them while the menu is
// open; other keys choose nothing.
TEST(QtStatusItemTest, KeyEquivalentsChooseTheirItemWhileTheMenuIsOpen) {
    QtStatusItem item([](const std::string&) { return QIcon(); });
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* chosen;
    };
    const Case cases[] = {
        {Qt::Key_Q, Qt::ControlModifier, "quit"},
        {Qt::Key_Comma, Qt::ControlModifier, "preferences"},
        {Qt::Key_Q, Qt::NoModifier, ""},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_Q, Qt::AltModifier, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        std::string ran;
        MenuItem preferences{"Preferences...", [&] { ran += "preferences"; }, ","};
        MenuItem quit{"Quit Kelvaro", [&] { ran += "quit"; }, "q"};
        const Menu menu{preferences, MenuItem::separator(), quit};
        bool menuWasOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            menuWasOpen = qobject_cast<QMenu*>(popup) != nullptr;
            if (!menuWasOpen) return;
            press(*popup, c.key, c.modifiers);
            // A key that chose nothing leaves the menu open until Escape.
            if (QWidget* still = QApplication::activePopupWidget()) {
                press(*still, Qt::Key_Escape, Qt::NoModifier);
            }
        });
        item.popUpMenu(menu);
        EXPECT_TRUE(menuWasOpen);
        EXPECT_EQ(ran, c.chosen);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

QIcon plainIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(QColor(200, 200, 200));
    return QIcon(pixmap);
}

// The clip count is drawn on the tray icon itself, in its lower right corner, at every size a
// tray asks for; the rest of the icon stays as it was.
TEST(QtStatusItemTest, TheCountIsDrawnOnTheIconAtTraySizes) {
    const QIcon badged = QtStatusItem::badged(plainIcon(), QStringLiteral("128"));
    for (const int side : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(side);
        const QImage image = badged.pixmap(side, side).toImage();
        ASSERT_EQ(image.width(), side);
        EXPECT_EQ(image.pixelColor(1, 1), QColor(200, 200, 200));
        // The plate's colour and the figure's white both appear in the lower right quarter.
        bool plate = false;
        bool figure = false;
        for (int y = side / 2; y < side; ++y) {
            for (int x = side / 2; x < side; ++x) {
                const QColor c = image.pixelColor(x, y);
                plate = plate || (c.green() > c.red() + 40 && c.green() < 160);
                figure = figure || (c.red() > 210 && c.green() > 210 && c.blue() > 210);
            }
        }
        EXPECT_TRUE(plate);
        EXPECT_TRUE(figure);
    }
}

TEST(QtStatusItemTest, NoTitleLeavesTheIconAlone) {
    const QIcon icon = plainIcon();
    EXPECT_EQ(QtStatusItem::badged(icon, QString()).cacheKey(), icon.cacheKey());
}

}  // namespace
}  // namespace kelvaro
