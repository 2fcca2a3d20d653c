#include "platform/linux/DesktopEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/TemporaryFolder.h"

namespace kelvaro {
namespace {

struct ParseCase {
    const char* name;
    std::string text;
    std::string locale;
    std::optional<std::string> displayName;  // nothing: no entry
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseDesktopEntryTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDesktopEntryTest, ReadsTheNameInTheUsersLanguage) {
    const std::optional<DesktopEntry> entry =
        parseDesktopEntry(GetParam().text, "id", GetParam().locale);
    if (!GetParam().displayName) {
        EXPECT_FALSE(entry.has_value());
        return;
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, *GetParam().displayName);
}

const std::string kNames =
    "[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\nName[de_AT]=Dateien AT\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDesktopEntryTest,
    testing::Values(
        ParseCase{"Plain", kNames, "C", "Files"}, ParseCase{"Language", kNames, "de_DE", "Dateien"},
        ParseCase{"LanguageAndCountry", kNames, "de_AT", "Dateien AT"},
        ParseCase{"LanguageAlone", kNames, "de", "Dateien"},
        ParseCase{"Escapes", "[Desktop Entry]\nType=Application\nName=A\\sB\\\\C\n", "C", "A B\\C"},
        ParseCase{"HiddenIsNoEntry", kNames + "Hidden=true\n", "C", std::nullopt},
        ParseCase{"LinkIsNoApplication", "[Desktop Entry]\nType=Link\nName=L\n", "C", std::nullopt},
        ParseCase{"NoNameNoEntry", "[Desktop Entry]\nType=Application\n", "C", std::nullopt},
        ParseCase{"NoGroupNoEntry", "Type=Application\nName=X\n", "C", std::nullopt},
        ParseCase{"ActionGroupsIgnored",
                  kNames + "[Desktop Action new]\nName=New Window\nType=Other\n", "C", "Files"},
        ParseCase{"HugeNameCut",
                  "[Desktop Entry]\nType=Application\nName=" + std::string(1 << 20, 'n') + "\n",
                  "C", std::string(256, 'n')},
        ParseCase{"CrLfAndComments", "# c\r\n[Desktop Entry]\r\nType=Application\r\nName=W\r\n",
                  "C", "W"}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

class DesktopEntriesTest : public testing::Test {
protected:
    void write(const std::filesystem::path& folder, const std::string& relative,
               const std::string& name, const std::string& extra = {}) {
        std::filesystem::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative)
            << "[Desktop Entry]\nType=Application\nName=" << name << "\nIcon=icon-" << name << "\n"
            << extra;
    }

    TemporaryFolder home, system;
};

TEST_F(DesktopEntriesTest, FindsEntriesByIdAndTheUsersHideTheSystems) {
    write(system.path(), "org.keepassxc.KeePassXC.desktop", "KeePassXC",
          "StartupWMClass=keepassxc\n");
    write(system.path(), "kde4/okular.desktop", "Okular");
    write(system.path(), "editor.desktop", "System Editor");
    write(home.path(), "editor.desktop", "My Editor");
    write(home.path(), "gone.desktop", "Gone", "Hidden=true\n");
    write(system.path(), "gone.desktop", "Gone System");
    DesktopEntries entries({home.path(), system.path()}, "C");

    EXPECT_EQ(entries.byId("editor")->name, "My Editor");
    EXPECT_EQ(entries.byId("kde4-okular")->name, "Okular");
    EXPECT_EQ(entries.byId("org.keepassxc.KeePassXC")->icon, "icon-KeePassXC");
    EXPECT_FALSE(entries.byId("gone").has_value());
    EXPECT_FALSE(entries.byId("missing").has_value());
}

TEST_F(DesktopEntriesTest, MatchesAWindowClassInOrderOfCertainty) {
    write(system.path(), "org.keepassxc.KeePassXC.desktop", "KeePassXC",
          "StartupWMClass=keepassxc\n");
    write(system.path(), "firefox-esr.desktop", "Firefox ESR");
    write(system.path(), "org.kde.konsole.desktop", "Konsole");
    write(system.path(), "caseless.desktop", "Caseless", "StartupWMClass=SomeApp\n");
    write(system.path(), "someapp.desktop", "Named Like The Class");
    DesktopEntries entries({system.path()}, "C");

    const auto id = [&](std::string_view instance, std::string_view cls) {
        auto entry = entries.forWindowClass(instance, cls);
        return entry ? entry->id : std::string("(none)");
    };
    EXPECT_EQ(id("keepassxc", "KeePassXC"), "org.keepassxc.KeePassXC");
    EXPECT_EQ(id("Navigator", "firefox-esr"), "firefox-esr");
    EXPECT_EQ(id("konsole", "konsole"), "org.kde.konsole");
    EXPECT_EQ(id("someapp", "SOMEAPP"), "caseless") << "StartupWMClass before the file name";
    EXPECT_EQ(id("xterm", "XTerm"), "(none)");
}

TEST_F(DesktopEntriesTest, ListsWhatTheSessionsMenusShow) {
    write(system.path(), "editor.desktop", "Editor");
    write(system.path(), "helper.desktop", "Helper", "NoDisplay=true\nStartupWMClass=helper\n");
    write(system.path(), "gnome-only.desktop", "GNOME Only", "OnlyShowIn=GNOME;Unity;\n");
    write(system.path(), "not-kde.desktop", "Not KDE", "NotShowIn=KDE;\n");
    write(system.path(), "both.desktop", "Both", "OnlyShowIn=XFCE;\nNotShowIn=GNOME;\n");
    const auto listed = [&](std::vector<std::string> desktops) {
        DesktopEntries entries({system.path()}, "C", std::move(desktops));
        std::vector<std::string> ids;
        for (const DesktopEntry& entry : entries.listed()) ids.push_back(entry.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(listed({}), (Ids{"editor", "not-kde"}));
    EXPECT_EQ(listed({"GNOME"}), (Ids{"editor", "gnome-only", "not-kde"}));
    EXPECT_EQ(listed({"KDE"}), (Ids{"editor"}));
    // The first desktop of the session that an entry names decides.
    EXPECT_EQ(listed({"XFCE", "GNOME"}), (Ids{"both", "editor", "gnome-only", "not-kde"}));
    EXPECT_EQ(listed({"GNOME", "XFCE"}), (Ids{"editor", "gnome-only", "not-kde"}));
    EXPECT_EQ(listed({"ubuntu", "GNOME"}), (Ids{"editor", "gnome-only", "not-kde"}));

    // Left out of the menus, an application still has its name and its windows.
    DesktopEntries entries({system.path()}, "C", {});
    EXPECT_EQ(entries.byId("helper")->name, "Helper");
    EXPECT_EQ(entries.forWindowClass("helper", "Helper")->id, "helper");
}

TEST_F(DesktopEntriesTest, AnEntryAddedLaterIsFound) {
    DesktopEntries entries({system.path()}, "C");
    EXPECT_FALSE(entries.byId("late").has_value());
    write(system.path(), "late.desktop", "Late");
    // The folder's time may not move within its clock's resolution: touch it forward.
    std::filesystem::last_write_time(
        system.path(), std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_EQ(entries.byId("late")->name, "Late");
}

}  // namespace
}  // namespace kelvaro
