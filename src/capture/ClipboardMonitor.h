#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ClipItem.h"
#include "platform/Pasteboard.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "platform/Workspace.h"
#include "settings/Settings.h"

namespace kelvaro {

// The observable properties of the monitor, named in change notifications.
enum class MonitorProperty { isPrivateModeEnabled, userIgnoredBundleIDs };

// Watches the clipboard and turns every new copy made anywhere into clips for onNewClips. Each copy
// is judged at the moment it is made, when its change reaches the monitor: private mode and the
// application in front then decide, and a copy that will not be recorded has nothing of its
// content read. Its content is read afterwards and may arrive much later; what changed meanwhile
// does not matter to it. A clipboard that announces its changes is watched through them; one
// that does not is polled twice a second. Every change is handled once, whatever comes of it.
// Not recorded: copies while private mode is on, copies while a password manager or an
// application on the user's ignore list is frontmost, content its owner marked as concealed, and
// the application's own writes (marked with markOwnWrite). Everything runs on the main thread.
class ClipboardMonitor {
public:
    // The clips of one copy: its text, or its files in clipboard order.
    using NewClipsHandler = std::function<void(std::vector<ClipItem>)>;

    // Password managers, compared exactly. They are never stored with the user's list, never
    // appear in it, and cannot be switched off. First the macOS bundle identifiers, then the
    // same products on Linux: their desktop-entry ids (distribution packages, Flathub, Snap) and
    // the window classes that stand in for an identifier where no desktop entry is installed.
    static constexpr std::array<std::string_view, 26> builtInIgnoredBundleIDs{
        "com.apple.Passwords",
        "com.agilebits.onepassword7",
        "com.agilebits.onepassword-osx",
        "com.lastpass.lastpass",
        "com.apple.keychainaccess",
        "org.keepassx.keepassxc",
        "org.keepassxc.KeePassXC",
        "KeePassXC",
        "keepass2",
        "KeePass2",
        "1password",
        "1Password",
        "bitwarden",
        "com.bitwarden.desktop",
        "bitwarden_bitwarden",
        "Bitwarden",
        "org.gnome.seahorse.Application",
        "seahorse",
        "Seahorse",
        "org.kde.kwalletmanager5",
        "kwalletmanager5",
        "org.kde.kwalletmanager",
        "org.gnome.World.Secrets",
        "org.gnome.PasswordSafe",
        "qtpass",
        "QtPass"};
    static constexpr Seconds kPollInterval{0.5};

    static bool isBuiltInIgnored(std::string_view bundleID);

    // Whatever is on the clipboard now is taken as already handled. Reads private mode and the
    // user's ignore list; a built-in identifier found in the stored list is dropped from it and
    // the list is written back without it.
    ClipboardMonitor(Scheduler& scheduler, Pasteboard& pasteboard, Workspace& workspace,
                     Settings& settings);
    ~ClipboardMonitor();
    ClipboardMonitor(const ClipboardMonitor&) = delete;
    ClipboardMonitor& operator=(const ClipboardMonitor&) = delete;

    // Receives every recorded copy, once, on the main thread: a copy of a thousand files is one
    // call. Without a handler clips are dropped.
    void setOnNewClips(NewClipsHandler handler) { m_onNewClips = std::move(handler); }

    // An owner that quits leaves its content with the monitor when it was read (a recorded
    // copy): the monitor puts it back on the clipboard as its own write, so that it outlives the
    // application that copied it.
    //
    // Takes the current change count as handled. A change the clipboard announces is checked
    // at once, inside the announcement; a clipboard that announces nothing is polled every
    // kPollInterval, each firing queueing one checkClipboard on the main queue.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const;

    // Handles one clipboard change, if there is one: decides now whether it is recorded and, if
    // so, asks for its content, which is recorded when it arrives.
    void checkClipboard();

    // The text on the clipboard as far as the monitor knows it: the content read of the current
    // change, or the application's own write of a clip's text. Absent when it was not read (private
    // mode, an ignored application, a read still under way) or is too large to keep twice.
    std::optional<std::string> clipboardText() const;

    bool isPrivateModeEnabled() const { return m_privateModeEnabled; }
    // Stores the value; switching private mode off takes the current change count as handled,
    // so nothing copied while it was on is recorded, not even the last copy.
    void setPrivateModeEnabled(bool enabled);

    const std::set<std::string>& userIgnoredBundleIDs() const { return m_userIgnoredBundleIDs; }
    // A built-in identifier is not added (and nothing is written).
    void addIgnoredBundleID(const std::string& bundleID);
    void removeIgnoredBundleID(const std::string& bundleID);
    // Takes the user's list as stored (written from outside, for one): built-in identifiers are
    // dropped from it, and written back without them when there were any.
    void setUserIgnoredBundleIDs(const std::vector<std::string>& stored);

    // Called by every writer of the clipboard right after its write: the change it made is taken
    // as handled. ownText, given when the write was a clip's own text, is a second guard: the next
    // text change that reads exactly it is dropped too. Without ownText the earlier one stays.
    void markOwnWrite(std::optional<std::string> ownText = std::nullopt);

    std::int64_t lastChangeCount() const { return m_lastChangeCount; }
    const std::optional<std::string>& lastOwnText() const { return m_lastOwnText; }

    Signal<MonitorProperty> changed;

private:
    void queueCheck();
    void keepLeavingContent();
    void contentArrived(std::int64_t changeCount, const std::optional<std::string>& sourceApp,
                        TimePoint copiedAt, PasteboardContent content);
    bool isIgnored(const std::string& bundleID) const;
    void writeIgnoredBundleIDs();
    static ClipItem newClip(std::string text, ClipType type,
                            const std::optional<std::string>& sourceApp, TimePoint copiedAt);
    void rememberClipboardText(std::int64_t changeCount, const std::optional<std::string>& text);

    Scheduler& m_scheduler;
    Pasteboard& m_pasteboard;
    Workspace& m_workspace;
    Settings& m_settings;

    bool m_privateModeEnabled = false;
    NewClipsHandler m_onNewClips;
    bool m_monitoring = false;
    std::unique_ptr<RepeatingTimer> m_timer;  // only for a clipboard that announces nothing
    Subscription m_announcements;
    Subscription m_ownerLeaving;
    std::int64_t m_lastChangeCount = 0;
    std::optional<std::string> m_lastOwnText;
    // The change count of the last marked own write.
    std::int64_t m_lastOwnWriteChange = std::numeric_limits<std::int64_t>::min();
    // The text of the change numbered m_clipboardTextChange, for clipboardText().
    std::int64_t m_clipboardTextChange = -1;
    std::optional<std::string> m_clipboardText;
    std::set<std::string> m_userIgnoredBundleIDs;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
