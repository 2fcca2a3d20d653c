#include <gtest/gtest.h>

#include <ostream>

#include "PreferencesFixture.h"

namespace kelvaro {
namespace {

using K = GeneralControl;

class GeneralSettingsTest : public PreferencesFixture {
protected:
    GeneralSettings& general() { return model().general(); }

    // Types text into a field and leaves it with Return.
    void enter(GeneralControl field, const std::string& text) {
        general().setFocused(field, true);
        ASSERT_TRUE(general().editDraft(field, text));
        general().pressReturn(field);
    }

    const GeneralRow* row(GeneralControl control) {
        m_rows = general().rows();
        for (const GeneralRow& r : m_rows)
            if (r.control == control) return &r;
        return nullptr;
    }

private:
    std::vector<GeneralRow> m_rows;
};

TEST_F(GeneralSettingsTest, RowsInOrderWithSectionsLabelsAndTooltips) {
    struct Expected {
        GeneralControl control;
        GeneralRowKind kind;
        const char* section;
        const char* label;
    };
    using R = GeneralRowKind;
    const std::vector<Expected> expected{
        {K::launchAtLogin, R::toggle, "General", "Launch at login"},
        {K::maxClips, R::numberField, "General", "Max clips:"},
        {K::maxClipSizeKB, R::numberField, "General", "Max clip size (KB):"},
        {K::maxTotalSizeMB, R::numberField, "General", "Max total size (MB):"},
        {K::chevronActivation, R::segmentedPicker, "General", "Chevron scrolling:"},
        {K::showCountInMenuBar, R::toggle, "General", "Show clip count on the tray icon"},
        {K::playSoundOnCopy, R::toggle, "General", "Play sound on copy"},
        {K::playSoundOnSelect, R::toggle, "General", "Play sound on select in list"},
        {K::playSoundOnPaste, R::toggle, "General", "Play sound on paste"},
        {K::theme, R::segmentedPicker, "Appearance", "Theme:"},
        {K::panelAlignment, R::segmentedPicker, "Panel and preview position",
         "Panel alignment below icon:"},
        {K::previewSide, R::segmentedPicker, "Panel and preview position", "Preview side:"},
        {K::previewPosition, R::segmentedPicker, "Panel and preview position", "Preview position:"},
    };
    const std::vector<GeneralRow> rows = general().rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(rows[i].control, expected[i].control);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].section, expected[i].section);
        EXPECT_EQ(rows[i].label, expected[i].label);
    }

    EXPECT_EQ(row(K::maxClips)->tooltip, "");
    EXPECT_EQ(row(K::maxClipSizeKB)->tooltip,
              "Clips larger than this are stored on disk as a preview + file. Full content is "
              "loaded on paste. Lower values keep the panel snappier on large pastes.");
    EXPECT_EQ(row(K::maxTotalSizeMB)->tooltip,
              "Total clipboard history size. Oldest unpinned clips are removed when this is "
              "exceeded.");
    EXPECT_EQ(row(K::chevronActivation)->tooltip,
              "\"On hover\" scrolls the clip list continuously while the cursor sits on the "
              "up/down chevron. \"On click\" scrolls a few rows per tap.");

    // Ranges of the number fields and the options of the pickers.
    EXPECT_EQ(row(K::maxClips)->minimum, 50);
    EXPECT_EQ(row(K::maxClips)->maximum, 9999);
    EXPECT_EQ(row(K::maxClipSizeKB)->minimum, 8);
    EXPECT_EQ(row(K::maxClipSizeKB)->maximum, 10240);
    EXPECT_EQ(row(K::maxTotalSizeMB)->minimum, 50);
    EXPECT_EQ(row(K::maxTotalSizeMB)->maximum, 10000);
    EXPECT_EQ(row(K::chevronActivation)->options,
              (std::vector<ChoiceOption>{{"On hover", "hover"}, {"On click", "click"}}));
    EXPECT_EQ(
        row(K::theme)->options,
        (std::vector<ChoiceOption>{{"Automatic", "auto"}, {"Light", "light"}, {"Dark", "dark"}}));
    EXPECT_EQ(
        row(K::panelAlignment)->options,
        (std::vector<ChoiceOption>{{"Left", "left"}, {"Middle", "middle"}, {"Right", "right"}}));
    EXPECT_EQ(row(K::previewSide)->options,
              (std::vector<ChoiceOption>{{"Left", "left"}, {"Right", "right"}}));
    EXPECT_EQ(
        row(K::previewPosition)->options,
        (std::vector<ChoiceOption>{{"Top", "top"}, {"Middle", "middle"}, {"Follow", "follow"}}));
}

