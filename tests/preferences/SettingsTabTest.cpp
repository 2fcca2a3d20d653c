#include <gtest/gtest.h>

#include <vector>

#include "preferences/SettingsTab.h"
#include "preferences/SettingsTabSelection.h"

namespace kelvaro {
namespace {

TEST(SettingsTabTest, TabsInToolbarOrderWithRawValuesLabelsAndSymbols) {
    struct Row {
        SettingsTab tab;
        const char* rawValue;
        const char* label;
        const char* symbol;
    };
    const std::vector<Row> expected{
        {SettingsTab::general, "general", "General", "gear"},
        {SettingsTab::shortcuts, "shortcuts", "Shortcuts", "keyboard"},
        {SettingsTab::privacy, "privacy", "Privacy", "lock.shield"},
        {SettingsTab::data, "data", "Data", "externaldrive"},
        {SettingsTab::help, "help", "Help", "questionmark.circle"},
        {SettingsTab::about, "about", "About", "info.circle"},
    };
    ASSERT_EQ(kAllSettingsTabs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].rawValue);
        EXPECT_EQ(kAllSettingsTabs[i], expected[i].tab);
        EXPECT_EQ(settingsTabRawValue(expected[i].tab), expected[i].rawValue);
        EXPECT_EQ(settingsTabLabel(expected[i].tab), expected[i].label);
        EXPECT_EQ(settingsTabSymbol(expected[i].tab), expected[i].symbol);
        EXPECT_EQ(settingsTabFromRawValue(expected[i].rawValue), expected[i].tab);
    }
}

TEST(SettingsTabTest, RawValuesAreCaseSensitiveAndUnknownNamesNameNoTab) {
    EXPECT_EQ(settingsTabFromRawValue("General"), std::nullopt);
    EXPECT_EQ(settingsTabFromRawValue(""), std::nullopt);
    EXPECT_EQ(settingsTabFromRawValue("updates"), std::nullopt);
}

TEST(SettingsTabSelectionTest, StartsOnGeneralAndAnnouncesEachChange) {
    SettingsTabSelection selection;
    EXPECT_EQ(selection.selection(), SettingsTab::general);
    std::vector<SettingsTab> seen;
    Subscription s = selection.changed.connect([&](SettingsTab tab) { seen.push_back(tab); });
    selection.setSelection(SettingsTab::data);
    selection.setSelection(SettingsTab::data);  // no change
    selection.setSelection(SettingsTab::about);
    EXPECT_EQ(selection.selection(), SettingsTab::about);
    EXPECT_EQ(seen, (std::vector<SettingsTab>{SettingsTab::data, SettingsTab::about}));
}

}  // namespace
}  // namespace kelvaro
