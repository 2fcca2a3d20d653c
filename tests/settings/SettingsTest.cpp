#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/fake/FakeUserDefaults.h"
#include "settings/Settings.h"
#include "settings/SettingsCatalogue.h"

namespace kelvaro {
namespace {

using Reading = std::variant<bool, std::int64_t, std::string, std::vector<std::string>>;

std::string choiceName(ChevronActivation v) {
    return v == ChevronActivation::click ? "click" : "hover";
}
std::string choiceName(Theme v) {
    switch (v) {
        case Theme::light:
            return "light";
        case Theme::dark:
            return "dark";
        case Theme::automatic:
            return "auto";
    }
    return "?";
}
std::string choiceName(PanelAlignment v) {
    switch (v) {
        case PanelAlignment::left:
            return "left";
        case PanelAlignment::middle:
            return "middle";
        case PanelAlignment::right:
            return "right";
    }
    return "?";
}
std::string choiceName(PreviewSide v) {
    return v == PreviewSide::right ? "right" : "left";
}
std::string choiceName(PreviewPosition v) {
    switch (v) {
        case PreviewPosition::top:
            return "top";
        case PreviewPosition::middle:
            return "middle";
        case PreviewPosition::follow:
            return "follow";
    }
    return "?";
}

// Every setting through its named reader, with what an empty store gives.
struct Row {
    std::string_view key;
    std::function<Reading(const Settings&)> read;
    Reading expected;
};

const std::vector<Row>& rows() {
    using S = const Settings&;
    static const std::vector<Row> kRows = {
        {keys::privateModeEnabled, [](S s) -> Reading { return s.privateModeEnabled(); }, false},
        {keys::ignoredBundleIDs, [](S s) -> Reading { return s.ignoredBundleIDs(); },
         std::vector<std::string>{}},
        {keys::maxClips, [](S s) -> Reading { return s.maxClips(); }, std::int64_t{500}},
        {keys::maxClipSizeKB,
         [](S s) -> Reading {
             Settings copy(s.defaults());
             return copy.readMaxClipSizeKBMigrating();
         },
         std::int64_t{64}},
        {keys::maxClipSizeMB, [](S s) -> Reading { return s.readInt(keys::maxClipSizeMB); },
         std::int64_t{0}},
        {keys::maxTotalSizeMB, [](S s) -> Reading { return s.maxTotalSizeMB(); },
         std::int64_t{500}},
        {keys::skipMaxClipsWarning, [](S s) -> Reading { return s.skipMaxClipsWarning(); }, false},
        {keys::hotkeyKeyCode, [](S s) -> Reading { return s.hotkeyKeyCode(); }, std::int64_t{49}},
        {keys::hotkeyModifiers, [](S s) -> Reading { return s.hotkeyModifiers(); },
         std::int64_t{4096}},
        {keys::hotkeyLabel, [](S s) -> Reading { return s.hotkeyLabel(); }, "Space"},
        {keys::enableDirectPaste, [](S s) -> Reading { return s.enableDirectPaste(); }, true},
        {keys::enableTabCycling, [](S s) -> Reading { return s.enableTabCycling(); }, true},
        {keys::chevronActivation, [](S s) -> Reading { return choiceName(s.chevronActivation()); },
         "hover"},
        {keys::showCountInMenuBar, [](S s) -> Reading { return s.showCountInMenuBar(); }, false},
        {keys::playSoundOnCopy, [](S s) -> Reading { return s.playSoundOnCopy(); }, false},
        {keys::copySoundName, [](S s) -> Reading { return s.copySoundName(); }, "Tink"},
        {keys::playSoundOnSelect, [](S s) -> Reading { return s.playSoundOnSelect(); }, false},
        {keys::selectSoundName, [](S s) -> Reading { return s.selectSoundName(); }, "Pop"},
        {keys::playSoundOnPaste, [](S s) -> Reading { return s.playSoundOnPaste(); }, false},
        {keys::pasteSoundName, [](S s) -> Reading { return s.pasteSoundName(); }, "Hero"},
        {keys::theme, [](S s) -> Reading { return choiceName(s.theme()); }, "auto"},
        {keys::panelAlignment, [](S s) -> Reading { return choiceName(s.panelAlignment()); },
         "middle"},
        {keys::previewSide, [](S s) -> Reading { return choiceName(s.previewSide()); }, "right"},
        {keys::previewPosition, [](S s) -> Reading { return choiceName(s.previewPosition()); },
         "middle"},
    };
    return kRows;
}

// A value of a type other than the key's.
DefaultsValue wrongTypeFor(SettingType type) {
    switch (type) {
        case SettingType::boolean:
            return std::string("true");
        case SettingType::integer:
            return std::string("7");
        case SettingType::string:
            return std::int64_t{1};
        case SettingType::stringArray:
            return std::string("com.example.app");
    }
    return false;
}

class SettingsTest : public ::testing::Test {
protected:
    FakeUserDefaults store;
    Settings settings{store};
};

TEST_F(SettingsTest, TheTableCoversTheWholeCatalogueOnce) {
    std::set<std::string_view> inTable;
    for (const Row& row : rows()) EXPECT_TRUE(inTable.insert(row.key).second) << row.key;
    std::set<std::string_view> inCatalogue;
    for (const SettingDefinition& def : settingsCatalogue()) inCatalogue.insert(def.key);
    EXPECT_EQ(settingsCatalogue().size(), 24u);
    EXPECT_EQ(inTable, inCatalogue);
}

TEST_F(SettingsTest, EveryKeyOfAnEmptyStoreReadsItsDefault) {
    for (const Row& row : rows()) EXPECT_EQ(row.read(settings), row.expected) << row.key;
    EXPECT_EQ(settings.hotkeyLabelForShortcut(), "Space");
    EXPECT_EQ(store.writeCount(), 0) << "reading writes nothing";
}

TEST_F(SettingsTest, AValueOfAnotherTypeReadsAsAbsent) {
    for (const Row& row : rows()) {
        const SettingDefinition* def = findSetting(row.key);
        ASSERT_NE(def, nullptr) << row.key;
        for (const DefaultsValue& wrong :
             {wrongTypeFor(def->type), DefaultsValue(ForeignValue{"1.5"}),
              DefaultsValue(ForeignValue{"null"})}) {
            FakeUserDefaults fresh;
            fresh.set(row.key, wrong);
            EXPECT_EQ(row.read(Settings(fresh)), row.expected) << row.key;
        }
    }
}

TEST_F(SettingsTest, GenericReadersGiveTheCatalogueDefaults) {
    for (const SettingDefinition& def : settingsCatalogue()) {
        switch (def.type) {
            case SettingType::boolean:
                EXPECT_EQ(settings.readBool(def.key), def.defaultBool) << def.key;
                break;
            case SettingType::integer:
                EXPECT_EQ(settings.readInt(def.key), def.defaultInt) << def.key;
                break;
            case SettingType::string:
                EXPECT_EQ(settings.readString(def.key), def.defaultString) << def.key;
                break;
            case SettingType::stringArray:
                break;
        }
    }
}

TEST_F(SettingsTest, KeysOutsideTheCatalogueReadAsEmptyWithoutCrashing) {
    EXPECT_EQ(findSetting("MaxClips"), nullptr) << "keys are case-sensitive";
    EXPECT_FALSE(settings.readBool("noSuchKey"));
    EXPECT_EQ(settings.readInt("noSuchKey"), 0);
    EXPECT_EQ(settings.readString("noSuchKey"), "");
}

TEST_F(SettingsTest, CountAndTotalLimitsOfZeroOrLessReadAsTheDefault) {
    struct Case {
        std::int64_t stored;
        std::int64_t expected;
    };
    for (std::string_view key : {keys::maxClips, keys::maxTotalSizeMB}) {
        for (const Case& c :
             std::vector<Case>{{0, 500}, {-5, 500}, {1, 1}, {50, 50}, {9999, 9999}}) {
            store.set(key, c.stored);
            const std::int64_t named =
                key == keys::maxClips ? settings.maxClips() : settings.maxTotalSizeMB();
            EXPECT_EQ(named, c.expected) << key << " = " << c.stored;
            EXPECT_EQ(settings.readInt(key), c.expected) << "generic " << key << " = " << c.stored;
        }
    }
}

TEST_F(SettingsTest, HotkeyCodeAndMaskOutsideThirtyTwoBitsReadAsTheDefault) {
    struct Case {
        std::int64_t stored;
        bool inRange;
    };
    const std::vector<Case> cases{
        {0, true},   {9, true},           {4294967295, true},
        {-1, false}, {4294967296, false}, {std::numeric_limits<std::int64_t>::min(), false}};
    for (const Case& c : cases) {
        store.set(keys::hotkeyKeyCode, c.stored);
        store.set(keys::hotkeyModifiers, c.stored);
        EXPECT_EQ(settings.hotkeyKeyCode(), c.inRange ? c.stored : 49) << c.stored;
        EXPECT_EQ(settings.hotkeyModifiers(), c.inRange ? c.stored : 4096) << c.stored;
        EXPECT_EQ(settings.readInt(keys::hotkeyKeyCode), c.inRange ? c.stored : 49) << c.stored;
    }
}

TEST_F(SettingsTest, TheThreeShortcutKeysAreReadIndependently) {
    store.set(keys::hotkeyKeyCode, std::int64_t{9});
    EXPECT_EQ(settings.hotkeyKeyCode(), 9);
    EXPECT_EQ(settings.hotkeyModifiers(), 4096);
    EXPECT_EQ(settings.hotkeyLabel(), "Space");
}

TEST_F(SettingsTest, AnEmptyStoredLabelStaysEmptyButTheShortcutIsLabelledSpace) {
    store.set(keys::hotkeyKeyCode, std::int64_t{9});
    store.set(keys::hotkeyLabel, std::string());
    EXPECT_EQ(settings.hotkeyLabel(), "");
    EXPECT_EQ(settings.hotkeyLabelForShortcut(), "Space");
    store.set(keys::hotkeyLabel, std::string("V"));
    EXPECT_EQ(settings.hotkeyLabelForShortcut(), "V");
}

TEST_F(SettingsTest, SwitchesThatDefaultToTrueTellAbsentFromFalse) {
    struct Case {
        std::optional<DefaultsValue> stored;
        bool expected;
    };
    const std::vector<Case> cases{{std::nullopt, true},
                                  {DefaultsValue(false), false},
                                  {DefaultsValue(true), true},
                                  {DefaultsValue(std::int64_t{0}), true},
                                  {DefaultsValue(std::string("false")), true}};
    for (std::string_view key : {keys::enableDirectPaste, keys::enableTabCycling}) {
        for (const Case& c : cases) {
            FakeUserDefaults fresh;
            if (c.stored) fresh.set(key, *c.stored);
            Settings s(fresh);
            const bool named =
                key == keys::enableDirectPaste ? s.enableDirectPaste() : s.enableTabCycling();
            EXPECT_EQ(named, c.expected) << key;
            EXPECT_EQ(s.readBool(key), c.expected) << key;
        }
    }
}

TEST_F(SettingsTest, StringChoicesCompareExactlyAndMapUnlistedValues) {
    struct Case {
        std::string_view key;
        std::string stored;
        std::string expected;
    };
    const std::vector<Case> cases{
        {keys::previewSide, "right", "right"},
        {keys::previewSide, "left", "left"},
        {keys::previewSide, "Right", "left"},
        {keys::previewSide, "", "left"},
        {keys::previewSide, "middle", "left"},
        {keys::panelAlignment, "left", "left"},
        {keys::panelAlignment, "right", "right"},
        {keys::panelAlignment, "middle", "middle"},
        {keys::panelAlignment, "Left", "middle"},
        {keys::panelAlignment, "centre", "middle"},
        {keys::previewPosition, "top", "top"},
        {keys::previewPosition, "follow", "follow"},
        {keys::previewPosition, "middle", "middle"},
        {keys::previewPosition, "bottom", "middle"},
        {keys::previewPosition, "Top", "middle"},
        {keys::theme, "light", "light"},
        {keys::theme, "dark", "dark"},
        {keys::theme, "auto", "auto"},
        {keys::theme, "Dark", "auto"},
        {keys::theme, "system", "auto"},
        {keys::chevronActivation, "click", "click"},
        {keys::chevronActivation, "hover", "hover"},
        {keys::chevronActivation, "Click", "hover"},
        {keys::chevronActivation, "press", "hover"},
    };
    for (const Case& c : cases) {
        FakeUserDefaults fresh;
        fresh.set(c.key, c.stored);
        const auto row = std::find_if(rows().begin(), rows().end(),
                                      [&](const Row& r) { return r.key == c.key; });
        ASSERT_NE(row, rows().end());
        EXPECT_EQ(row->read(Settings(fresh)), Reading(c.expected)) << c.key << " = " << c.stored;
    }
}

TEST_F(SettingsTest, FreeTextSettingsReadAsStored) {
    store.set(keys::copySoundName, std::string("NoSuchSound"));
    store.set(keys::hotkeyLabel, std::string("F5"));
    EXPECT_EQ(settings.copySoundName(), "NoSuchSound");
    EXPECT_EQ(settings.hotkeyLabel(), "F5");
}

TEST_F(SettingsTest, IgnoredApplicationsReadAsStored) {
    store.set(keys::ignoredBundleIDs, std::vector<std::string>{"org.example.b", "org.example.a"});
    EXPECT_EQ(settings.ignoredBundleIDs(),
              (std::vector<std::string>{"org.example.b", "org.example.a"}));
}

TEST_F(SettingsTest, WritersStoreUnderTheKeysTheReadersRead) {
    settings.setPrivateModeEnabled(true);
    settings.setIgnoredBundleIDs({"org.example.app"});
    settings.setMaxClips(120);
    settings.setMaxTotalSizeMB(80);
    settings.setMaxClipSizeKB(32);
    settings.setSkipMaxClipsWarning(true);
    settings.setHotkey(9, 256, "V");
    settings.writeBool(keys::enableDirectPaste, false);
    settings.writeString(keys::theme, "dark");
    settings.writeInt(keys::maxClips, 130);

    EXPECT_TRUE(settings.privateModeEnabled());
    EXPECT_EQ(settings.ignoredBundleIDs(), std::vector<std::string>{"org.example.app"});
    EXPECT_EQ(settings.maxClips(), 130);
    EXPECT_EQ(settings.maxTotalSizeMB(), 80);
    EXPECT_EQ(settings.readMaxClipSizeKBMigrating(), 32);
    EXPECT_TRUE(settings.skipMaxClipsWarning());
    EXPECT_EQ(settings.hotkeyKeyCode(), 9);
    EXPECT_EQ(settings.hotkeyModifiers(), 256);
    EXPECT_EQ(settings.hotkeyLabel(), "V");
    EXPECT_FALSE(settings.enableDirectPaste());
    EXPECT_EQ(settings.theme(), Theme::dark);
    EXPECT_EQ(store.intValue(keys::maxClips), 130) << "stored as an integer";
}

// The clip-size limit and its migration from the older megabyte key.
struct MigrationCase {
    std::string name;
    std::optional<DefaultsValue> kb, mb;
    std::int64_t limit;
    std::optional<DefaultsValue> kbAfter, mbAfter;
    int writes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MigrationCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipSizeMigrationTest : public ::testing::TestWithParam<MigrationCase> {};

TEST_P(ClipSizeMigrationTest, GivesTheLimitAndLeavesTheStoreAsExpected) {
    const MigrationCase& c = GetParam();
    FakeUserDefaults store;
    if (c.kb) store.set(keys::maxClipSizeKB, *c.kb);
    if (c.mb) store.set(keys::maxClipSizeMB, *c.mb);
    store.resetWriteCount();

    Settings settings(store);
    EXPECT_EQ(settings.readMaxClipSizeKBMigrating(), c.limit);
    EXPECT_EQ(store.object(keys::maxClipSizeKB), c.kbAfter);
    EXPECT_EQ(store.object(keys::maxClipSizeMB), c.mbAfter);
    EXPECT_EQ(store.writeCount(), c.writes);

    // The next start reads the same limit and writes nothing more.
    store.resetWriteCount();
    EXPECT_EQ(Settings(store).readMaxClipSizeKBMigrating(), c.limit);
    EXPECT_EQ(store.writeCount(), 0);
}

const auto kInt = [](std::int64_t v) { return std::optional<DefaultsValue>(v); };
const auto kText = [](const char* v) { return std::optional<DefaultsValue>(std::string(v)); };
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSizeMigrationTest,
    ::testing::Values(
        MigrationCase{"NoKeysWritesNothing", {}, {}, 64, {}, {}, 0},
        MigrationCase{"MegabytesMoveToKilobytes", {}, kInt(2), 2048, kInt(2048), {}, 2},
        MigrationCase{"ZeroMegabytesStay", {}, kInt(0), 64, {}, kInt(0), 0},
        MigrationCase{"NegativeMegabytesStay", {}, kInt(-3), 64, {}, kInt(-3), 0},
        MigrationCase{"TextMegabytesStay", {}, kText("2"), 64, {}, kText("2"), 0},
        MigrationCase{"KilobytesWinOverMegabytes", kInt(16), kInt(4), 16, kInt(16), kInt(4), 0},
        MigrationCase{
            "UnusableKilobytesGiveWayToMegabytes", kInt(0), kInt(3), 3072, kInt(3072), {}, 2},
        MigrationCase{
            "TextKilobytesGiveWayToMegabytes", kText("16"), kInt(1), 1024, kInt(1024), {}, 2},
        MigrationCase{
            "MegabytesTooLargeForKilobytesStay", {}, kInt(kInt64Max), 64, {}, kInt(kInt64Max), 0},
        MigrationCase{"LargestConvertibleMegabytes",
                      {},
                      kInt(kInt64Max / 1024),
                      kInt64Max / 1024 * 1024,
                      kInt(kInt64Max / 1024 * 1024),
                      {},
                      2}),
    [](const ::testing::TestParamInfo<MigrationCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kelvaro
