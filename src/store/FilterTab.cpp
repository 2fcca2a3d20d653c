#include "store/FilterTab.h"

namespace kelvaro {

namespace {
constexpr std::array<std::string_view, 9> kLabels{"All",   "Pinned", "Text",  "URL",  "Code",
                                                  "Email", "Files",  "Emoji", "Large"};

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace

std::string_view filterTabLabel(FilterTab tab) {
    return kLabels[static_cast<std::size_t>(tab)];
}

std::optional<FilterTab> filterTabFromLabel(std::string_view label) {
    for (FilterTab tab : kAllFilterTabs)
        if (equalsIgnoringAsciiCase(filterTabLabel(tab), label)) return tab;
    return std::nullopt;
}

}  // namespace kelvaro
