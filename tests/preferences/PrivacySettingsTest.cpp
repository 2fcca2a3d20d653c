#include <gtest/gtest.h>

#include "PreferencesFixture.h"

namespace kelvaro {
namespace {

class PrivacySettingsTest : public PreferencesFixture {
protected:
    PrivacySettings& privacy() { return model().privacy(); }

    // A desktop entry on disk that the open dialog will hand over next.
    void chooseEntry(const std::string& path, std::string content = "[Desktop Entry]\nName=X\n") {
        fake.files.putFile(path, std::move(content));
        fake.fileDialogs.scriptOpen(path);
    }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        for (const IgnoredAppRow& row : privacy().rows()) result.push_back(row.displayName);
        return result;
    }
};

TEST_F(PrivacySettingsTest, EmptyListAndItsButtons) {
    EXPECT_TRUE(privacy().isListEmpty());
    EXPECT_TRUE(privacy().rows().empty());
    EXPECT_TRUE(privacy().addButton().isEnabled);
    EXPECT_EQ(privacy().addButton().symbol, "plus");
    EXPECT_EQ(privacy().addButton().tooltip, "Add an application");
    EXPECT_FALSE(privacy().removeButton().isEnabled);
    EXPECT_EQ(privacy().removeButton().symbol, "minus");
    EXPECT_EQ(privacy().removeButton().tooltip, "Remove selected app");
}

TEST_F(PrivacySettingsTest, ListIsSortedByDisplayNameIgnoringCase) {
    fake.workspace.install("org.zeta.Zeta", {"zeta", "zeta-icon"});
    fake.workspace.install("org.alpha.Alpha", {"Alpha", "alpha-icon"});
    fake.workspace.install("org.beta.Beta", {"beta", ""});
    settings.setIgnoredBundleIDs(
        {"org.zeta.Zeta", "org.gone.Gone", "org.alpha.Alpha", "org.beta.Beta"});
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "beta", "Unknown app", "zeta"}));
    const std::vector<IgnoredAppRow> rows = privacy().rows();
    EXPECT_EQ(rows[0].iconName, "alpha-icon");
    EXPECT_EQ(rows[1].iconName, "");  // the generic application icon
    EXPECT_EQ(rows[2].bundleID, "org.gone.Gone");
    EXPECT_EQ(rows[2].iconName, "");
    // A divider after every row but the last.
    EXPECT_TRUE(rows[0].hasDividerBelow);
    EXPECT_TRUE(rows[2].hasDividerBelow);
    EXPECT_FALSE(rows[3].hasDividerBelow);
}

TEST_F(PrivacySettingsTest, ShowingTheTabResolvesTheNamesAgain) {
    settings.setIgnoredBundleIDs({"org.b.B", "org.a.A"});
    fake.workspace.install("org.b.B", {"Bravo", ""});
    EXPECT_EQ(names(), (std::vector<std::string>{"Bravo", "Unknown app"}));
    fake.workspace.install("org.a.A", {"Alpha", ""});  // installed meanwhile
    selection.setSelection(SettingsTab::privacy);
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"org.a.A", "org.b.B"}));
}

TEST_F(PrivacySettingsTest, AddingADesktopEntryIgnoresItsAppAndSelectsIt) {
    fake.workspace.install("org.gnome.gedit", {"Text Editor", "gedit"});
    chooseEntry("/usr/share/applications/org.gnome.gedit.desktop");
    privacy().addApp();

    const OpenDialogRequest& request = fake.fileDialogs.openRequests().back();
    EXPECT_EQ(request.allowedExtensions, (std::vector<std::string>{"desktop"}));
    EXPECT_EQ(request.startDirectory, "/usr/share/applications");
    EXPECT_EQ(request.prompt, "Add");
    EXPECT_EQ(request.message, "Choose an app whose copies Kelvaro should ignore.");

    EXPECT_EQ(monitor().userIgnoredBundleIDs(), (std::set<std::string>{"org.gnome.gedit"}));
    EXPECT_EQ(settings.ignoredBundleIDs(), (std::vector<std::string>{"org.gnome.gedit"}));
    EXPECT_EQ(privacy().selectedIgnoredApp(), "org.gnome.gedit");
    ASSERT_EQ(privacy().rows().size(), 1u);
    EXPECT_TRUE(privacy().rows()[0].isSelected);
    EXPECT_EQ(privacy().rows()[0].background, accentGreen.withOpacity(0.55));
    EXPECT_TRUE(privacy().removeButton().isEnabled);

    // Adding it again changes nothing but the selection.
    privacy().select("nothing");
    chooseEntry("/home/user/.local/share/applications/org.gnome.gedit.desktop");
    privacy().addApp();
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"org.gnome.gedit"}));
    EXPECT_EQ(privacy().selectedIgnoredApp(), "org.gnome.gedit");
}