TEST_F(GeneralSettingsTest, ControlsShowTheDefaultsOfAnEmptyStore) {
    EXPECT_FALSE(row(K::launchAtLogin)->isOn);
    EXPECT_EQ(row(K::maxClips)->draft, 500);
    EXPECT_EQ(row(K::maxClipSizeKB)->draft, 64);
    EXPECT_EQ(row(K::maxTotalSizeMB)->draft, 500);
    EXPECT_EQ(row(K::chevronActivation)->selectedValue, "hover");
    EXPECT_FALSE(row(K::showCountInMenuBar)->isOn);
    EXPECT_EQ(row(K::theme)->selectedValue, "auto");
    EXPECT_EQ(row(K::panelAlignment)->selectedValue, "middle");
    EXPECT_EQ(row(K::previewSide)->selectedValue, "right");
    EXPECT_EQ(row(K::previewPosition)->selectedValue, "middle");
    EXPECT_EQ(row(K::copySound), nullptr);
}

TEST_F(GeneralSettingsTest, SwitchesAndPickersWriteTheirKeyAtOnceAndFollowIt) {
    int changes = 0;
    Subscription s = general().changed.connect([&] { ++changes; });
    general().setSwitch(K::showCountInMenuBar, true);
    general().choose(K::theme, "dark");
    general().choose(K::chevronActivation, "click");
    general().choose(K::previewSide, "sideways");  // no such option: ignored
    EXPECT_EQ(fake.userDefaults.boolValue(keys::showCountInMenuBar), true);
    EXPECT_EQ(fake.userDefaults.stringValue(keys::theme), "dark");
    EXPECT_EQ(fake.userDefaults.stringValue(keys::chevronActivation), "click");
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::previewSide));
    EXPECT_EQ(changes, 3);

    // A change made elsewhere shows too.
    settings.writeString(keys::panelAlignment, "left");
    EXPECT_EQ(row(K::panelAlignment)->selectedValue, "left");
    EXPECT_EQ(changes, 4);
}

TEST_F(GeneralSettingsTest, SoundRowFollowsItsSwitchAndPlaysItsSound) {
    general().setSwitch(K::playSoundOnCopy, true);
    const GeneralRow* sound = row(K::copySound);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->kind, GeneralRowKind::soundRow);
    EXPECT_EQ(sound->label, "Sound:");
    EXPECT_EQ(sound->selectedValue, "Tink");
    EXPECT_EQ(sound->buttonSymbol, "play.circle");
    EXPECT_EQ(sound->buttonTooltip, "Preview sound");
    ASSERT_EQ(sound->options.size(), 14u);
    EXPECT_EQ(sound->options.front(), (ChoiceOption{"Basso", "Basso"}));
    EXPECT_EQ(sound->options.back(), (ChoiceOption{"Tink", "Tink"}));
    // It sits right after its switch.
    const std::vector<GeneralRow> rows = general().rows();
    EXPECT_EQ(rows[6].control, K::playSoundOnCopy);
    EXPECT_EQ(rows[7].control, K::copySound);

    general().choose(K::copySound, "Glass");
    EXPECT_EQ(fake.userDefaults.stringValue(keys::copySoundName), "Glass");
    general().previewSound(K::copySound);
    EXPECT_EQ(fake.sounds.played(), (std::vector<std::string>{"Glass", "Glass"}));

    // A stored name the platform cannot resolve plays nothing.
    settings.writeString(keys::copySoundName, "Klaxon");
    general().previewSound(K::copySound);
    EXPECT_EQ(fake.sounds.played().size(), 2u);

    general().setSwitch(K::playSoundOnCopy, false);
    EXPECT_EQ(row(K::copySound), nullptr);

    settings.writeBool(keys::playSoundOnPaste, true);
    ASSERT_NE(row(K::pasteSound), nullptr);
    EXPECT_EQ(row(K::pasteSound)->selectedValue, "Hero");
    EXPECT_EQ(row(K::selectSound), nullptr);
}

