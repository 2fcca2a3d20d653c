#include "platform/linux/DesktopEntries.h"

#include "platform/ForeignName.h"
#include "platform/linux/LinuxFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace kelvaro {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// The escapes of a desktop file's string values: \s \n \t \r \\.
std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.push_back(value[i]);
            continue;
        }
        switch (value[++i]) {
            case 's':
                out.push_back(' ');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                out.push_back(value[i]);
                break;
        }
    }
    return out;
}

// A list value: "GNOME;KDE;" gives GNOME and KDE.
std::vector<std::string> listValue(std::string_view value) {
    std::vector<std::string> items;
    while (!value.empty()) {
        const std::size_t end = std::min(value.find(';'), value.size());
        if (end > 0) items.emplace_back(value.substr(0, end));
        value.remove_prefix(std::min(end + 1, value.size()));
    }
    return items;
}

bool contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

bool isListedOn(const DesktopEntry& entry, const std::vector<std::string>& currentDesktops) {
    if (entry.noDisplay) return false;
    for (const std::string& desktop : currentDesktops) {
        if (contains(entry.onlyShowIn, desktop)) return true;
        if (contains(entry.notShowIn, desktop)) return false;
    }
    return entry.onlyShowIn.empty();
}

std::vector<std::string> environmentCurrentDesktops() {
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::vector<std::string> desktops;
    std::stringstream stream(value ? value : "");
    for (std::string desktop; std::getline(stream, desktop, ':');) {
        if (!desktop.empty()) desktops.push_back(desktop);
    }
    return desktops;
}

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              std::string_view locale) {
    const std::string_view language = locale.substr(0, locale.find('_'));
    const std::string nameFull = "Name[" + std::string(locale) + "]";
    const std::string nameLanguage = "Name[" + std::string(language) + "]";
    bool inEntry = false, seenEntry = false;
    std::string type, name, localName, languageName, icon, wmClass;
    bool hidden = false, noDisplay = false;
    std::vector<std::string> onlyShowIn, notShowIn;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Only the first group is the entry; actions and other groups come after it.
            if (seenEntry && inEntry) break;
            inEntry = line == "[Desktop Entry]";
            seenEntry = seenEntry || inEntry;
            continue;
        }
        if (!inEntry) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string value = unescaped(trimmed(line.substr(eq + 1)));
        if (key == "Type")
            type = value;
        else if (key == "Name")
            name = value;
        else if (key == nameFull)
            localName = value;
        else if (key == nameLanguage)
            languageName = value;
        else if (key == "Icon")
            icon = value;
        else if (key == "StartupWMClass")
            wmClass = value;
        else if (key == "Hidden")
            hidden = value == "true";
        else if (key == "NoDisplay")
            noDisplay = value == "true";
        else if (key == "OnlyShowIn")
            onlyShowIn = listValue(value);
        else if (key == "NotShowIn")
            notShowIn = listValue(value);
    }
    if (!seenEntry || type != "Application" || hidden || name.empty()) return std::nullopt;
    if (!localName.empty())
        name = localName;
    else if (!languageName.empty())
        name = languageName;
    return DesktopEntry{
        std::move(id), boundedForeignName(name), std::move(icon),     boundedForeignName(wmClass),
        noDisplay,     std::move(onlyShowIn),    std::move(notShowIn)};
}

std::string environmentMessageLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string locale = value;
        locale = locale.substr(0, locale.find_first_of(".@"));
        return locale;
    }
    return "C";
}

std::vector<std::filesystem::path> DesktopEntries::standardFolders() {
    std::vector<std::filesystem::path> folders;
    const std::filesystem::path dataHome = xdgDirectory("XDG_DATA_HOME", ".local/share");
    if (!dataHome.empty()) folders.push_back(dataHome / "applications");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::stringstream stream(dirs);
    for (std::string dir; std::getline(stream, dir, ':');) {
        if (!dir.empty() && dir.front() == '/')
            folders.emplace_back(std::filesystem::path(dir) / "applications");
    }
    return folders;
}

DesktopEntries::DesktopEntries(std::vector<std::filesystem::path> folders, std::string locale,
                               std::vector<std::string> currentDesktops)
    : m_folders(std::move(folders)),
      m_locale(std::move(locale)),
      m_currentDesktops(std::move(currentDesktops)) {}

void DesktopEntries::refreshIfChanged() {
    // A folder's time changes when a file is added, removed or renamed in it: cheap to compare
    // at every lookup, and editors and package managers replace files by renaming.
    std::vector<std::filesystem::file_time_type> stamps;
    for (const auto& folder : m_folders) {
        std::error_code error;
        stamps.push_back(std::filesystem::last_write_time(folder, error));
    }
    if (m_loaded && stamps == m_stamps) return;
    m_stamps = std::move(stamps);
    m_loaded = true;
    m_entries.clear();
    std::set<std::string> seen;
    for (const auto& folder : m_folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().extension() == ".desktop" && it->is_regular_file(error))
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string id =
                std::filesystem::relative(file, folder, error).replace_extension().string();
            std::replace(id.begin(), id.end(), '/', '-');
            // A hidden or broken entry still hides the same id further down.
            if (!seen.insert(id).second) continue;
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            if (auto entry = parseDesktopEntry(text, id, m_locale))
                m_entries.push_back(std::move(*entry));
        }
    }
}

std::optional<DesktopEntry> DesktopEntries::byId(std::string_view id) {
    refreshIfChanged();
    for (const DesktopEntry& entry : m_entries) {
        if (entry.id == id) return entry;
    }
    return std::nullopt;
}

std::vector<DesktopEntry> DesktopEntries::listed() {
    refreshIfChanged();
    std::vector<DesktopEntry> listed;
    for (const DesktopEntry& entry : m_entries) {
        if (isListedOn(entry, m_currentDesktops)) listed.push_back(entry);
    }
    return listed;
}

std::optional<DesktopEntry> DesktopEntries::forWindowClass(std::string_view instance,
                                                           std::string_view windowClass) {
    refreshIfChanged();
    const auto find = [&](auto matches) -> std::optional<DesktopEntry> {
        for (const DesktopEntry& entry : m_entries) {
            for (std::string_view name : {windowClass, instance}) {
                if (!name.empty() && matches(entry, name)) return entry;
            }
        }
        return std::nullopt;
    };
    if (auto e =
            find([](const DesktopEntry& d, std::string_view n) { return d.startupWMClass == n; }))
        return e;
    if (auto e = find([](const DesktopEntry& d, std::string_view n) {
            return equalsIgnoringCase(d.startupWMClass, n);
        }))
        return e;
    if (auto e = find(
            [](const DesktopEntry& d, std::string_view n) { return equalsIgnoringCase(d.id, n); }))
        return e;
    return find([](const DesktopEntry& d, std::string_view n) {
        const std::size_t dot = d.id.rfind('.');
        return dot != std::string::npos &&
               equalsIgnoringCase(std::string_view(d.id).substr(dot + 1), n);
    });
}

}  // namespace kelvaro
