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
    privacy().addAppFromFile();
    EXPECT_FALSE(privacy().chooser().isOpen());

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
    privacy().addAppFromFile();
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"org.gnome.gedit"}));
    EXPECT_EQ(privacy().selectedIgnoredApp(), "org.gnome.gedit");
}

TEST_F(PrivacySettingsTest, APasswordManagerIsNotListed) {
    chooseEntry("/usr/share/applications/org.keepassx.keepassxc.desktop");
    privacy().addAppFromFile();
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
        privacy().addAppFromFile();
        ASSERT_EQ(fake.alerts.shown().size(), before + 1);
        const AlertRequest& alert = *fake.alerts.last();
        EXPECT_EQ(alert.message, "Could not read the application");
        EXPECT_EQ(alert.informativeText,
                  "The selected file does not appear to be an application's desktop entry.");
        EXPECT_EQ(alert.style, AlertStyle::warning);
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
        EXPECT_TRUE(privacy().chooser().isOpen()) << "the user may choose again";
    }
    EXPECT_TRUE(monitor().userIgnoredBundleIDs().empty());
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::ignoredBundleIDs));
}

TEST_F(PrivacySettingsTest, DesktopEntryWithWindowsLineEndsIsAccepted) {
    chooseEntry("/opt/app/com.example.Tool.desktop", "# comment\r\n[Desktop Entry]\r\nName=T\r\n");
    privacy().addAppFromFile();
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"com.example.Tool"}));
}