TEST_F(GeneralSettingsTest, NumberFieldsTakeOnlyWholeNumbersInRange) {
    for (const char* refused : {"", "abc", "100.5", "1e3", " 100", "49", "10000", "-60"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(general().editDraft(K::maxClips, refused));
        EXPECT_EQ(general().draft(K::maxClips), 500);
    }
    EXPECT_TRUE(general().editDraft(K::maxClips, "9999"));
    EXPECT_EQ(general().draft(K::maxClips), 9999);
    EXPECT_FALSE(general().editDraft(K::maxClipSizeKB, "7"));
    EXPECT_TRUE(general().editDraft(K::maxClipSizeKB, "10240"));
    EXPECT_TRUE(general().editDraft(K::maxTotalSizeMB, "10000"));
    // Editing commits nothing.
    EXPECT_EQ(store().maxClips(), 500);
    EXPECT_EQ(store().maxClipSizeKB(), 64);
}

struct ClipLimitCase {
    const char* name;
    int clips;
    const char* entered;
    const char* informativeText;  // null: applied at once without an alert
};

void PrintTo(const ClipLimitCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipLimitAlertTest : public GeneralSettingsTest,
                           public ::testing::WithParamInterface<ClipLimitCase> {};

TEST_P(ClipLimitAlertTest, AsksOnlyWhenClipsWouldGo) {
    const ClipLimitCase& c = GetParam();
    openWindow();
    addClips(c.clips);
    enter(K::maxClips, c.entered);
    if (!c.informativeText) {
        EXPECT_TRUE(fake.alerts.shown().empty());
        EXPECT_EQ(store().maxClips(), std::stoll(c.entered));
        return;
    }
    ASSERT_EQ(fake.alerts.openSheetCount(), 1u);
    const FakeAlerts::Shown& shown = fake.alerts.shown().back();
    EXPECT_EQ(shown.sheetParent, fake.windows.window(WindowRole::preferences));
    EXPECT_EQ(shown.request.message, "Reduce clip limit?");
    EXPECT_EQ(shown.request.informativeText, c.informativeText);
    EXPECT_EQ(shown.request.style, AlertStyle::warning);
    EXPECT_EQ(shown.request.buttons, (std::vector<std::string>{"Apply", "Cancel"}));
    EXPECT_EQ(shown.request.suppressionTitle, "Don't show again");
    // While the sheet is open the field keeps the typed value.
    EXPECT_EQ(general().draft(K::maxClips), std::stoll(c.entered));
    EXPECT_EQ(store().maxClips(), 500);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipLimitAlertTest,
    ::testing::Values(
        ClipLimitCase{"Many", 120, "100",
                      "The 20 oldest unpinned clips will be deleted. This cannot be undone."},
        ClipLimitCase{"One", 101, "100",
                      "The 1 oldest unpinned clip will be deleted. This cannot be undone."},
        ClipLimitCase{"NoneToDelete", 80, "100", nullptr},
        ClipLimitCase{"Raised", 120, "600", nullptr}),
    [](const ::testing::TestParamInfo<ClipLimitCase>& param) { return param.param.name; });

TEST_F(GeneralSettingsTest, ApplyLowersTheLimitAndCancelShowsTheOldOneAgain) {
    openWindow();
    addClips(120, 5);
    enter(K::maxClips, "100");
    fake.alerts.endSheet(AlertResponse{1, false});  // Cancel
    EXPECT_EQ(store().maxClips(), 500);
    EXPECT_EQ(general().draft(K::maxClips), 500);
    EXPECT_EQ(store().clips().size(), 120u);

    enter(K::maxClips, "100");
    fake.alerts.endSheet(AlertResponse{0, false});  // Apply
    EXPECT_EQ(store().maxClips(), 100);
    EXPECT_EQ(general().draft(K::maxClips), 100);
    EXPECT_EQ(store().clips().size(), 100u);
    EXPECT_EQ(fake.userDefaults.intValue(keys::maxClips), 100);
    EXPECT_FALSE(settings.skipMaxClipsWarning());
}

TEST_F(GeneralSettingsTest, DontShowAgainCountsOnlyWithApply) {
    openWindow();
    addClips(120);
    enter(K::maxClips, "100");
    fake.alerts.endSheet(AlertResponse{1, true});  // ticked, but Cancel
    EXPECT_FALSE(settings.skipMaxClipsWarning());

    enter(K::maxClips, "100");
    fake.alerts.endSheet(AlertResponse{0, true});  // ticked and Apply
    EXPECT_TRUE(settings.skipMaxClipsWarning());
    EXPECT_EQ(store().maxClips(), 100);

    // From now on both kinds of reduction apply at once.
    const std::size_t alerts = fake.alerts.shown().size();
    enter(K::maxClips, "60");
    EXPECT_EQ(store().maxClips(), 60);
    EXPECT_EQ(store().clips().size(), 60u);
    enter(K::maxTotalSizeMB, "50");
    EXPECT_EQ(store().maxTotalSizeMB(), 50);
    EXPECT_EQ(fake.alerts.shown().size(), alerts);
}

TEST_F(GeneralSettingsTest, WithoutAKeyWindowNothingChanges) {
    addClips(120);
    enter(K::maxClips, "100");
    EXPECT_TRUE(fake.alerts.shown().empty());
    EXPECT_EQ(store().maxClips(), 500);
    EXPECT_EQ(general().draft(K::maxClips), 500);
}

TEST_F(GeneralSettingsTest, CommitClampsAStoredLimitOutsideTheFieldsRange) {
    fake.userDefaults.set(keys::maxClips, std::int64_t{10});
    fake.userDefaults.set(keys::maxClipSizeKB, std::int64_t{4});
    fake.userDefaults.set(keys::maxTotalSizeMB, std::int64_t{20000});
    openWindow();
    addClips(8);
    EXPECT_EQ(general().draft(K::maxClips), 10);

    // Focusing a field and leaving it unchanged commits the nearest value in range.
    for (GeneralControl field : {K::maxClips, K::maxClipSizeKB, K::maxTotalSizeMB}) {
        general().setFocused(field, true);
        general().clickOutsideFields();
    }
    EXPECT_EQ(store().maxClips(), 50);
    EXPECT_EQ(store().maxClipSizeKB(), 8);
    EXPECT_EQ(store().maxTotalSizeMB(), 10000);
    EXPECT_EQ(general().draft(K::maxClips), 50);
    EXPECT_TRUE(fake.alerts.shown().empty());
}

TEST_F(GeneralSettingsTest, TheClipLimitAlertCountsOnlyTheClipsThatGo) {
    // Pinned clips are kept whatever the limit, so the history can hold more than it allows.
    std::vector<ClipItem> clips(60);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        clips[i].text = "clip " + std::to_string(i);
        clips[i].isPinned = i < 55;
    }
    fake.files.putFile(kHistoryPath, encodeHistory(clips, JsonWriter::Layout::compact));
    fake.userDefaults.set(keys::maxClips, std::int64_t{10});
    openWindow();
    // The clamped commit of 50 removes the five unpinned clips, not the ten the count exceeds.
    general().setFocused(K::maxClips, true);
    general().setFocused(K::maxClips, false);
    ASSERT_EQ(fake.alerts.openSheetCount(), 1u);
    EXPECT_EQ(fake.alerts.last()->informativeText,
              "The 5 oldest unpinned clips will be deleted. This cannot be undone.");
    fake.alerts.endSheet(AlertResponse{0, false});
    EXPECT_EQ(store().maxClips(), 50);
    EXPECT_EQ(store().clips().size(), 55u);

    // With only pinned clips left nothing goes, so nothing is asked.
    enter(K::maxClips, "52");
    enter(K::maxClips, "51");
    EXPECT_EQ(fake.alerts.shown().size(), 1u);
    EXPECT_EQ(store().maxClips(), 51);
    EXPECT_EQ(store().clips().size(), 55u);
}

TEST_F(GeneralSettingsTest, FocusLeavingCommitsAndFocusMovingLeavesTheOtherField) {
    openWindow();
    general().setFocused(K::maxClipSizeKB, true);
    ASSERT_TRUE(general().editDraft(K::maxClipSizeKB, "8"));
    EXPECT_EQ(store().maxClipSizeKB(), 64);  // not before focus leaves
    general().setFocused(K::maxTotalSizeMB, true);
    EXPECT_FALSE(general().isFocused(K::maxClipSizeKB));
    EXPECT_TRUE(general().isFocused(K::maxTotalSizeMB));
    EXPECT_EQ(store().maxClipSizeKB(), 8);  // no confirmation for the clip size
    EXPECT_TRUE(fake.alerts.shown().empty());

    // Leaving a field that never had focus commits nothing.
    ASSERT_TRUE(general().editDraft(K::maxClips, "700"));
    general().setFocused(K::maxClips, false);
    EXPECT_EQ(store().maxClips(), 500);
}

TEST_F(GeneralSettingsTest, TotalSizeAlertCountsTheClipsAndNamesTheNewLimit) {
    seedLargeHistory(7, 100);  // 700 MB
    openWindow();
    EXPECT_EQ(store().totalByteSize(), 700 * 1'048'576);
    settings.setMaxTotalSizeMB(1000);
    store().setMaxTotalSizeMB(1000);
    general().tabShown();
    enter(K::maxTotalSizeMB, "600");
    ASSERT_EQ(fake.alerts.openSheetCount(), 1u);
    const AlertRequest& request = *fake.alerts.last();
    EXPECT_EQ(request.message, "Reduce total size limit?");
    EXPECT_EQ(request.informativeText,
              "1 unpinned clip will be deleted so that the history fits within 600 MB. This "
              "cannot be undone.");
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"Apply", "Cancel"}));
    EXPECT_EQ(request.suppressionTitle, "Don't show again");
    fake.alerts.endSheet(AlertResponse{0, false});
    EXPECT_EQ(store().maxTotalSizeMB(), 600);
    EXPECT_EQ(store().totalByteSize(), 600 * 1'048'576);

    // A limit the history already fits in applies at once.
    enter(K::maxTotalSizeMB, "800");
    EXPECT_EQ(store().maxTotalSizeMB(), 800);
    EXPECT_EQ(fake.alerts.shown().size(), 1u);

    enter(K::maxTotalSizeMB, "300");
    EXPECT_EQ(fake.alerts.last()->informativeText,
              "3 unpinned clips will be deleted so that the history fits within 300 MB. This "
              "cannot be undone.");
}

