#include "panel/PanelFooter.h"

#include <algorithm>

#include "panel/ClipRowText.h"

namespace kelvaro {

namespace {
std::string clipsNoun(std::int64_t count) {
    return count == 1 ? " clip" : " clips";
}
}  // namespace

std::string footerText(std::size_t clipCount, std::int64_t totalBytes) {
    // From 1 KB on the footer reads sizes as the rows do; below it (an empty history too) it
    // never shows bytes and reads 1 KB.
    const std::string size = totalBytes < 1024 ? "1 KB" : clipRowSizeText(totalBytes);
    return std::to_string(clipCount) + clipsNoun(static_cast<std::int64_t>(clipCount)) + " / " +
           size;
}

Color usageColor(std::size_t clipCount, std::int64_t maxClips, std::int64_t totalBytes,
                 std::int64_t maxTotalSizeMB) {
    const double countRatio =
        maxClips >= 1 ? static_cast<double>(clipCount) / static_cast<double>(maxClips) : 0;
    const double sizeLimit = std::max(static_cast<double>(maxTotalSizeMB) * 1048576.0, 1.0);
    const double ratio = std::max(countRatio, static_cast<double>(totalBytes) / sizeLimit);
    if (ratio >= 0.9) return Color::named(ColorRole::systemRed);
    if (ratio >= 0.75) return Color::named(ColorRole::systemOrange);
    if (ratio >= 0.5) return Color::named(ColorRole::secondary);
    return accentGreen;
}

std::string footerTooltip(std::size_t clipCount, std::int64_t maxClips,
                          std::int64_t maxTotalSizeMB) {
    return "Total: " + std::to_string(clipCount) + " / " + std::to_string(maxClips) +
           clipsNoun(maxClips) + " · " + std::to_string(maxTotalSizeMB) + " MB limit";
}

std::vector<FooterMenuItem> footerMenu(bool offersUpdateCheck) {
    const auto command = [](FooterMenuAction action, std::string title) {
        return FooterMenuItem{false, action, std::move(title)};
    };
    const FooterMenuItem divider{true, {}, {}};
    std::vector<FooterMenuItem> menu{command(FooterMenuAction::preferences, "Preferences..."),
                                     divider};
    if (offersUpdateCheck) {
        menu.push_back(command(FooterMenuAction::checkForUpdates, "Check for Updates..."));
        menu.push_back(divider);
    }
    menu.push_back(command(FooterMenuAction::moreApps, "More from Vantrel"));
    menu.push_back(divider);
    menu.push_back(command(FooterMenuAction::quit, "Quit Kelvaro"));
    return menu;
}

PanelFooterState panelFooterState(std::size_t clipCount, std::int64_t totalBytes,
                                  std::int64_t maxClips, std::int64_t maxTotalSizeMB, bool darkMode,
                                  bool offersUpdateCheck) {
    PanelFooterState state;
    state.text = footerText(clipCount, totalBytes);
    state.textColor = usageColor(clipCount, maxClips, totalBytes, maxTotalSizeMB);
    state.tooltip = footerTooltip(clipCount, maxClips, maxTotalSizeMB);
    state.background = Color::named(ColorRole::black, darkMode ? 0.35 : 0.04);
    state.menuButton = {"ellipsis.circle", Color::named(ColorRole::secondary), ""};
    state.menu = footerMenu(offersUpdateCheck);
    return state;
}

}  // namespace kelvaro