TEST_F(PrivacySettingsTest, CancellingTheFileDialogReturnsToTheChooser) {
    fake.fileDialogs.scriptOpen(std::nullopt);
    privacy().addApp();
    privacy().addAppFromFile();
    EXPECT_TRUE(privacy().isListEmpty());
    EXPECT_TRUE(fake.alerts.shown().empty());
    EXPECT_TRUE(privacy().chooser().isOpen());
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

// The application chooser over a small desktop: a user-ignored application, a password manager
// the monitor ignores by itself, and one the desktop's menus leave out.
class ApplicationChooserTest : public PrivacySettingsTest {
protected:
    void SetUp() override {
        fake.workspace.install("org.zeta.Zeta", {"zeta", "zeta-icon"});
        fake.workspace.install("org.alpha.Alpha", {"Alpha", "alpha-icon"});
        fake.workspace.install("org.beta.Beta", {"beta", ""});
        fake.workspace.install("org.gnome.Mail", {"Mail", "mail"});
        fake.workspace.install("org.keepassxc.KeePassXC", {"KeePassXC", "keepassxc"});
        fake.workspace.install("org.example.Helper", {"Helper", ""}, /*listed=*/false);
        settings.setIgnoredBundleIDs({"org.gnome.Mail"});
    }
    ApplicationChooser& chooser() { return privacy().chooser(); }
    std::vector<std::string> shown() {
        std::vector<std::string> result;
        for (const ApplicationChoiceRow& row : chooser().rows()) result.push_back(row.displayName);
        return result;
    }
    bool key(KeyCode code) { return privacy().chooserKeyDown({code, 0, {}}); }
};

TEST_F(ApplicationChooserTest, ListsTheDesktopsApplicationsByNameAndMarksTheIgnoredOnes) {
    EXPECT_FALSE(chooser().isOpen());
    privacy().addApp();
    ASSERT_TRUE(chooser().isOpen());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Alpha", "beta", "KeePassXC", "Mail", "zeta"}));
    const std::vector<ApplicationChoiceRow>& rows = chooser().rows();
    EXPECT_EQ(rows[0],
              (ApplicationChoiceRow{"org.alpha.Alpha", "Alpha", "alpha-icon", "", true, true}));
    EXPECT_EQ(rows[2].note, "Ignored automatically");
    EXPECT_FALSE(rows[2].isEnabled);
    EXPECT_EQ(rows[3].note, "Already ignored");
    EXPECT_FALSE(rows[3].isEnabled);
    EXPECT_EQ(chooser().selected(), "org.alpha.Alpha");
    EXPECT_TRUE(chooser().isAddEnabled());
    EXPECT_EQ(chooser().emptyText(), "");
    EXPECT_TRUE(fake.fileDialogs.openRequests().empty()) << "the file dialog waits for its button";
}

TEST_F(ApplicationChooserTest, TheSearchNarrowsTheListAsTheUserTypes) {
    fake.workspace.install("org.example.Editor", {"\u00C9diteur", ""});  // precomposed É
    privacy().addApp();
    struct Case {
        const char* search;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {"", {"Alpha", "beta", "\u00C9diteur", "KeePassXC", "Mail", "zeta"}},
        {"ALP", {"Alpha"}},
        {"  zeta ", {"zeta"}},             // spaces around the search do not count
        {"org.beta", {"beta"}},            // the identifier counts too
        {"E\u0301dit", {"\u00C9diteur"}},  // E and a combining accent
        {"ta", {"beta", "zeta"}},
        {"xyz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        chooser().setSearchText(c.search);
        EXPECT_EQ(shown(), c.names);
    }
    EXPECT_EQ(chooser().emptyText(), "No matching applications");
    EXPECT_EQ(chooser().selected(), std::nullopt);
    EXPECT_FALSE(chooser().isAddEnabled());
    EXPECT_TRUE(key(keycode::returnKey));  // nothing to add: the chooser stays
    EXPECT_TRUE(chooser().isOpen());
    EXPECT_TRUE(monitor().userIgnoredBundleIDs() == (std::set<std::string>{"org.gnome.Mail"}));
}

TEST_F(ApplicationChooserTest, TheSelectionStaysWhileTheSearchKeepsIt) {
    privacy().addApp();
    chooser().select("org.beta.Beta");
    chooser().setSearchText("b");
    EXPECT_EQ(chooser().selected(), "org.beta.Beta");
    chooser().setSearchText("z");
    EXPECT_EQ(chooser().selected(), "org.zeta.Zeta") << "the first row the search keeps";
    // Applications that cannot be chosen, or are not shown, are never selected.
    chooser().setSearchText("");
    for (const char* id : {"org.keepassxc.KeePassXC", "org.gnome.Mail", "org.example.Helper"})
        chooser().select(id);
    EXPECT_EQ(chooser().selected(), "org.zeta.Zeta");
}

TEST_F(ApplicationChooserTest, ArrowsSkipTheIgnoredAndReturnAddsTheSelection) {
    privacy().addApp();
    struct Step {
        KeyCode key;
        const char* selected;
    };
    const std::vector<Step> steps{
        {keycode::upArrow, "org.alpha.Alpha"},  // stays at the top
        {keycode::downArrow, "org.beta.Beta"},
        {keycode::downArrow, "org.zeta.Zeta"},  // past KeePassXC and Mail
        {keycode::downArrow, "org.zeta.Zeta"},  // stays at the end
        {keycode::upArrow, "org.beta.Beta"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(key(step.key));
        EXPECT_EQ(chooser().selected(), step.selected);
    }
    EXPECT_FALSE(key(keycode::a)) << "typing goes to the search field";
    EXPECT_TRUE(key(keycode::returnKey));
    EXPECT_FALSE(chooser().isOpen());
    EXPECT_EQ(monitor().userIgnoredBundleIDs(),
              (std::set<std::string>{"org.beta.Beta", "org.gnome.Mail"}));
    EXPECT_EQ(privacy().ignoredApps(),
              (std::vector<std::string>{"org.beta.Beta", "org.gnome.Mail"}));
    EXPECT_EQ(privacy().selectedIgnoredApp(), "org.beta.Beta");
    EXPECT_FALSE(key(keycode::escape)) << "a closed chooser takes no keys";
}

TEST_F(ApplicationChooserTest, EnterAndDoubleClickAddEscapeAndCancelAddNothing) {
    privacy().addApp();
    EXPECT_TRUE(key(keycode::escape));
    EXPECT_FALSE(chooser().isOpen());
    privacy().addApp();
    privacy().cancelChooser();
    EXPECT_FALSE(chooser().isOpen());
    EXPECT_EQ(privacy().ignoredApps(), (std::vector<std::string>{"org.gnome.Mail"}));

    privacy().addApp();
    EXPECT_TRUE(key(keycode::keypadEnter));
    EXPECT_TRUE(monitor().userIgnoredBundleIDs().contains("org.alpha.Alpha"));

    // A double-click adds what the chooser offers, and nothing else.
    privacy().addApp();
    for (const char* id : {"org.keepassxc.KeePassXC", "org.gnome.Mail", "org.example.Helper",
                           "org.alpha.Alpha", "org.not.Installed"}) {
        privacy().addChosenApp(id);
        EXPECT_TRUE(chooser().isOpen()) << id;
    }
    privacy().addChosenApp("org.zeta.Zeta");
    EXPECT_FALSE(chooser().isOpen());
    EXPECT_EQ(settings.ignoredBundleIDs(),
              (std::vector<std::string>{"org.alpha.Alpha", "org.gnome.Mail", "org.zeta.Zeta"}));
    EXPECT_EQ(privacy().selectedIgnoredApp(), "org.zeta.Zeta");
}

TEST_F(ApplicationChooserTest, FollowsTheIgnoreListWhileOpen) {
    privacy().addApp();
    monitor().addIgnoredBundleID("org.alpha.Alpha");  // from the command line, say
    EXPECT_EQ(chooser().rows()[0].note, "Already ignored");
    EXPECT_EQ(chooser().selected(), "org.beta.Beta");
    monitor().removeIgnoredBundleID("org.gnome.Mail");
    EXPECT_TRUE(chooser().isAvailable("org.gnome.Mail"));
}

TEST_F(ApplicationChooserTest, ClosesWithThePreferencesOrTheTab) {
    selection.setSelection(SettingsTab::privacy);
    privacy().addApp();
    selection.setSelection(SettingsTab::data);
    EXPECT_FALSE(chooser().isOpen());
    selection.setSelection(SettingsTab::privacy);
    privacy().addApp();
    model().viewDisappeared();
    EXPECT_FALSE(chooser().isOpen());
}

TEST(ApplicationChooserEmptyTest, ADesktopWithoutApplicationsSaysSo) {
    DisplayNameCollator collator("en");
    ApplicationChooser chooser(collator);
    chooser.open({}, nullptr);
    EXPECT_TRUE(chooser.rows().empty());
    EXPECT_EQ(chooser.emptyText(), "No applications found");
    EXPECT_FALSE(chooser.isAddEnabled());
    chooser.moveSelection(1);
    EXPECT_EQ(chooser.selected(), std::nullopt);
}

}  // namespace
}  // namespace kelvaro
