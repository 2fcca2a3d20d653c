#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/StatusItem.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Records the icon's image and title and the menus popped up; the test clicks the icon and
// chooses menu items by title.
class FakeStatusItem final : public StatusItem, public Journaled {
public:
    void show() override {
        note("statusItem.show");
        m_shown = true;
    }
    void setImage(const std::string& symbolName,
                  const std::string& accessibilityDescription) override {
        note("statusItem.setImage");
        m_symbol = symbolName;
        m_description = accessibilityDescription;
    }
    void setTitle(const std::string& title) override {
        note("statusItem.setTitle");
        m_title = title;
        ++m_titleSets;
    }
    void setToolTip(const std::string& toolTip) override { m_toolTip = toolTip; }
    void popUpMenu(const Menu& menu) override {
        note("statusItem.popUpMenu");
        m_menus.push_back(menu);
    }
    std::optional<Rect> iconFrame() const override { return m_iconFrame; }
    void showMessage(const std::string& title, const std::string& body) override {
        note("statusItem.showMessage");
        m_messages.push_back({title, body});
    }

    // Control side.
    void setIconFrame(std::optional<Rect> frame) { m_iconFrame = frame; }
    void click(MouseButton button = MouseButton::left) { clicked.emit(button); }
    // Runs the action of the item titled title in the last menu popped up; false when there is
    // no such item or it is disabled.
    bool choose(const std::string& title) {
        if (m_menus.empty()) return false;
        for (const MenuItem& item : m_menus.back()) {
            if (!item.isSeparator && item.title == title) {
                if (!item.enabled || !item.action) return false;
                auto action = item.action;
                action();
                return true;
            }
        }
        return false;
    }

    bool isShown() const { return m_shown; }
    const std::string& symbolName() const { return m_symbol; }
    const std::string& accessibilityDescription() const { return m_description; }
    const std::string& title() const { return m_title; }
    const std::string& toolTip() const { return m_toolTip; }
    int titleSets() const { return m_titleSets; }
    const std::vector<Menu>& menus() const { return m_menus; }
    struct Message {
        std::string title, body;
    };
    const std::vector<Message>& messages() const { return m_messages; }

private:
    bool m_shown = false;
    std::string m_symbol;
    std::string m_description;
    std::string m_title;
    std::string m_toolTip;
    int m_titleSets = 0;
    std::vector<Menu> m_menus;
    std::vector<Message> m_messages;
    std::optional<Rect> m_iconFrame = Rect{700, 876, 24, 24};
};

}  // namespace kelvaro
