#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <optional>

#include "desktop/app/QtAlerts.h"
#include "platform/fake/FakeWindows.h"

namespace kelvaro {
namespace {

QMessageBox* openBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
    return nullptr;
}

QAbstractButton* buttonTitled(QMessageBox& box, const QString& title) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == title) return button;
    return nullptr;
}

// A sheet's answer: the button chosen (by title, or Escape when empty) and the box ticked or not.
struct SheetCase {
    const char* chosen;
    bool tick;
    AlertResponse expected;
};

TEST(QtAlertsTest, ASheetAnswersLaterWithTheChosenButtonAndTheSuppressionBox) {
    FakeWindows windows;
    Window& panel = windows.createWindow({WindowRole::panel, {400, 300}, ""});
    QtAlerts alerts(QIcon(), [](Window&) { return nullptr; });
    const AlertRequest request{"Clear the history?",
                               "Pinned clips stay.",
                               {"Clear", "Cancel"},
                               "Do not ask again",
                               AlertStyle::warning};
    for (const SheetCase& c :
         {SheetCase{"Clear", true, {0, true}}, SheetCase{"Cancel", false, {1, false}},
          SheetCase{"", false, {1, false}}}) {
        std::optional<AlertResponse> answer;
        alerts.beginSheet(panel, request, [&](AlertResponse response) { answer = response; });
        EXPECT_FALSE(answer);  // never inside beginSheet
        QMessageBox* box = openBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Clear the history?");
        ASSERT_NE(box->checkBox(), nullptr);
        EXPECT_EQ(box->checkBox()->text(), "Do not ask again");
        box->checkBox()->setChecked(c.tick);
        if (*c.chosen) {
            buttonTitled(*box, c.chosen)->click();
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        }
        ASSERT_TRUE(answer) << c.chosen;
        EXPECT_EQ(*answer, c.expected) << c.chosen;
        QApplication::processEvents();
    }
}

// Texts from elsewhere (update notes, a file's error) are shown as they are written and fit the
// screen however they run.
TEST(QtAlertsTest, TextsShowAsWrittenAndWithinTheScreen) {
    FakeWindows windows;
    Window& panel = windows.createWindow({WindowRole::panel, {400, 300}, ""});
    QtAlerts alerts(QIcon(), [](Window&) { return nullptr; });
    const std::string word(1500, 'w');
    const std::vector<AlertRequest> requests{
        {"Kelvaro update available",
         "Version 2 is available.\n\nRelease notes: " + word,
         {},
         {},
         AlertStyle::informational},
        {"Kelvaro update available " + word,
         "Version 2 is available.",
         {},
         {},
         AlertStyle::informational},
        {"Update <b>ready</b>",
         "Version 9<a href=\"file:///etc/passwd\">x</a> is available.",
         {},
         {},
         AlertStyle::informational},
    };
    for (const AlertRequest& request : requests) {
        SCOPED_TRACE(request.message.substr(0, 40));
        std::optional<AlertResponse> answer;
        alerts.beginSheet(panel, request, [&](AlertResponse response) { answer = response; });
        QMessageBox* box = openBox();
        ASSERT_NE(box, nullptr);
        QApplication::processEvents();
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_LE(box->frameGeometry().width(), screen.width());
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        box->reject();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace kelvaro
