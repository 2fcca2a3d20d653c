#pragma once

#include <array>
#include <optional>
#include <string>

#include "panel/PanelStyle.h"
#include "store/FilterTab.h"

namespace kelvaro {

// One button of the filter tab bar. The bar holds the nine tabs in their declaration order with a
// flexible gap of at least panel_metrics::tabMinimumGap between neighbours (none after the last),
// so they spread across the width. A click on a tab runs the store's switchTab with it.
struct TabButtonState {
    FilterTab tab = FilterTab::all;
    std::string symbol;
    std::string label;    // shown only on the selected tab, never truncated or wrapped
    std::string tooltip;  // the label, on every tab
    bool isSelected = false;
    bool showsLabel = false;  // the label fades in with a slide from the leading edge
    Font symbolFont;
    Font labelFont{FontStyle::system, 12, FontWeight::semibold};
    Color foreground;
    Color background;          // a rounded rectangle of panel_metrics::tabCornerRadius
    double horizontalPadding;  // left and right; panel_metrics::tabVerticalPadding above and below
};

using TabBarState = std::array<TabButtonState, kAllFilterTabs.size()>;

std::string_view filterTabSymbol(FilterTab tab);

// The tab drawn as selected is the one a switch is showing, else the tab in force.
TabBarState filterTabBarState(FilterTab panelFilterTab, std::optional<FilterTab> tabDisplayed);

}  // namespace kelvaro
