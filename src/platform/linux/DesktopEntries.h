#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// One application's desktop entry, as much of it as the application uses.
struct DesktopEntry {
    std::string id;              // the desktop-file id: "org.keepassxc.KeePassXC"
    std::string name;            // Name, in the user's language where the entry has it
    std::string icon;            // Icon: a theme icon name or a file's path; may be empty
    std::string startupWMClass;  // StartupWMClass; may be empty
    // Whether menus and application choosers list it: NoDisplay=true leaves an application out
    // of them (it still names its windows), and so do OnlyShowIn and NotShowIn for the desktop
    // the session runs (see isListedOn).
    bool noDisplay = false;
    std::vector<std::string> onlyShowIn;  // empty: every desktop
    std::vector<std::string> notShowIn;
};

// Whether menus of a session whose XDG_CURRENT_DESKTOP names `currentDesktops` list the entry:
// not NoDisplay, and the first current desktop named in OnlyShowIn or NotShowIn decides; a
// session that none of them names lists it only when it has no OnlyShowIn.
bool isListedOn(const DesktopEntry& entry, const std::vector<std::string>& currentDesktops);

// The desktops of the session: $XDG_CURRENT_DESKTOP split at its colons ("ubuntu:GNOME").
std::vector<std::string> environmentCurrentDesktops();

// Parses one desktop file's text. Nothing for a file without a [Desktop Entry] group, of another
// Type than Application, marked Hidden, or without a Name. `locale` is the user's message locale
// ("de_DE", "pt_BR", "C"); Name[de_DE], then Name[de], then Name is taken.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              std::string_view locale);

// The message locale of the environment (LC_ALL, LC_MESSAGES, LANG) without its encoding and
// modifier: "de_DE.UTF-8@euro" gives "de_DE".
std::string environmentMessageLocale();

// The applications' desktop entries of the user's session, found in the XDG folders and read
// again when one of the folders changes. The id of a file is its path below the folder with
// "/" turned into "-", without ".desktop"; an entry of an earlier folder hides one of the same id
// in a later folder.
class DesktopEntries {
public:
    // $XDG_DATA_HOME/applications (default ~/.local/share), then each of $XDG_DATA_DIRS
    // (default /usr/local/share:/usr/share) with /applications.
    static std::vector<std::filesystem::path> standardFolders();

    explicit DesktopEntries(
        std::vector<std::filesystem::path> folders = standardFolders(),
        std::string locale = environmentMessageLocale(),
        std::vector<std::string> currentDesktops = environmentCurrentDesktops());

    std::optional<DesktopEntry> byId(std::string_view id);
    // The entries the session's menus list (isListedOn), in no particular order.
    std::vector<DesktopEntry> listed();
    // The entry of the application whose window has this WM_CLASS: StartupWMClass equal to the
    // class or the instance name, exactly and then ignoring case; else the id equal to one of
    // them ignoring case; else the last part of a reverse-domain id ("org.kde.konsole") equal to
    // one of them ignoring case.
    std::optional<DesktopEntry> forWindowClass(std::string_view instance,
                                               std::string_view windowClass);

private:
    void refreshIfChanged();

    std::vector<std::filesystem::path> m_folders;
    std::string m_locale;
    std::vector<std::string> m_currentDesktops;
    std::vector<std::filesystem::file_time_type> m_stamps;
    bool m_loaded = false;
    std::vector<DesktopEntry> m_entries;
};

}  // namespace kelvaro
