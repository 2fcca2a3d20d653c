#include "desktop/views/preferences/PreferencesView.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "desktop/views/QtAppearance.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/DataTabView.h"
#include "desktop/views/preferences/GeneralTabView.h"
#include "desktop/views/preferences/HotkeyRecorderButton.h"
#include "desktop/views/preferences/ShortcutsTabView.h"
#include "preferences/PreferencesFixture.h"

namespace kelvaro {
namespace {

class PreferencesViewTest : public PreferencesFixture {
protected:
    PreferencesView& showPreferences() {
        view = std::make_unique<PreferencesView>(model());
        view->resize(520, 420);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    std::unique_ptr<PreferencesView> view;
};

TEST_F(PreferencesViewTest, ClickOnATabButtonShowsItsPage) {
    PreferencesView& prefs = showPreferences();
    EXPECT_EQ(prefs.currentPage(), &prefs.page(SettingsTab::general));
    EXPECT_TRUE(prefs.tabButton(SettingsTab::general).isChecked());

    QTest::mouseClick(&prefs.tabButton(SettingsTab::data), Qt::LeftButton);
    EXPECT_EQ(selection.selection(), SettingsTab::data);
    EXPECT_EQ(prefs.currentPage(), &prefs.page(SettingsTab::data));
    EXPECT_TRUE(prefs.tabButton(SettingsTab::data).isChecked());
    EXPECT_FALSE(prefs.tabButton(SettingsTab::general).isChecked());
}

// The darkest lightness drawn over a widget's rectangle, as its window shows it.
double darkestLightness(QWidget& widget) {
    QWidget& window = *widget.window();
    const QImage image =
        window.grab(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size())).toImage();
    double darkest = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, double(image.pixelColor(x, y).lightnessF()));
    return darkest;
}

// A theme switch while the window is open redraws the tab buttons and the red clear button in
// the new scheme's colours, also going back from dark to light: the tab labels stay dark on the
// light toolbar.
TEST_F(PreferencesViewTest, TabButtonsFollowAThemeSwitch) {
    QtAppearance appearance;
    appearance.setAppearance(AppearanceMode::dark);
    QWidget window;
    auto* prefs = new PreferencesView(model(), &window);
    window.resize(520, 420);
    prefs->resize(520, 420);
    window.show();
    QCoreApplication::processEvents();
    appearance.setAppearance(AppearanceMode::light);
    QCoreApplication::processEvents();
    EXPECT_LT(darkestLightness(prefs->tabButton(SettingsTab::data)), 0.4);
    auto& data = static_cast<DataTabView&>(prefs->page(SettingsTab::data));
    EXPECT_EQ(data.clearButton().palette().color(QPalette::ButtonText),
              resolveColor(Color::named(ColorRole::systemRed), ColorScheme::light));
    appearance.setAppearance(AppearanceMode::followSystem);
}

TEST_F(PreferencesViewTest, RecorderShowsItsRecordingTextAndTakesTheNextKeys) {
    selection.setSelection(SettingsTab::shortcuts);
    PreferencesView& prefs = showPreferences();
    auto& shortcuts = static_cast<ShortcutsTabView&>(prefs.page(SettingsTab::shortcuts));
    HotkeyRecorderButton& button = shortcuts.recorderButton();
    EXPECT_EQ(button.text(), QStringLiteral("Super+Space"));
    EXPECT_FALSE(shortcuts.resetButton().isEnabled());

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.text(), QStringLiteral("Recording… (Esc to cancel)"));

    // A modifier pressed alone is no key of a shortcut: recording goes on without a beep.
    QTest::keyClick(&prefs, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(model().shortcuts().recorder().isRecording());
    // Ctrl+Shift+V, whichever widget has the keyboard.
    QTest::keyClick(&prefs, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(model().shortcuts().recorder().isRecording());
    EXPECT_EQ(button.text(), QStringLiteral("Ctrl+Shift+V"));
    EXPECT_TRUE(shortcuts.resetButton().isEnabled());

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&prefs, Qt::Key_Escape);
    EXPECT_EQ(button.text(), QStringLiteral("Ctrl+Shift+V"));
}

// The note under the recorder follows the desktop's answers, and quotes the desktop's words for
// its keys as written.
TEST_F(PreferencesViewTest, TheRecordersNoteTellsWhatTheDesktopBound) {
    selection.setSelection(SettingsTab::shortcuts);
    PreferencesView& prefs = showPreferences();
    auto& shortcuts = static_cast<ShortcutsTabView&>(prefs.page(SettingsTab::shortcuts));
    QLabel& note = shortcuts.recorderNote();
    EXPECT_FALSE(note.isVisibleTo(&prefs)) << "nothing to tell";

    fake.hotkeys.answerLater();
    hotkeys.registerHotkey(49, 4096);
    EXPECT_TRUE(note.isVisibleTo(&prefs));
    fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::granted, "<b>Meta</b>+Space");
    EXPECT_EQ(note.textFormat(), Qt::PlainText);
    EXPECT_TRUE(note.text().contains(QStringLiteral("<b>Meta</b>+Space")));
    EXPECT_TRUE(note.isVisibleTo(&prefs));
}

