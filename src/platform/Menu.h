#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kelvaro {

// One entry of a menu the core builds and a backend shows. A separator has no title and no
// action. keyEquivalent is the key that, with Command, chooses the item while the menu is shown
// ("," or "q"), empty for none.
struct MenuItem {
    std::string title;
    std::function<void()> action;
    std::string keyEquivalent;
    bool enabled = true;
    bool checked = false;
    bool isSeparator = false;

    static MenuItem separator() {
        MenuItem item;
        item.isSeparator = true;
        item.enabled = false;
        return item;
    }
};

using Menu = std::vector<MenuItem>;

}  // namespace kelvaro
