#include <gtest/gtest.h>

#include "panel/FilterTabBar.h"
#include "panel/PanelFixture.h"
#include "panel/PanelFooter.h"
#include "panel/PanelHeader.h"

namespace kelvaro {
namespace {

const Color kOrange = Color::named(ColorRole::systemOrange);
const Color kRed = Color::named(ColorRole::systemRed);
const Color kSecondary = Color::named(ColorRole::secondary);

TEST(PanelHeaderTest, PrivateModeShowsTheBadgeAndTheClosedLockInOrange) {
    const PanelHeaderState on = panelHeaderState(true);
    EXPECT_EQ(on.statusDot, kOrange);
    EXPECT_TRUE(on.showsPrivateBadge);
    EXPECT_EQ(on.privateBadgeText, "PRIVATE");
    EXPECT_EQ(on.lockButton.symbol, "lock.fill");
    EXPECT_EQ(on.lockButton.color, kOrange);
    EXPECT_EQ(on.lockButton.tooltip, "Disable Private Mode");

    const PanelHeaderState off = panelHeaderState(false);
    EXPECT_EQ(off.statusDot, accentGreen);
    EXPECT_FALSE(off.showsPrivateBadge);
    EXPECT_EQ(off.lockButton.symbol, "lock");
    EXPECT_EQ(off.lockButton.color, kSecondary);
    EXPECT_EQ(off.lockButton.tooltip, "Enable Private Mode");
    EXPECT_EQ(off.preferencesButton.symbol, "gearshape");
    EXPECT_EQ(off.preferencesButton.tooltip, "Preferences");
    EXPECT_EQ(off.title, "Kelvaro");
}

TEST(FilterTabBarTest, NineTabsInOrderWithTheDisplayedTabSelected) {
    const char* symbols[] = {"tray.full",
                             "pin.fill",
                             "text.alignleft",
                             "link",
                             "chevron.left.forwardslash.chevron.right",
                             "envelope",
                             "folder",
                             "face.smiling",
                             "doc.badge.arrow.up.fill"};
    const char* labels[] = {"All",   "Pinned", "Text",  "URL",  "Code",
                            "Email", "Files",  "Emoji", "Large"};
    const TabBarState bar = filterTabBarState(FilterTab::all, FilterTab::code);
    for (std::size_t i = 0; i < bar.size(); ++i) {
        const TabButtonState& tab = bar[i];
        EXPECT_EQ(tab.symbol, symbols[i]);
        EXPECT_EQ(tab.label, labels[i]);
        EXPECT_EQ(tab.tooltip, labels[i]);
        const bool selected = tab.tab == FilterTab::code;
        EXPECT_EQ(tab.isSelected, selected) << labels[i];
        EXPECT_EQ(tab.showsLabel, selected);
        EXPECT_EQ(tab.background, selected ? accentGreen : Color::named(ColorRole::primary, 0.06));
        EXPECT_EQ(tab.foreground, Color::named(selected ? ColorRole::white : ColorRole::primary));
        EXPECT_EQ(tab.horizontalPadding, selected ? 10 : 7);
        EXPECT_EQ(tab.symbolFont.weight, selected ? FontWeight::semibold : FontWeight::regular);
    }
    EXPECT_TRUE(filterTabBarState(FilterTab::url, std::nullopt)[3].isSelected);
}

TEST(PanelFooterTest, SizeTextNeverShowsBytes) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 clips / 1 KB"},       {1023, "0 clips / 1 KB"},    {1048575, "0 clips / 1023 KB"},
        {1048576, "0 clips / 1 MB"}, {1572864, "0 clips / 1 MB"}, {1610612736, "0 clips / 1.5 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(footerText(0, bytes), text) << bytes;
    EXPECT_EQ(footerText(12, 5000), "12 clips / 4 KB");
    EXPECT_EQ(footerText(1, 5000), "1 clip / 4 KB");
    EXPECT_EQ(footerTooltip(1, 1, 500), "Total: 1 / 1 clip · 500 MB limit");
    EXPECT_EQ(footerTooltip(1, 200, 500), "Total: 1 / 200 clips · 500 MB limit");
}

TEST(PanelFooterTest, UsageColourFollowsTheFullerOfTheTwoLimits) {
    struct Case {
        std::size_t clips;
        std::int64_t maxClips, bytes, maxMB;
        Color color;
    };
    const std::int64_t mb = 1048576;
    const Case cases[] = {
        {450, 500, 10, 500, kRed},
        {400, 500, 10, 500, kOrange},
        {300, 500, 10, 500, kSecondary},
        {200, 500, 10, 500, accentGreen},
        {249, 500, 10, 500, accentGreen},
        {3, 500, 95 * mb, 100, kRed},
        {3, 500, 75 * mb, 100, kOrange},
        {3, 0, 10, 500, accentGreen},
        {3, 500, 2, 0, kRed},  // a size limit of 0 divides by 1 byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usageColor(c.clips, c.maxClips, c.bytes, c.maxMB), c.color)
            << c.clips << " clips, " << c.bytes << " bytes";
    }
}

TEST(PanelFooterTest, TooltipShadeAndMenu) {
    const PanelFooterState dark = panelFooterState(42, 2048, 500, 200, true, true);
    EXPECT_EQ(dark.tooltip, "Total: 42 / 500 clips · 200 MB limit");
    EXPECT_EQ(dark.background, Color::named(ColorRole::black, 0.35));
    EXPECT_EQ(panelFooterState(0, 0, 500, 200, false, true).background,
              Color::named(ColorRole::black, 0.04));
    EXPECT_EQ(dark.menuButton.symbol, "ellipsis.circle");
}

TEST(PanelFooterTest, TheMenuListsTheUpdateCheckOnlyWhenTheBuildOffersIt) {
    const auto titles = [](const std::vector<FooterMenuItem>& menu) {
        std::vector<std::string> result;
        for (const FooterMenuItem& item : menu)
            result.push_back(item.isSeparator ? "-" : item.title);
        return result;
    };
    EXPECT_EQ(titles(panelFooterState(42, 2048, 500, 200, true, true).menu),
              (std::vector<std::string>{"Preferences...", "-", "Check for Updates...", "-",
                                        "More from Vantrel", "-", "Quit Kelvaro"}));
    // Its divider goes with it: no two dividers meet.
    EXPECT_EQ(titles(panelFooterState(42, 2048, 500, 200, true, false).menu),
              (std::vector<std::string>{"Preferences...", "-", "More from Vantrel", "-",
                                        "Quit Kelvaro"}));
}

using PanelChromeTest = PanelFixture;

TEST_F(PanelChromeTest, LockButtonTogglesPrivateModeAndNothingCopiedMeanwhileIsRecorded) {
    std::vector<PanelPart> parts;
    const Subscription sub = model->changed.connect([&](PanelPart p) { parts.push_back(p); });
    monitor->setOnNewClips([this](std::vector<ClipItem> copy) {
        for (ClipItem& clip : copy) store->addClip(std::move(clip));
    });
    model->lockClicked();
    EXPECT_TRUE(model->header().showsPrivateBadge);
    EXPECT_EQ(parts, std::vector<PanelPart>{PanelPart::header});
    pasteboard.copyText("secret");
    model->lockClicked();
    EXPECT_FALSE(model->header().showsPrivateBadge);
    EXPECT_EQ(model->header().statusDot, accentGreen);
    monitor->checkClipboard();
    EXPECT_TRUE(store->clips().empty());
}

TEST_F(PanelChromeTest, TabClickShowsTheTabAtOnceAndTheListAfterTheSwitch) {
    addClip("x = 1;", ClipType::code);
    addClips({"plain", "more plain"});
    model->viewAppeared();
    std::vector<PanelPart> parts;
    const Subscription sub = model->changed.connect([&](PanelPart p) { parts.push_back(p); });

    model->tabClicked(FilterTab::all);  // the tab in force: nothing at all
    EXPECT_TRUE(parts.empty());

    model->tabClicked(FilterTab::code);
    EXPECT_TRUE(model->tabBar()[4].isSelected);
    EXPECT_TRUE(model->showsSwitchingOverlay());
    EXPECT_EQ(model->rowCount(), 3u);  // the old clips stay under the overlay
    scheduler.advance(0.23);
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"x = 1;"});
    EXPECT_EQ(model->selectedRow(), 0u);
    EXPECT_TRUE(model->showsSwitchingOverlay());
    scheduler.advance(0.01);
    EXPECT_FALSE(model->showsSwitchingOverlay());
    EXPECT_TRUE(model->tabBar()[4].isSelected);
    EXPECT_NE(std::find(parts.begin(), parts.end(), PanelPart::overlay), parts.end());
    EXPECT_NE(std::find(parts.begin(), parts.end(), PanelPart::rows), parts.end());

