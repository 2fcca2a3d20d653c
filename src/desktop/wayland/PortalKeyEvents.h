#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/wayland/PasteByHandKeyEvents.h"
#include "desktop/wayland/PortalRequests.h"
#include "platform/KeyEvents.h"

namespace kelvaro::wayland {

class WaylandWorkspace;

// Synthesized keystrokes through the desktop's RemoteDesktop portal, for the compositors that
// offer no virtual keyboard (GNOME, KDE). The session is asked for at once, keyboard only: the
// desktop asks the user the first time; with the permission kept until revoked, the restore token
// it hands back (stored through saveToken and sent again at the next start) lets it start without
// asking. Keys are sent as key symbols, which the compositor types with its own keymap.
//
// Command+V, the paste keystroke, becomes Ctrl+V, or Shift+Insert for a terminal (chosen by the
// activated toplevel's app id, where the compositor tells it). Until the session runs, and for
// good once the desktop refused it or closed it, keystrokes are not typed: the paste keystroke
// then tells the user to press Ctrl+V, as on a desktop without any way to type. No portal lets an
// application watch the keys typed into others: there is no key-down observer.
class PortalKeyEvents final : public KeyEvents {
public:
    enum class State { starting, running, refused };
    struct TokenStore {
        std::function<std::string()> load;
        std::function<void(const std::string&)> save;
    };

    // workspace: for the terminals' app ids; null where nothing tells them.
    PortalKeyEvents(PortalRequests& portal, TokenStore tokens, const WaylandWorkspace* workspace);
    ~PortalKeyEvents() override;
    PortalKeyEvents(const PortalKeyEvents&) = delete;
    PortalKeyEvents& operator=(const PortalKeyEvents&) = delete;

    bool postKeyEvent(const KeyEvent& event, KeyDirection direction) override;
    [[nodiscard]] Subscription observeKeyDowns(std::function<void(const KeyEvent&)>) override {
        return {};
    }

    State state() const { return m_state; }
    // Runs after every change of state().
    void setOnStateChanged(std::function<void(State)> onChanged) {
        m_onStateChanged = std::move(onChanged);
    }

    // The key symbols that type the event, modifiers first; absent when one has none.
    static std::optional<std::vector<std::uint32_t>> keySymsFor(const KeyEvent& event,
                                                                bool terminal);

private:
    void selectDevices();
    void start();
    void started(const PortalResponse& response);
    void fail(const char* step, const PortalResponse& response);
    void setState(State state);
    void keySym(std::uint32_t symbol, bool pressed);

    PortalRequests& m_portal;
    TokenStore m_tokens;
    const WaylandWorkspace* m_workspace;
    PasteByHandKeyEvents m_byHand;
    State m_state = State::starting;
    QString m_session;
    std::map<KeyCode, std::vector<std::uint32_t>> m_down;  // the symbols sent for each key down
    std::function<void(State)> m_onStateChanged;
};

}  // namespace kelvaro::wayland
