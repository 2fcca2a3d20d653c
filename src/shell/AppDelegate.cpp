#include "shell/AppDelegate.h"

#include "keyboard/KeyDisplay.h"
#include "panel/ClipRowText.h"

namespace kelvaro {

namespace {

AppDelegate* g_shared = nullptr;

AppearanceMode appearanceOf(Theme theme) {
    switch (theme) {
        case Theme::light:
            return AppearanceMode::light;
        case Theme::dark:
            return AppearanceMode::dark;
        case Theme::automatic:
            return AppearanceMode::followSystem;
    }
    return AppearanceMode::followSystem;
}

}  // namespace

AppDelegate::Notice tooLargeForHistoryNotice(std::int64_t byteCount, std::int64_t maxTotalSizeMB) {
    return {"Clip not kept", "A clip of " + clipRowSizeText(byteCount) +
                                 " is larger than the history's whole size limit (" +
                                 std::to_string(maxTotalSizeMB) +
                                 " MB), so it was not kept. The rest of the history stays."};
}

AppDelegate::Notice filesLeftOutNotice(std::size_t copied, std::size_t leftOut) {
    return {"Not every file kept",
            "The copy held " + std::to_string(copied) + " files; the history holds " +
                std::to_string(copied - leftOut) + " of them, the last ones copied."};
}

AppDelegate::AppDelegate(Platform platform, ShellConfig config, PreferencesModel::OutputLine output,
                         HistoryPreload* preload)
    : m_platform(platform),
      m_config(std::move(config)),
      m_settings(platform.userDefaults),
      m_store(platform.scheduler, platform.files, m_settings, preload),
      m_monitor(platform.scheduler, platform.pasteboard, platform.workspace, m_settings),
      m_hotkeys(platform.scheduler, platform.hotkeys, m_settings),
      m_paste(platform.scheduler, platform.pasteboard, platform.keyEvents, platform.files),
      m_statusItem(platform.statusItem, m_settings, m_store, m_monitor),
      m_panelWindows(platform, m_settings, m_store, m_monitor,
                     [this] {
                         m_panelModel = std::make_unique<PanelModel>(
                             m_platform.scheduler, m_store, m_monitor, m_platform.pasteboard,
                             m_platform.workspace, m_settings, *this);
                     }),
      m_preferencesWindow(platform.scheduler, platform.windows, platform.screens,
                          platform.application,
                          [this](SettingsTabSelection& selection) {
                              m_preferencesModel = std::make_unique<PreferencesModel>(
                                  m_platform, m_settings, m_store, m_monitor, selection, &m_hotkeys,
                                  m_config.bundleInfo(), m_output);
                          }),
      m_updateChecker(platform.http, platform.alerts, platform.application, platform.workspace,
                      m_config.versionURL, m_config.runningVersion),
      m_output(std::move(output)) {}

AppDelegate::~AppDelegate() {
    // The pointer is never cleared while the delegate runs; a delegate that goes away (in tests,
    // one per case) must not leave it dangling.
    if (g_shared == this) g_shared = nullptr;
}

AppDelegate* AppDelegate::shared() {
    return g_shared;
}

void AppDelegate::applicationDidFinishLaunching() {
    g_shared = this;
    (void)m_platform.application.becomeAccessory();
    // The answer is not used: the call only makes the system ask for the permission.
    (void)m_platform.application.requestAccessibilityTrust(true);

    m_statusItem.setupStatusItem({
        [this] { togglePanel(); },
        [this] { togglePrivateMode(); },
        [this] { openPreferences(); },
        m_config.updateCheck ? std::function<void()>([this] { checkForUpdatesMenu(); }) : nullptr,
        [this] { openMoreApps(); },
        [this] { terminate(); },
    });
    updateStatusIcon();
    // Private mode switched from anywhere (the menu, the panel's lock button) shows at once.
    m_cancellables.push_back(m_monitor.changed.connect([this](MonitorProperty property) {
        if (property == MonitorProperty::isPrivateModeEnabled) updateStatusIcon();
    }));

    // A copy larger than the whole history's limit is dropped alone; the user is told why it
    // is missing.
    m_cancellables.push_back(m_store.clipTooLarge.connect([this](std::int64_t byteCount) {
        const Notice notice = tooLargeForHistoryNotice(byteCount, m_store.maxTotalSizeMB());
        m_platform.statusItem.showMessage(notice.title, notice.body);
    }));

    // Settings written from outside (`kelvaro defaults write` through this instance) take effect
    // at once, as the same change made in the preferences or the menu does.
    m_cancellables.push_back(m_platform.userDefaults.changed.connect(
        [this](const std::string& key) { applyChangedSetting(key); }));

    // In place before polling starts, so that no copy is lost. The sound follows every
    // delivered clip, whatever the store made of it.
    m_monitor.setOnNewClips([this](std::vector<ClipItem> copy) {
        if (copy.size() == 1) {
            m_store.addClipInBackground(std::move(copy.front()));
        } else {
            const std::size_t copied = copy.size();
            if (const std::size_t leftOut = m_store.addFileClips(std::move(copy))) {
                const Notice notice = filesLeftOutNotice(copied, leftOut);
                m_platform.statusItem.showMessage(notice.title, notice.body);
            }
        }
        playCopySoundIfEnabled();
    });
    m_monitor.startMonitoring();

    m_hotkeys.setOnHotkey([this] { togglePanel(); });
    const Shortcut stored = m_hotkeys.loadHotkey();
    // A refused shortcut leaves the application without one; the status item still opens the
    // panel, and the user is told how to get a shortcut back. A desktop that answers later is
    // heard out first; whatever changes the shortcut before then (the recorder) speaks for itself.
    const HotkeyAnswer answer = m_hotkeys.registerHotkey(stored.keyCode, stored.modifiers);
    if (answer == HotkeyAnswer::pending) {
        m_launchShortcutAnswer = m_hotkeys.changed.connect([this, stored] {
            const std::optional<HotkeyAnswer> later = m_hotkeys.answer();
            if (later == HotkeyAnswer::pending) return;
            if (later) reportLaunchShortcut(stored, *later);
            m_launchShortcutAnswer.reset();
        });
    } else {
        reportLaunchShortcut(stored, answer);
    }

    const auto later = [this](std::function<void()> step) {
        m_platform.scheduler.post([step = std::move(step), alive = m_lifetime.watch()] {
            if (!alive.expired()) step();
        });
    };
    m_cancellables.push_back(m_store.changed.connect([this, later](StoreProperty property) {
        if (property == StoreProperty::clips) later([this] { updateStatusTitle(); });
        if (property == StoreProperty::saveError) reportSaveFailure();
    }));
    m_cancellables.push_back(
        m_platform.userDefaults.changed.connect([this, later](const std::string&) {
            later([this] {
                updateStatusTitle();
                applyTheme();
            });
        }));
    updateStatusTitle();
    applyTheme();
    installPasteEventTap();

    // Built after launching returns, so that the status item shows without waiting for it.
    later([this] { ensurePanel(); });
    m_store.prepareSearchInIdleTime();
    m_launched = true;
}

void AppDelegate::reportLaunchShortcut(const Shortcut& shortcut, HotkeyAnswer answer) {
    if (answer == HotkeyAnswer::refused) reportRefusedShortcut(shortcut);
    if (answer == HotkeyAnswer::unavailable) reportNoShortcutService();
}

void AppDelegate::reportNoShortcutService() {
    m_platform.files.log(
        "Kelvaro: this desktop gives applications no global shortcut; bind a key of its shortcut "
        "settings to `kelvaro toggle`");
    m_platform.statusItem.showMessage(
        "No global shortcut here",
        "This desktop gives applications no global shortcut. Bind a key of your desktop's "
        "shortcut settings to \"kelvaro toggle\" to open Kelvaro.");
}

void AppDelegate::reportRefusedShortcut(const Shortcut& shortcut) {
    const std::string shown = shortcutText(shortcut.modifiers, shortcut.keyCode, shortcut.label);
    // A refusal is another program holding the keys, or, where the desktop asks the user, the
    // user declining: the words fit both.
    m_platform.files.log("Kelvaro: the shortcut " + shown +
                         " was refused: another program holds it or the desktop declined it; "
                         "record another in Settings > Shortcuts, or bind a key of the desktop "
                         "to `kelvaro toggle`");
    m_platform.statusItem.showMessage(
        "Shortcut " + shown + " unavailable",
        "Another program holds " + shown +
            ", or the desktop declined it. Record another shortcut in Kelvaro's Settings, "
            "Shortcuts tab, or bind a key of "
            "your desktop's shortcut settings to \"kelvaro toggle\".");
}

void AppDelegate::applicationWillTerminate() {
    m_monitor.stopMonitoring();
    m_hotkeys.unregisterHotkey();
    // A large copy whose file is still being written is not lost, nor the last change to the
    // history while its write runs.
    m_store.finishWaitingClips();
    (void)m_store.finishSaving();
}

// Once when saving begins to fail, and again only after a save has succeeded in between: a full
// disk would otherwise bring a message with every copy.
void AppDelegate::reportSaveFailure() {
    const std::string& reason = m_store.saveError();
    if (reason.empty()) return;
    m_platform.statusItem.showMessage(
        "The history could not be saved",
        reason + ". It is kept in memory and saved as soon as that works again.");
}

void AppDelegate::applyChangedSetting(std::string_view key) {
    if (key == keys::maxClips || key == keys::maxTotalSizeMB || key == keys::maxClipSizeKB ||
        key == keys::maxClipSizeMB) {
        m_store.applyStoredLimits();
    } else if (key == keys::privateModeEnabled) {
        const bool enabled = m_settings.privateModeEnabled();
        if (enabled != m_monitor.isPrivateModeEnabled()) m_monitor.setPrivateModeEnabled(enabled);
    } else if (key == keys::ignoredBundleIDs) {
        m_monitor.setUserIgnoredBundleIDs(m_settings.ignoredBundleIDs());
    }
}

void AppDelegate::applyTheme() {
    m_platform.appearance.setAppearance(appearanceOf(m_settings.theme()));
}

void AppDelegate::playCopySoundIfEnabled() {
    if (m_settings.playSoundOnCopy()) playSystemSound(m_settings.copySoundName());
}

void AppDelegate::playSelectSoundIfEnabled() {
    if (m_settings.playSoundOnSelect()) playSystemSound(m_settings.selectSoundName());
}

void AppDelegate::playPasteSoundIfEnabled() {
    if (m_settings.playSoundOnPaste()) playSystemSound(m_settings.pasteSoundName());
}

void AppDelegate::playSystemSound(std::string_view name) {
    (void)m_platform.sounds.play(name);
}

void AppDelegate::togglePrivateMode() {
    m_monitor.setPrivateModeEnabled(!m_monitor.isPrivateModeEnabled());
    updateStatusIcon();
}

void AppDelegate::openMoreApps() {
    (void)m_platform.workspace.openURL(m_config.moreAppsURL);
}

void AppDelegate::installPasteEventTap() {
    m_paste.installPasteEventTap([this] { playPasteSoundIfEnabled(); });
}

void AppDelegate::terminate() {
    m_platform.application.terminate();
}

void AppDelegate::openPreferences() {
    m_preferencesWindow.openPreferences();
    const Window* preferences = m_preferencesWindow.window();
    const Window* panel = m_panelWindows.panel();
    if (preferences && preferences->isVisible() && panel && panel->isVisible() &&
        preferences->frame().intersects(panel->frame())) {
        m_panelWindows.closePanel();
    }
}

}  // namespace kelvaro
