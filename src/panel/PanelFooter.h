#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/PanelHeader.h"
#include "panel/PanelStyle.h"

namespace kelvaro {

// The commands of the footer's menu, in menu order.
enum class FooterMenuAction { preferences, checkForUpdates, moreApps, quit };

// An entry of the footer's menu: a command, or a divider line between two commands.
struct FooterMenuItem {
    bool isSeparator = false;
    FooterMenuAction action = FooterMenuAction::preferences;  // only for commands
    std::string title;
};

// The footer row: the size text with its tooltip, a flexible space, and the menu button (shown
// borderless, without the menu indicator arrow, at its natural size).
struct PanelFooterState {
    std::string text;
    Font font{FontStyle::caption};
    Color textColor;
    std::string tooltip;
    Color background;  // reaching to the panel's edges
    IconButtonState menuButton;
    std::vector<FooterMenuItem> menu;
};

// "<count> clips / <size>", the size of the whole history in whole KB (at least 1), whole MB, or
// GB with one decimal.
std::string footerText(std::size_t clipCount, std::int64_t totalBytes);

// Red from 90 % of either limit on, orange from 75 %, secondary from 50 %, else the accent.
Color usageColor(std::size_t clipCount, std::int64_t maxClips, std::int64_t totalBytes,
                 std::int64_t maxTotalSizeMB);

std::string footerTooltip(std::size_t clipCount, std::int64_t maxClips,
                          std::int64_t maxTotalSizeMB);

// The menu's commands with a divider between each two; "Check for Updates..." only when the
// update check is offered.
std::vector<FooterMenuItem> footerMenu(bool offersUpdateCheck);

PanelFooterState panelFooterState(std::size_t clipCount, std::int64_t totalBytes,
                                  std::int64_t maxClips, std::int64_t maxTotalSizeMB, bool darkMode,
                                  bool offersUpdateCheck);

}  // namespace kelvaro
