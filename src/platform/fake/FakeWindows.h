#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Windows.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

class FakeWindows;

// A window that only remembers what was asked of it.
class FakeWindow final : public Window {
public:
    FakeWindow(FakeWindows& owner, WindowSpec spec)
        : m_owner(owner),
          m_spec(std::move(spec)),
          m_frame{0, 0, m_spec.contentSize.width, m_spec.contentSize.height} {}

    Rect frame() const override { return m_frame; }
    void setFrame(const Rect& frame) override {
        m_frame = frame;
        ++m_frameSets;
    }
    bool isVisible() const override { return m_visible; }
    bool isKey() const override { return m_key; }
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override {
        m_visible = true;
        ++m_orderFronts;
    }
    void hide() override {
        m_visible = false;
        m_key = false;
    }
    void clearFocus() override { ++m_focusClears; }

    // Control side.
    const WindowSpec& spec() const { return m_spec; }
    void resignKey() { m_key = false; }
    int frameSets() const { return m_frameSets; }
    int orderFronts() const { return m_orderFronts; }
    int keyOrderFronts() const { return m_keyOrderFronts; }
    int focusClears() const { return m_focusClears; }

private:
    friend class FakeWindows;
    FakeWindows& m_owner;
    WindowSpec m_spec;
    Rect m_frame;
    bool m_visible = false;
    bool m_key = false;
    int m_frameSets = 0;
    int m_orderFronts = 0;
    int m_keyOrderFronts = 0;
    int m_focusClears = 0;
};

// Windows kept in memory, one per role, counting how often each was created; the test clicks
// "outside" to reach the outside-click monitors.
class FakeWindows final : public Windows, public Journaled {
public:
    Window& createWindow(const WindowSpec& spec) override {
        auto& slot = m_windows[spec.role];
        if (!slot) {
            note("windows.create." + roleName(spec.role));
            slot = std::make_unique<FakeWindow>(*this, spec);
            ++m_creations[spec.role];
        }
        return *slot;
    }
    Window* window(WindowRole role) override { return fake(role); }
    Window* keyWindow() override {
        for (auto& [role, window] : m_windows) {
            if (window->isKey()) return window.get();
        }
        return nullptr;
    }
    Subscription installOutsideClickMonitor(std::function<void()> onClick) override {
        note("windows.installOutsideClickMonitor");
        if (m_refuseMonitor) return {};
        return m_outsideClicks.connect(std::move(onClick));
    }

    // Control side.
    FakeWindow* fake(WindowRole role) {
        auto it = m_windows.find(role);
        return it == m_windows.end() ? nullptr : it->second.get();
    }
    int creations(WindowRole role) const {
        auto it = m_creations.find(role);
        return it == m_creations.end() ? 0 : it->second;
    }
    void refuseOutsideClickMonitor(bool refuse = true) { m_refuseMonitor = refuse; }
    std::size_t outsideClickMonitorCount() const { return m_outsideClicks.connectionCount(); }
    // A mouse-down in another application.
    void clickOutside() { m_outsideClicks.emit(); }
    // Another application's window takes the keyboard.
    void resignAllKey() {
        for (auto& [role, window] : m_windows) window->resignKey();
    }

    static std::string roleName(WindowRole role) {
        switch (role) {
            case WindowRole::panel:
                return "panel";
            case WindowRole::preview:
                return "preview";
            case WindowRole::preferences:
                return "preferences";
        }
        return "unknown";
    }

private:
    std::map<WindowRole, std::unique_ptr<FakeWindow>> m_windows;
    std::map<WindowRole, int> m_creations;
    Signal<> m_outsideClicks;
    bool m_refuseMonitor = false;
};

inline void FakeWindow::makeKeyAndOrderFront() {
    m_owner.resignAllKey();
    m_visible = true;
    m_key = true;
    ++m_keyOrderFronts;
}

}  // namespace kelvaro