// A limit is typed as a draft and applied when its field gives up the keyboard.
TEST_F(PreferencesViewTest, ClipLimitFieldCommitsOnReturn) {
    PreferencesView& prefs = showPreferences();
    auto& general = static_cast<GeneralTabView&>(prefs.page(SettingsTab::general));
    auto* field = qobject_cast<QLineEdit*>(general.control(GeneralControl::maxClips));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("500"));

    field->setFocus();
    QCoreApplication::processEvents();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("600"));
    EXPECT_EQ(store().maxClips(), 500);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(store().maxClips(), 600);
    EXPECT_EQ(field->text(), QStringLiteral("600"));
}

// Text the field refuses (every prefix of it too) leaves the limit as it was, and Return shows
// that limit again, as a click elsewhere does.
TEST_F(PreferencesViewTest, ReturnOnRefusedTextShowsTheLimitInForce) {
    PreferencesView& prefs = showPreferences();
    auto& general = static_cast<GeneralTabView&>(prefs.page(SettingsTab::general));
    auto* field = qobject_cast<QLineEdit*>(general.control(GeneralControl::maxClips));
    ASSERT_NE(field, nullptr);
    for (const QString& typed : {QStringLiteral("5"), QStringLiteral("-60"), QStringLiteral("ab"),
                                 QStringLiteral("7.5")}) {
        SCOPED_TRACE(typed.toStdString());
        field->setFocus();
        QCoreApplication::processEvents();
        field->selectAll();
        QTest::keyClicks(field, typed);
        EXPECT_EQ(field->text(), typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(store().maxClips(), 500);
        EXPECT_EQ(field->text(), QStringLiteral("500"));
        EXPECT_FALSE(field->hasFocus());
    }
}

TEST_F(PreferencesViewTest, DataStatisticsFollowTheStore) {
    addClips(3, 1);
    selection.setSelection(SettingsTab::data);
    PreferencesView& prefs = showPreferences();
    auto& data = static_cast<DataTabView&>(prefs.page(SettingsTab::data));
    EXPECT_EQ(data.statisticValue(0).text(), QStringLiteral("3"));
    EXPECT_EQ(data.statisticValue(1).text(), QStringLiteral("1"));
    store().togglePin(store().clips().front().id);
    EXPECT_EQ(data.statisticValue(1).text(), QStringLiteral("2"));
}

// The clear confirmation is titled by the application, as every alert is (a title of its own was
// cut short on a box this narrow), and draws "Clear all" as the destructive choice, red as the
// context menu's Delete.
TEST_F(PreferencesViewTest, TheClearConfirmationHasAWholeTitleAndARedClearAll) {
    addClips(2, 0);
    selection.setSelection(SettingsTab::data);
    PreferencesView& prefs = showPreferences();
    auto& data = static_cast<DataTabView&>(prefs.page(SettingsTab::data));
    QString title;
    std::optional<QColor> clearAllColor;
    QColor cancelColor;
    // The confirmation runs modally; it is read and cancelled from inside its own loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("Clear all"))
                clearAllColor = button->palette().color(QPalette::ButtonText);
            if (button->text() == QStringLiteral("Cancel")) {
                cancelColor = button->palette().color(QPalette::ButtonText);
                button->click();
            }
        }
    });
    poll.start(1);
    QTest::mouseClick(&data.clearButton(), Qt::LeftButton);
    QDeadlineTimer deadline(5000);
    while (model().data().showClearConfirm() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(model().data().showClearConfirm());
    poll.stop();
    EXPECT_EQ(title, QApplication::applicationDisplayName());
    ASSERT_TRUE(clearAllColor);
    const QColor red =
        resolveColor(Color::named(ColorRole::systemRed), colorSchemeOf(QApplication::palette()));
    EXPECT_EQ(*clearAllColor, red);
    EXPECT_NE(cancelColor, red);
    EXPECT_EQ(store().clips().size(), 2u);
}

}  // namespace
}  // namespace kelvaro