    // An empty tab lists nothing and selects nothing.
    model->tabClicked(FilterTab::emoji);
    scheduler.advance(1);
    EXPECT_EQ(model->rowCount(), 0u);
    EXPECT_FALSE(store->selectedClipID());
}

TEST_F(PanelChromeTest, FooterFollowsTheWholeHistoryAndTheLimits) {
    addClips({"apple", "banana"});
    store->setPanelSearch("apple");
    EXPECT_EQ(model->footer().text, "2 clips / 1 KB");
    std::vector<PanelPart> parts;
    const Subscription sub = model->changed.connect([&](PanelPart p) { parts.push_back(p); });
    store->setMaxClips(2);
    EXPECT_EQ(parts, std::vector<PanelPart>{PanelPart::footer});
    EXPECT_EQ(model->footer().textColor, kRed);
    EXPECT_EQ(model->footer().tooltip, "Total: 2 / 2 clips · 500 MB limit");
}

TEST_F(PanelChromeTest, FooterMenuAndGearReachTheHost) {
    model->preferencesClicked();
    for (const FooterMenuItem& item : footerMenu(true)) {
        if (!item.isSeparator) model->footerMenuChosen(item.action);
    }
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"preferences", "preferences",
                                                      "checkForUpdates", "moreApps", "terminate"}));
}

TEST_F(PanelChromeTest, TheFooterAsksTheHostWhetherTheUpdateCheckIsOffered) {
    host.updateCheckOffered = false;
    for (const FooterMenuItem& item : model->footer().menu)
        EXPECT_NE(item.action, FooterMenuAction::checkForUpdates) << item.title;
}

}  // namespace
}  // namespace kelvaro