TEST_F(PrivacySettingsTest, APasswordManagerIsNotListed) {
    chooseEntry("/usr/share/applications/org.keepassx.keepassxc.desktop");
    privacy().addApp();
    EXPECT_TRUE(privacy().isListEmpty());
    EXPECT_EQ(privacy().selectedIgnoredApp(), std::nullopt);
    EXPECT_TRUE(fake.alerts.shown().empty());
}

TEST_F(PrivacySettingsTest, FilesThatAreNoDesktopEntryAreRefusedWithAnAlert) {
    struct Case {
        const char* path;
        const char* content;  // null: no such file
    };
    const std::vector<Case> cases{
        {"/usr/share/applications/.desktop", "[Desktop Entry]\n"},  // no identifier
        {"/usr/share/applications/notes.txt", "[Desktop Entry]\n"},
        {"/usr/share/applications/broken.desktop", "Name=Broken\n"},
        {"/usr/share/applications/missing.desktop", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.content) fake.files.putFile(c.path, c.content);
        fake.fileDialogs.scriptOpen(std::filesystem::path(c.path));
        const std::size_t before = fake.alerts.shown().size();
        privacy().addApp();
        ASSERT_EQ(fake.alerts.shown().size(), before + 1);
        const AlertRequest& alert = *fake.alerts.last();
        EXPECT_EQ(alert.message, "Could not read the application");
        EXPECT_EQ(alert.informativeText,
                  "The selected file does not appear to be an application's desktop entry.");
        EXPECT_EQ(alert.style, AlertStyle::warning);
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
    }
    EXPECT_TRUE(monitor().userIgnoredBundleIDs().empty());
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::ignoredBundleIDs));
}

TEST_F(PrivacySettingsTest, DesktopEntryWithWindowsLineEndsIsAccepted) {
    chooseEntry("/opt/app/com.example.Tool.desktop", "# comment\r\n[Desktop Entry]\r\nName=T\r\n");
    privacy().addApp();
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"com.example.Tool"}));
}

TEST_F(PrivacySettingsTest, CancellingTheDialogChangesNothing) {
    fake.fileDialogs.scriptOpen(std::nullopt);
    privacy().addApp();
    EXPECT_TRUE(privacy().isListEmpty());
    EXPECT_TRUE(fake.alerts.shown().empty());
}

TEST_F(PrivacySettingsTest, RemovingTheSelectedAppLeavesNothingSelected) {
    settings.setIgnoredBundleIDs({"org.a.A", "org.b.B"});
    privacy().select("org.b.B");
    privacy().removeSelectedApp();
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"org.a.A"}));
    EXPECT_EQ(settings.ignoredBundleIDs(), (std::vector<std::string>{"org.a.A"}));
    EXPECT_EQ(privacy().selectedIgnoredApp(), std::nullopt);
    EXPECT_FALSE(privacy().removeButton().isEnabled);
    privacy().removeSelectedApp();  // nothing selected: nothing happens
    EXPECT_EQ(privacy().ignoredApps().size(), 1u);
}

TEST_F(PrivacySettingsTest, ListFollowsTheMonitorAndDropsAVanishedSelection) {
    settings.setIgnoredBundleIDs({"org.a.A"});
    privacy().select("org.a.A");
    int changes = 0;
    Subscription s = privacy().changed.connect([&] { ++changes; });
    monitor().removeIgnoredBundleID("org.a.A");
    EXPECT_TRUE(privacy().isListEmpty());
    EXPECT_EQ(privacy().selectedIgnoredApp(), std::nullopt);
    monitor().addIgnoredBundleID("org.c.C");
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"org.c.C"}));
    EXPECT_GE(changes, 2);
}

}  // namespace
}  // namespace kelvaro
