#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kelvaro {

// The panel's filter tabs in tab-bar order; the raw values are also the labels.
enum class FilterTab { all, pinned, text, url, code, email, files, emoji, large };

inline constexpr std::array<FilterTab, 9> kAllFilterTabs{
    FilterTab::all,   FilterTab::pinned, FilterTab::text,  FilterTab::url,  FilterTab::code,
    FilterTab::email, FilterTab::files,  FilterTab::emoji, FilterTab::large};

std::string_view filterTabLabel(FilterTab tab);
// The tab whose label is `label`, compared without regard to ASCII letter case.
std::optional<FilterTab> filterTabFromLabel(std::string_view label);

enum class TabDirection { forward, backward };

}  // namespace kelvaro
