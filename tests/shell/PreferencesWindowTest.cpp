// The preferences window: built once, toggled, placed beside the panel, and its tab row.
#include <gmock/gmock.h>

#include "shell/ShellFixture.h"

namespace kelvaro {
namespace {

using PreferencesWindowTest = ShellFixture;

FakeWindow* preferences(FakePlatform& fake) {
    return fake.windows.fake(WindowRole::preferences);
}

TEST_F(PreferencesWindowTest, TheFirstOpeningBuildsACentredWindowOnGeneralWithNoFieldFocused) {
    AppDelegate& d = launch();
    d.openPreferences();
    FakeWindow* window = preferences(fake);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->spec().title, "Kelvaro Settings");
    EXPECT_EQ(window->spec().contentSize, (Size{520, 420}));
    EXPECT_EQ(window->frame(), (Rect{460, 228, 520, 420}));
    EXPECT_TRUE(window->isKey());
    EXPECT_EQ(fake.application.activations(), 1);
    ASSERT_NE(d.preferencesWindow().tabSelection(), nullptr);
    EXPECT_EQ(d.preferencesWindow().tabSelection()->selection(), SettingsTab::general);
    ASSERT_NE(d.preferencesModel(), nullptr);
    EXPECT_EQ(&d.preferencesModel()->selection(), d.preferencesWindow().tabSelection());
    EXPECT_EQ(d.preferencesWindow().selectedToolbarItem(), "general");
    EXPECT_EQ(window->focusClears(), 0);
    fake.scheduler.runPending();
    EXPECT_EQ(window->focusClears(), 1);
}

TEST_F(PreferencesWindowTest, OpeningAgainHidesAndTheNextOpeningShowsTheLastTab) {
    AppDelegate& d = launch();
    d.openPreferences();
    d.selectSettingsTab("data");
    EXPECT_EQ(d.preferencesWindow().tabSelection()->selection(), SettingsTab::data);
    EXPECT_EQ(d.preferencesWindow().selectedToolbarItem(), "data");
    d.selectSettingsTab("nonsense");
    EXPECT_EQ(d.preferencesWindow().selectedToolbarItem(), "data");

    d.openPreferences();
    EXPECT_FALSE(preferences(fake)->isVisible());
    d.openPreferences();
    EXPECT_TRUE(preferences(fake)->isVisible());
    EXPECT_EQ(d.preferencesWindow().tabSelection()->selection(), SettingsTab::data);
    EXPECT_EQ(fake.windows.creations(WindowRole::preferences), 1);
}

TEST_F(PreferencesWindowTest, TheGearButtonOpensTheWindowBesideTheVisiblePanel) {
    fake.statusItem.setIconFrame(Rect{1100, 876, 24, 24});
    AppDelegate& d = launch();
    d.openPanel();
    const Rect p = panel()->frame();
    d.openPreferences();
    // Right edge 8 points left of the panel; top level with the panel's, 8 under the screen's.
    EXPECT_EQ(preferences(fake)->frame(), (Rect{p.minX() - 528, 876 - 420 - 8, 520, 420}));

    // Placed again at every opening: with the panel closed it is centred.
    d.openPreferences();
    d.closePanel();
    d.openPreferences();
    EXPECT_EQ(preferences(fake)->frame().origin(), (Point{460, 228}));
}

// A screen too narrow for the window beside the panel (a small screen, or scale factor 2): the
// window stays whole on the screen, and the floating panel, which would cover it, closes.
TEST_F(PreferencesWindowTest, OnAScreenTooSmallForBothThePanelStepsAside) {
    fake.screens.setSingleScreen({0, 0, 640, 512}, {0, 0, 640, 488});
    fake.statusItem.setIconFrame(Rect{300, 488, 24, 24});
    AppDelegate& d = launch();
    d.openPanel();
    ASSERT_TRUE(panel()->isVisible());
    d.openPreferences();
    const Rect window = preferences(fake)->frame();
    EXPECT_GE(window.minX(), 0);
    EXPECT_LE(window.maxX(), 640);
    EXPECT_GE(window.minY(), 0);
    EXPECT_LE(window.maxY(), 488);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(preferences(fake)->isVisible());

    // With room beside the panel both stay.
    fake.screens.setSingleScreen({0, 0, 1440, 900}, {0, 0, 1440, 876});
    fake.statusItem.setIconFrame(Rect{1100, 876, 24, 24});
    d.openPreferences();
    d.openPanel();
    d.openPreferences();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(preferences(fake)->frame().intersects(panel()->frame()));
}

TEST_F(PreferencesWindowTest, SelectingATabBeforeTheWindowExistsDoesNothing) {
    AppDelegate& d = launch();
    d.selectSettingsTab("help");
    EXPECT_EQ(d.preferencesWindow().tabSelection(), nullptr);
    EXPECT_EQ(d.preferencesModel(), nullptr);
    EXPECT_EQ(d.preferencesWindow().selectedToolbarItem(), "");
}

}  // namespace
}  // namespace kelvaro
