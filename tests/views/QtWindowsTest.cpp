#include "desktop/views/QtWindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "desktop/views/FloatingWindow.h"
#include "desktop/views/PanelView.h"
#include "desktop/views/PreviewView.h"
#include "desktop/views/preferences/PreferencesView.h"
#include "panel/PanelFixture.h"
#include "preferences/PreferencesFixture.h"

namespace kelvaro {
namespace {

class QtWindowsPanelTest : public PanelFixture {
protected:
    std::optional<ClipPreviewContent> preview;
    QtWindows windows{
        WindowContents{[this] { return model.get(); }, [this] { return preview; }, {}}};
};

TEST_F(QtWindowsPanelTest, PanelWindowDrawsThePanelModelAndKeepsItsFrame) {
    Window& panel = windows.createWindow({WindowRole::panel, {360, 480}, {}});
    EXPECT_EQ(&windows.createWindow({WindowRole::panel, {1, 1}, {}}), &panel);
    auto* floating = qobject_cast<FloatingWindow*>(windows.widget(WindowRole::panel));
    ASSERT_NE(floating, nullptr);
    EXPECT_NE(qobject_cast<PanelView*>(floating->content()), nullptr);
    EXPECT_TRUE(floating->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(floating->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    const Rect frame{100, 200, 360, 480};
    panel.setFrame(frame);
    EXPECT_EQ(panel.frame(), frame);
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(panel.isVisible());
    panel.hide();
    EXPECT_FALSE(panel.isVisible());
}

// The application's models go before its windows: once the windows let go of their content,
// nothing of them touches a model again.
TEST_F(QtWindowsPanelTest, ContentsClearedBeforeTheModelsGo) {
    addClips({"one", "two"});
    Window& panel = windows.createWindow({WindowRole::panel, {360, 480}, {}});
    panel.makeKeyAndOrderFront();
    QCoreApplication::processEvents();
    windows.clearContents();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(static_cast<FloatingWindow*>(windows.widget(WindowRole::panel))->content(), nullptr);
    model.reset();
    panel.makeKeyAndOrderFront();  // nothing to bind: the window stays empty
    EXPECT_EQ(static_cast<FloatingWindow*>(windows.widget(WindowRole::panel))->content(), nullptr);
}

TEST_F(QtWindowsPanelTest, PreviewShowsTheContentOfEachShowing) {
    Window& window = windows.createWindow({WindowRole::preview, {484, 100}, {}});
    auto* view = qobject_cast<PreviewView*>(
        static_cast<FloatingWindow*>(windows.widget(WindowRole::preview))->content());
    ASSERT_NE(view, nullptr);
    preview = ClipPreviewContent{"first text", false, {}, Color::named(ColorRole::primary)};
    window.orderFrontRegardless();
    EXPECT_EQ(view->content().text, "first text");
    preview->text = "second text";
    window.orderFrontRegardless();
    EXPECT_EQ(view->content().text, "second text");
    EXPECT_TRUE(windows.widget(WindowRole::preview)->testAttribute(Qt::WA_ShowWithoutActivating));
}

class QtWindowsPreferencesTest : public PreferencesFixture {};

TEST_F(QtWindowsPreferencesTest, PreferencesWindowIsTitledFixedAndOnlyHidesWhenClosed) {
    QtWindows windows{WindowContents{{}, {}, [this] { return &model(); }}};
    Window& window =
        windows.createWindow({WindowRole::preferences, {520, 420}, "Kelvaro Settings"});
    QWidget* widget = windows.widget(WindowRole::preferences);
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Kelvaro Settings"));
    EXPECT_EQ(widget->size(), QSize(520, 420));
    EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
    EXPECT_NE(widget->findChild<PreferencesView*>(), nullptr);

    // The close is accepted, or a quit while the window is open would be refused.
    window.makeKeyAndOrderFront();
    EXPECT_TRUE(widget->close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(windows.widget(WindowRole::preferences), widget);
}

}  // namespace
}  // namespace kelvaro
