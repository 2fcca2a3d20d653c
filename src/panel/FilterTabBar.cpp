#include "panel/FilterTabBar.h"

namespace kelvaro {

std::string_view filterTabSymbol(FilterTab tab) {
    switch (tab) {
        case FilterTab::all:
            return "tray.full";
        case FilterTab::pinned:
            return "pin.fill";
        case FilterTab::text:
            return "text.alignleft";
        case FilterTab::url:
            return "link";
        case FilterTab::code:
            return "chevron.left.forwardslash.chevron.right";
        case FilterTab::email:
            return "envelope";
        case FilterTab::files:
            return "folder";
        case FilterTab::emoji:
            return "face.smiling";
        case FilterTab::large:
            return "doc.badge.arrow.up.fill";
    }
    return "";
}

TabBarState filterTabBarState(FilterTab panelFilterTab, std::optional<FilterTab> tabDisplayed) {
    const FilterTab selected = tabDisplayed.value_or(panelFilterTab);
    TabBarState bar;
    for (std::size_t i = 0; i < kAllFilterTabs.size(); ++i) {
        const FilterTab tab = kAllFilterTabs[i];
        const bool on = tab == selected;
        TabButtonState& button = bar[i];
        button.tab = tab;
        button.symbol = filterTabSymbol(tab);
        button.label = filterTabLabel(tab);
        button.tooltip = button.label;
        button.isSelected = on;
        button.showsLabel = on;
        button.symbolFont = {FontStyle::system, 11,
                             on ? FontWeight::semibold : FontWeight::regular};
        button.foreground = Color::named(on ? ColorRole::white : ColorRole::primary);
        button.background = on ? accentGreen : Color::named(ColorRole::primary, 0.06);
        button.horizontalPadding = on ? 10 : 7;
    }
    return bar;
}

}  // namespace kelvaro
