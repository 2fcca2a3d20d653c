#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ClipboardMonitor.h"
#include "panel/PanelStyle.h"
#include "platform/Alerts.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/KeyEvent.h"
#include "platform/Signal.h"
#include "platform/Workspace.h"
#include "preferences/ApplicationChooser.h"
#include "preferences/DisplayNameCollator.h"

namespace kelvaro {

// One row of the ignored-apps list.
struct IgnoredAppRow {
    std::string bundleID;
    std::string displayName;  // "Unknown app" when the identifier resolves to no application
    std::string iconName;     // as the workspace names it; empty for the generic application icon
    bool isSelected = false;
    Color background;              // the accent colour at 0.55 when selected, else clear
    bool hasDividerBelow = false;  // every row but the last
    friend bool operator==(const IgnoredAppRow&, const IgnoredAppRow&) = default;
};

// A button of the list box's button bar.
struct ListBoxButton {
    std::string_view symbol;
    std::string_view tooltip;
    bool isEnabled = true;
};

namespace privacy_metrics {
inline constexpr double listBoxCornerRadius = 6;
inline constexpr double listBoxOutlineWidth = 1;
inline constexpr double emptyListMinimumHeight = 120;
inline constexpr double listHeight = 160;
inline constexpr double buttonBarHeight = 22;
inline constexpr double buttonWidth = 28;
inline constexpr double buttonHeight = 22;
inline constexpr double buttonDividerHeight = 14;
inline constexpr double rowHorizontalInset = 8;
inline constexpr double rowVerticalInset = 5;
inline constexpr double rowSpacing = 8;
inline constexpr double rowIconSize = 18;
inline constexpr double rowDividerIndent = 34;
}  // namespace privacy_metrics

namespace privacy_style {
// The fixed texts under the section titles and the empty list's text.
inline constexpr Font noteFont{FontStyle::caption};
inline constexpr Color noteColor = Color::named(ColorRole::secondary);
inline constexpr Color listBoxBackground = Color::named(ColorRole::textBackground);
inline constexpr Color listBoxOutline = Color::named(ColorRole::primary, 0.15);
inline constexpr Color rowDivider = Color::named(ColorRole::primary, 0.18);
inline constexpr Color selectedRowBackground = accentGreen.withOpacity(0.55);
}  // namespace privacy_style

// The Privacy tab: the fixed texts about what is never recorded, and the user's own list of
// applications whose copies are never recorded. The list belongs to the clipboard monitor; this
// model asks it to add and remove identifiers and shows its set sorted by display name in the
// user's language, ignoring case. An application is chosen from the installed ones in the
// application chooser, or by its desktop entry (a .desktop file) for one the chooser does not
// list; its identifier is the desktop-entry id, the file name without ".desktop".
//
// The widget layer shows the chooser as a dialog over the preferences while chooser().isOpen(),
// binds it to chooser() and redraws on its `changed`, and hands it back: the search field's
// text to chooser().setSearchText, a click on a row to chooser().select, a double-click to
// addChosenApp, the Add button to addSelectedChoice, the file button to addAppFromFile, every
// key-down of the dialog to chooserKeyDown first, and closing the dialog to cancelChooser.
// Main thread only.
class PrivacySettings {
public:
    static constexpr std::string_view kAutomaticSection = "Automatically ignored apps";
    static constexpr std::string_view kAutomaticApps =
        "KeePassXC, KeePass 2, 1Password, Bitwarden, GNOME Secrets, QtPass, Passwords and Keys, "
        "KDE Wallet";
    static constexpr std::string_view kPasswordFieldsSwitch = "Never save password fields";
    static constexpr bool kPasswordFieldsSwitchOn = true;
    static constexpr bool kPasswordFieldsSwitchEnabled = false;
    static constexpr std::string_view kPasswordFieldsNote = "This option is always enabled.";
    static constexpr std::string_view kIgnoredSection = "Ignored apps";
    static constexpr std::string_view kIgnoredNote =
        "Kelvaro will not save anything copied from these apps.";
    static constexpr std::string_view kEmptyListText = "No apps added";
    static constexpr std::string_view kUnknownAppName = "Unknown app";
    // Where the open dialog starts: the system's folder of desktop entries.
    static constexpr std::string_view kApplicationsFolder = "/usr/share/applications";

    // `locale` picks the sort order (see DisplayNameCollator); empty is the user's.
    PrivacySettings(ClipboardMonitor& monitor, Workspace& workspace, Files& files,
                    FileDialogs& dialogs, Alerts& alerts, const std::string& locale = {});
    PrivacySettings(const PrivacySettings&) = delete;
    PrivacySettings& operator=(const PrivacySettings&) = delete;

    // Re-reads the monitor's list and sorts it; run when the tab comes on screen. A selection
    // that names an identifier no longer listed is dropped.
    void refresh();

    // The identifiers in display order, and the rows that show them.
    const std::vector<std::string>& ignoredApps() const { return m_ignoredApps; }
    std::vector<IgnoredAppRow> rows() const;
    bool isListEmpty() const { return m_ignoredApps.empty(); }

    const std::optional<std::string>& selectedIgnoredApp() const { return m_selected; }
    // A click on a row.
    void select(const std::string& bundleID);

    ListBoxButton addButton() const { return {"plus", "Add an application", true}; }
    ListBoxButton removeButton() const {
        return {"minus", "Remove selected app", m_selected.has_value()};
    }
    // "plus": opens the application chooser over the installed applications.
    void addApp();
    ApplicationChooser& chooser() { return m_chooser; }
    const ApplicationChooser& chooser() const { return m_chooser; }
    // Adds the application, when the chooser shows it and it can be chosen; the chooser closes
    // and the application shows selected in the list.
    void addChosenApp(const std::string& bundleID);
    // The chooser's Add button: adds the selected application, if any.
    void addSelectedChoice();
    // The chooser's keys: Return and Enter add the selected application, Escape cancels, Up and
    // Down move the selection. True when the key was the chooser's.
    bool chooserKeyDown(const KeyEvent& event);
    void cancelChooser();
    // Asks for a desktop entry and adds its application, which then shows selected; the chooser
    // closes. A file that is no desktop entry is refused with an alert and the chooser stays; so
    // does a cancelled dialog.
    void addAppFromFile();
    // "minus": removes the selected application; nothing is selected afterwards.
    void removeSelectedApp();

    // Fires after the list, its rows or the selection changed.
    Signal<> changed;

private:
    struct Resolved {
        std::string displayName;
        std::string iconName;
    };
    Resolved resolve(const std::string& bundleID) const;
    void addAndSelect(const std::string& bundleID);

    ClipboardMonitor& m_monitor;
    Workspace& m_workspace;
    Files& m_files;
    FileDialogs& m_dialogs;
    Alerts& m_alerts;
    DisplayNameCollator m_collator;
    ApplicationChooser m_chooser;

    std::vector<std::string> m_ignoredApps;
    std::optional<std::string> m_selected;
};

// The application identifier of a desktop entry file: its file name without ".desktop", when the
// file can be read and holds a "[Desktop Entry]" group; nothing otherwise.
std::optional<std::string> desktopEntryID(const Files& files, const std::filesystem::path& path);

}  // namespace kelvaro
