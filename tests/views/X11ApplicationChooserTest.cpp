// The Privacy tab's application chooser over the real X11 workspace, whose applications come
// from the desktop entries of the session's XDG folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <fstream>
#include <functional>

#include "capture/ClipboardMonitor.h"
#include "desktop/X11TestSupport.h"
#include "desktop/views/IconButton.h"
#include "desktop/views/preferences/ApplicationChooserDialog.h"
#include "desktop/views/preferences/PrivacyTabView.h"
#include "desktop/x11/X11Workspace.h"
#include "platform/TemporaryFolder.h"
#include "platform/fake/FakePlatform.h"
#include "settings/Settings.h"

namespace kelvaro {
namespace {

// Windows are mapped by the window manager of a possibly busy machine: a generous deadline.
bool waitUntil(const std::function<bool()>& condition) {
    return testing_x11::waitUntil(condition, std::chrono::seconds(30));
}

class X11ApplicationChooserTest : public testing::Test {
protected:
    void SetUp() override {
        // The session's folders, as the desktop's menus read them.
        ::setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (folder / "share").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        std::filesystem::create_directories(folder / "share/applications");
        entry("org.example.Notes", "Name=Example Notes\nIcon=accessories-text-editor\n");
        entry("org.example.Mail", "Name=Example Mail\n");
        entry("org.example.Helper", "Name=Example Helper\nNoDisplay=true\n");
        entry("org.keepassxc.KeePassXC", "Name=KeePassXC\n");
        settings.setIgnoredBundleIDs({"org.example.Mail"});

        workspace = x11::X11Workspace::create();
        ASSERT_NE(workspace, nullptr);
        monitor = std::make_unique<ClipboardMonitor>(fake.scheduler, fake.pasteboard, *workspace,
                                                     settings);
        privacy = std::make_unique<PrivacySettings>(*monitor, *workspace, fake.files,
                                                    fake.fileDialogs, fake.alerts, "en");
        tab = std::make_unique<PrivacyTabView>(*privacy);
        tab->resize(520, 420);
        tab->show();
    }
    void TearDown() override {
        tab.reset();
        QCoreApplication::processEvents();
    }
    void entry(const std::string& id, const std::string& keys) {
        std::ofstream(folder / "share/applications" / (id + ".desktop"))
            << "[Desktop Entry]\nType=Application\nExec=true\n"
            << keys;
    }
    // The names the chooser's list shows, with the note of those that cannot be chosen.
    static std::vector<std::string> shownNames(QListView& list) {
        std::vector<std::string> names;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex index = list.model()->index(row, 0);
            std::string name = index.data().toString().toStdString();
            if (!(index.flags() & Qt::ItemIsEnabled))
                name += " (" + index.data(Qt::ToolTipRole).toString().toStdString() + ")";
            names.push_back(name);
        }
        return names;
    }
    ApplicationChooserDialog* openChooser() {
        QTest::mouseClick(&tab->addButton(), Qt::LeftButton);
        ApplicationChooserDialog* dialog = nullptr;
        waitUntil([&] {
            dialog = tab->chooserDialog();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    std::vector<std::string> listedIDs() {
        std::vector<std::string> ids;
        for (QWidget* row : tab->rowWidgets()) ids.push_back(row->accessibleName().toStdString());
        return ids;
    }

    TemporaryFolder folder;
    FakePlatform fake;
    Settings settings{fake.userDefaults};
    std::unique_ptr<x11::X11Workspace> workspace;
    std::unique_ptr<ClipboardMonitor> monitor;
    std::unique_ptr<PrivacySettings> privacy;
    std::unique_ptr<PrivacyTabView> tab;
};

TEST_F(X11ApplicationChooserTest, ListsTheSessionsApplicationsAndAddsTheOneTypedAndEntered) {
    ApplicationChooserDialog* dialog = openChooser();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownNames(dialog->list()),
              (std::vector<std::string>{"Example Mail (Already ignored)", "Example Notes",
                                        "KeePassXC (Ignored automatically)"}));
    EXPECT_EQ(dialog->focusWidget(), &dialog->searchField());

    QTest::keyClicks(&dialog->searchField(), "notes");
    EXPECT_EQ(shownNames(dialog->list()), (std::vector<std::string>{"Example Notes"}));
    EXPECT_TRUE(dialog->list().currentIndex().isValid());
    EXPECT_TRUE(dialog->addButton().isEnabled());
    QTest::keyClick(&dialog->searchField(), Qt::Key_Return);

    EXPECT_EQ(monitor->userIgnoredBundleIDs(),
              (std::set<std::string>{"org.example.Mail", "org.example.Notes"}));
    EXPECT_TRUE(waitUntil([&] { return tab->chooserDialog() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] {
        return listedIDs() == std::vector<std::string>{"org.example.Mail", "org.example.Notes"};
    }));
}

TEST_F(X11ApplicationChooserTest, NoMatchShowsWhyAndEscapeAddsNothing) {
    ApplicationChooserDialog* dialog = openChooser();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(&dialog->searchField(), "nothing like it");
    EXPECT_TRUE(waitUntil([&] { return dialog->emptyText().isVisible(); }));
    EXPECT_EQ(dialog->emptyText().text(), "No matching applications");
    EXPECT_FALSE(dialog->addButton().isEnabled());
    QTest::keyClick(&dialog->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return tab->chooserDialog() == nullptr; }));
    EXPECT_EQ(monitor->userIgnoredBundleIDs(), (std::set<std::string>{"org.example.Mail"}));
}

TEST_F(X11ApplicationChooserTest, ADoubleClickAddsAndTheFileButtonOpensTheFileDialog) {
    ApplicationChooserDialog* dialog = openChooser();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(&dialog->fileButton(), Qt::LeftButton);  // the fake dialog cancels
    ASSERT_EQ(fake.fileDialogs.openRequests().size(), 1u);
    ASSERT_EQ(tab->chooserDialog(), dialog) << "a cancelled file dialog leaves the chooser";

    QListView& list = dialog->list();
    const QModelIndex notes = list.model()->index(1, 0);
    const QRect rect = list.visualRect(notes);
    // A double-click is a press, release and a second press within the interval.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_TRUE(monitor->userIgnoredBundleIDs().contains("org.example.Notes"));
    EXPECT_TRUE(waitUntil([&] { return tab->chooserDialog() == nullptr; }));
}

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
