#pragma once

#include <filesystem>

#include "platform/Files.h"
#include "platform/LoginItem.h"

namespace kelvaro {

// The login item of an XDG desktop: the file kelvaro.desktop in $XDG_CONFIG_HOME/autostart
// (default ~/.config/autostart), which starts the given executable when the user logs in.
// Enabled while the file is there and not marked Hidden.
class AutostartLoginItem final : public LoginItem {
public:
    AutostartLoginItem(Files& files, std::filesystem::path executable);

    bool isEnabled() const override;
    [[nodiscard]] std::string enable() override;
    [[nodiscard]] std::string disable() override;

    static std::filesystem::path autostartFile();
    // The entry's text; the path is quoted for the Exec key as desktop files require.
    static std::string entryText(const std::filesystem::path& executable);

private:
    Files& m_files;
    std::filesystem::path m_executable;
};

}  // namespace kelvaro
