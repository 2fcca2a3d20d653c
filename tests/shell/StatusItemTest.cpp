// The status item's clicks, image and menu.
#include <gmock/gmock.h>

#include "shell/ShellFixture.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using StatusItemTest = ShellFixture;

std::vector<std::string> titlesOf(const Menu& menu) {
    std::vector<std::string> titles;
    for (const MenuItem& item : menu) titles.push_back(item.isSeparator ? "---" : item.title);
    return titles;
}

TEST_F(StatusItemTest, LeftClicksToggleThePanelAndARightClickShowsTheMenu) {
    launch();
    fake.statusItem.click(MouseButton::left);
    EXPECT_TRUE(panel()->isVisible());
    fake.statusItem.click(MouseButton::left);
    EXPECT_FALSE(panel()->isVisible());
    fake.statusItem.click(MouseButton::right);
    EXPECT_FALSE(panel()->isVisible());
    ASSERT_EQ(fake.statusItem.menus().size(), 1u);
    fake.statusItem.click(MouseButton::middle);  // any other button counts as a left click
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(StatusItemTest, TheMenuHasItsItemsInOrder) {
    launch();
    fake.statusItem.click(MouseButton::right);
    const Menu& menu = fake.statusItem.menus().back();
    EXPECT_THAT(titlesOf(menu),
                ElementsAre("   Private Mode", "---", "Preferences...", "Check for Updates...",
                            "More from Vantrel", "---", "Quit Kelvaro"));
    std::vector<std::string> keys;
    for (const MenuItem& item : menu) keys.push_back(item.keyEquivalent);
    EXPECT_THAT(keys, ElementsAre("", "", ",", "", "", "", "q"));
    for (const MenuItem& item : menu) {
        EXPECT_EQ(static_cast<bool>(item.action), !item.isSeparator) << item.title;
        EXPECT_FALSE(item.checked);  // the check mark is in the title
    }
}

TEST_F(StatusItemTest, PrivateModeFromTheMenuOrAnywhereElseShowsOnTheIcon) {
    AppDelegate& d = launch();
    fake.statusItem.click(MouseButton::right);
    ASSERT_TRUE(fake.statusItem.choose("   Private Mode"));
    EXPECT_TRUE(d.clipboardMonitor().isPrivateModeEnabled());
    EXPECT_EQ(fake.statusItem.symbolName(), "lock.doc");
    fake.statusItem.click(MouseButton::right);
    EXPECT_EQ(fake.statusItem.menus().back()[0].title, "✓ Private Mode");

    d.clipboardMonitor().setPrivateModeEnabled(false);  // the panel's lock button
    EXPECT_EQ(fake.statusItem.symbolName(), "doc.on.clipboard");
}

TEST_F(StatusItemTest, PrivateModeRestoredAtLaunchShowsFromTheStart) {
    fake.userDefaults.set(keys::privateModeEnabled, true);
    launch();
    EXPECT_EQ(fake.statusItem.symbolName(), "lock.doc");
    fake.statusItem.click(MouseButton::right);
    EXPECT_EQ(fake.statusItem.menus().back()[0].title, "✓ Private Mode");
}

TEST_F(StatusItemTest, TheOtherItemsRunTheirActions) {
    launch();
    fake.statusItem.click(MouseButton::right);
    fake.statusItem.choose("More from Vantrel");
    ASSERT_EQ(fake.workspace.openedURLs().size(), 1u);
    EXPECT_THAT(fake.workspace.openedURLs()[0], HasSubstr("/our-apps/"));
    EXPECT_THAT(fake.workspace.openedURLs()[0], HasSubstr("ref=kelvaro"));

    fake.statusItem.choose("Check for Updates...");
    ASSERT_EQ(fake.http.requests().size(), 1u);
    EXPECT_EQ(fake.http.requests()[0].url, "https://updates.test/version.json");

    fake.statusItem.choose("Preferences...");
    EXPECT_TRUE(fake.windows.fake(WindowRole::preferences)->isVisible());

    fake.statusItem.choose("Quit Kelvaro");
    EXPECT_EQ(fake.application.terminations(), 1);
}

TEST(StatusTitleTest, ShowsASpaceAndTheCountOrNothing) {
    EXPECT_EQ(StatusItemController::statusTitle(true, 42), " 42");
    EXPECT_EQ(StatusItemController::statusTitle(true, 0), " 0");
    EXPECT_EQ(StatusItemController::statusTitle(false, 42), "");
}

// A tray shows the count in its tooltip, in words.
TEST(StatusTitleTest, TheToolTipCountsClipsInWords) {
    EXPECT_EQ(StatusItemController::statusToolTip(true, 0), "Kelvaro — 0 clips");
    EXPECT_EQ(StatusItemController::statusToolTip(true, 1), "Kelvaro — 1 clip");
    EXPECT_EQ(StatusItemController::statusToolTip(true, 42), "Kelvaro — 42 clips");
    EXPECT_EQ(StatusItemController::statusToolTip(false, 1), "Kelvaro");
}

TEST(ShellConfigTest, TheBuildsMakerPageNamesThisProduct) {
    const ShellConfig config = ShellConfig::fromBuild();
    EXPECT_THAT(config.moreAppsURL, HasSubstr("/our-apps/?ref=kelvaro"));
    EXPECT_TRUE(isWebURL(config.moreAppsURL));
    EXPECT_TRUE(isWebURL(config.versionURL));
    EXPECT_FALSE(config.runningVersion.empty());
}

}  // namespace
}  // namespace kelvaro
