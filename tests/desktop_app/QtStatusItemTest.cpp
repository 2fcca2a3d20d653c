#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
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

}  // namespace
}  // namespace kelvaro