TEST_F(GeneralSettingsTest, ALimitBelowTheLargestClipRemovesOnlyThatClip) {
    std::vector<ClipItem> clips(3);
    for (std::size_t i = 0; i < clips.size(); ++i) clips[i].text = "small " + std::to_string(i);
    clips[1].isOverflow = true;
    clips[1].overflowByteCount = std::int64_t{80} * 1'048'576;
    fake.files.putFile(kHistoryPath, encodeHistory(clips, JsonWriter::Layout::compact));
    openWindow();
    enter(K::maxTotalSizeMB, "50");
    ASSERT_EQ(fake.alerts.openSheetCount(), 1u);
    EXPECT_EQ(fake.alerts.last()->informativeText,
              "1 unpinned clip will be deleted so that the history fits within 50 MB. This "
              "cannot be undone.");
    fake.alerts.endSheet(AlertResponse{0, false});
    ASSERT_EQ(store().clips().size(), 2u);
    EXPECT_EQ(store().clips()[0].text, "small 0");
    EXPECT_EQ(store().clips()[1].text, "small 2");
}

TEST_F(GeneralSettingsTest, DraftsFollowTheStoreAndStartFromItWhenShown) {
    store().setMaxClips(300);
    EXPECT_EQ(general().draft(K::maxClips), 300);
    general().setFocused(K::maxClips, true);
    ASSERT_TRUE(general().editDraft(K::maxClips, "200"));
    selection.setSelection(SettingsTab::data);
    selection.setSelection(SettingsTab::general);
    EXPECT_EQ(general().draft(K::maxClips), 300);
    EXPECT_FALSE(general().isFocused(K::maxClips));
    EXPECT_EQ(store().maxClips(), 300);  // switching tabs is no commit
}

TEST_F(GeneralSettingsTest, LaunchAtLoginRegistersOnlyOnTheUsersChange) {
    fake.loginItem.setEnabled(true);
    EXPECT_TRUE(general().launchAtLogin());
    EXPECT_TRUE(row(K::launchAtLogin)->isOn);
    general().setSwitch(K::launchAtLogin, true);  // no change
    EXPECT_EQ(fake.loginItem.changes(), 0);

    general().setSwitch(K::launchAtLogin, false);
    EXPECT_FALSE(fake.loginItem.isEnabled());
    EXPECT_TRUE(output.empty());

    // A failure is one line on standard output; the switch keeps the user's position.
    fake.loginItem.failWith("the autostart folder is not writable");
    general().setSwitch(K::launchAtLogin, true);
    EXPECT_EQ(output,
              (std::vector<std::string>{"Launch at login error: the autostart folder is not "
                                        "writable"}));
    EXPECT_TRUE(general().launchAtLogin());
    EXPECT_FALSE(fake.loginItem.isEnabled());
    EXPECT_TRUE(fake.alerts.shown().empty());
}

}  // namespace
}  // namespace kelvaro
