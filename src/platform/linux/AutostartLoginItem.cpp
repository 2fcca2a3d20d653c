#include "platform/linux/AutostartLoginItem.h"

#include "platform/linux/LinuxFiles.h"

namespace kelvaro {

AutostartLoginItem::AutostartLoginItem(Files& files, std::filesystem::path executable)
    : m_files(files), m_executable(std::move(executable)) {}

std::filesystem::path AutostartLoginItem::autostartFile() {
    const std::filesystem::path config = xdgDirectory("XDG_CONFIG_HOME", ".config");
    return config.empty() ? std::filesystem::path() : config / "autostart" / "kelvaro.desktop";
}

std::string AutostartLoginItem::entryText(const std::filesystem::path& executable) {
    // Exec takes the program as one quoted argument: inside double quotes ", `, $ and \ are
    // escaped with a backslash, and a literal % is written %% (the desktop file's own escape
    // doubles every backslash once more).
    std::string quoted = "\"";
    for (const char c : executable.string()) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
            quoted += c;
        } else if (c == '\\') {
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            quoted += "%%";
        } else if (c == '\n' || c == '\r') {
            quoted += ' ';
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kelvaro\n"
           "Comment=Clipboard history in the tray\n"
           "Exec=" +
           quoted +
           "\n"
           "Icon=kelvaro\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartLoginItem::isEnabled() const {
    const std::filesystem::path file = autostartFile();
    if (file.empty()) return false;
    const std::optional<std::string> text = m_files.read(file);
    return text && text->find("\nHidden=true") == std::string::npos;
}

std::string AutostartLoginItem::enable() {
    const std::filesystem::path file = autostartFile();
    if (file.empty()) return "no home folder to put the autostart entry in";
    if (FileStatus status = m_files.createDirectories(file.parent_path()); !status) {
        return status.error;
    }
    FileStatus status = m_files.writeAtomically(file, entryText(m_executable));
    return status ? std::string() : status.error;
}

std::string AutostartLoginItem::disable() {
    const std::filesystem::path file = autostartFile();
    if (file.empty() || !m_files.exists(file)) return {};
    FileStatus status = m_files.remove(file);
    return status ? std::string() : status.error;
}

}  // namespace kelvaro
