#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ClipboardMonitor.h"
#include "keyboard/HotkeyManager.h"
#include "panel/PanelHost.h"
#include "panel/PanelModel.h"
#include "platform/Platform.h"
#include "platform/Signal.h"
#include "preferences/PreferencesModel.h"
#include "settings/Settings.h"
#include "shell/PanelWindowController.h"
#include "shell/PasteService.h"
#include "shell/PreferencesWindowController.h"
#include "shell/ShellConfig.h"
#include "shell/StatusItemController.h"
#include "shell/UpdateChecker.h"
#include "store/ClipStore.h"

namespace kelvaro {

// The running application: owns everything that lives for the whole run and wires it together.
// Creating it creates the store (which loads the history) and the clipboard monitor (which reads
// its settings) and nothing else; applicationDidFinishLaunching connects the rest. Everything
// runs on the main thread.
//
// It is the host of the panel's and the preferences' models, and owns them:
// - panelModel() exists from the moment the panel is built (one main-queue turn after launch),
//   before its window is created, so that the backend binds the panel window to it;
// - preferencesModel() exists from the first opening of the preferences, likewise before its
//   window; its tab selection is preferencesWindow().tabSelection();
// - the preview window shows panelWindows().previewClip(), rebuilt on previewChanged;
//   panelWindows().panelVisibilityChanged tells when the panel was shown or hidden.
// The panel observes the store's selectedClipID and panelOpenCount, both set one turn after
// each opening.
class AppDelegate final : public PanelHost {
public:
    // A notification's title and text.
    struct Notice {
        std::string title, body;
    };

    // output receives the few lines meant for standard output (a login item that failed).
    // The history is taken from the preload when one is given (read while the platform started).
    AppDelegate(Platform platform, ShellConfig config, PreferencesModel::OutputLine output = {},
                HistoryPreload* preload = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The running delegate: set as the first step of launching, empty before. Code that uses it
    // treats an empty pointer as nothing to do.
    static AppDelegate* shared();

    // The launch steps, in order: shared set; accessory; accessibility prompt; status item with
    // the private-mode symbol; new clips go to the store, then the copy sound; polling starts;
    // the shortcut toggles the panel and is registered (a refusal is reported, and the status
    // item still opens the panel); the status title follows the history, the title and the
    // appearance follow every settings change; title and appearance set once; the paste-sound
    // watch; and one main-queue turn later the panel is built, so that the status item shows
    // without waiting.
    void applicationDidFinishLaunching();
    // Stops polling and releases the shortcut. Nothing is saved: every change already was.
    void applicationWillTerminate();

    // Applies a setting that the running application otherwise reads only at start, after its
    // key changed: the three limits (trimming as the preferences do), private mode and the
    // user's ignore list. A change the application made itself finds nothing to do.
    void applyChangedSetting(std::string_view key);
    // The application's appearance from the theme setting, read at each call.
    void applyTheme();
    // Each reads its two settings at each call; a disabled sound plays nothing.
    void playCopySoundIfEnabled();
    void playSelectSoundIfEnabled() override;
    void playPasteSoundIfEnabled();
    // One sound at a time: starting one releases the one before. Unknown names play nothing.
    void playSystemSound(std::string_view name);

    // Status item and its menu.
    void updateStatusTitle() { m_statusItem.updateStatusTitle(); }
    void updateStatusIcon() { m_statusItem.updateStatusIcon(); }
    void togglePrivateMode();
    void checkForUpdatesMenu() { checkForUpdates(); }
    // The maker's page of its other applications, in the browser.
    void openMoreApps() override;
    // Toggles the preferences window. Opened where it cannot go beside the panel (a small screen),
    // it would open under the floating panel: the panel closes instead.
    void openPreferences() override;
    void selectSettingsTab(std::string_view identifier) {
        m_preferencesWindow.selectSettingsTab(identifier);
    }

    // Panel and preview.
    void ensurePanel() { m_panelWindows.ensurePanel(); }
    void openPanel() { m_panelWindows.openPanel(); }
    void closePanel() override { m_panelWindows.closePanel(); }
    void togglePanel() { m_panelWindows.togglePanel(); }
    void showPreview(const ClipItem& clip, std::optional<double> rowMidY) override {
        m_panelWindows.showPreview(clip, rowMidY);
    }
    void hidePreview() override { m_panelWindows.hidePreview(); }
    bool isPreviewVisible() const override { return m_panelWindows.isPreviewVisible(); }

    // Pasting.
    std::optional<RunningApp> takePreviousApp() override {
        return m_panelWindows.takePreviousApp();
    }
    const std::optional<RunningApp>& previousApp() const { return m_panelWindows.previousApp(); }
    void pasteText(const std::string& text) override { m_paste.pasteText(text); }
    void sendPasteKeystroke() { m_paste.sendPasteKeystroke(); }
    void installPasteEventTap();

    bool offersUpdateCheck() const override { return m_config.updateCheck; }
    // Does nothing in a build without the update check: it never contacts the network.
    void checkForUpdates() override {
        if (m_config.updateCheck) m_updateChecker.checkForUpdates();
    }
    // Ends the application; the termination steps run before the process exits.
    void terminate() override;

    ClipStore& clipStore() { return m_store; }
    ClipboardMonitor& clipboardMonitor() { return m_monitor; }
    HotkeyManager& hotkeyManager() { return m_hotkeys; }
    Settings& settings() { return m_settings; }
    const Platform& platform() const { return m_platform; }
    const ShellConfig& config() const { return m_config; }
    PanelWindowController& panelWindows() { return m_panelWindows; }
    PreferencesWindowController& preferencesWindow() { return m_preferencesWindow; }
    StatusItemController& statusItem() { return m_statusItem; }
    UpdateChecker& updateChecker() { return m_updateChecker; }
    PasteService& paste() { return m_paste; }
    // Null until built (see above).
    PanelModel* panelModel() { return m_panelModel.get(); }
    PreferencesModel* preferencesModel() { return m_preferencesModel.get(); }
    bool isLaunched() const { return m_launched; }

private:
    void reportSaveFailure();
    // What the user is told of the answer to the shortcut registered at launch: nothing when it
    // was granted, else one line on standard error and a notification saying what they can do.
    void reportLaunchShortcut(const Shortcut& shortcut, HotkeyAnswer answer);
    void reportRefusedShortcut(const Shortcut& shortcut);
    void reportNoShortcutService();

    Platform m_platform;
    ShellConfig m_config;
    Settings m_settings;
    ClipStore m_store;
    ClipboardMonitor m_monitor;
    HotkeyManager m_hotkeys;
    PasteService m_paste;
    StatusItemController m_statusItem;
    PanelWindowController m_panelWindows;
    PreferencesWindowController m_preferencesWindow;
    UpdateChecker m_updateChecker;
    PreferencesModel::OutputLine m_output;
    std::unique_ptr<PanelModel> m_panelModel;
    std::unique_ptr<PreferencesModel> m_preferencesModel;

    // The subscriptions of launching; they live as long as the delegate.
    std::vector<Subscription> m_cancellables;
    // Waits for a desktop that answers the launch's shortcut later.
    Subscription m_launchShortcutAnswer;
    bool m_launched = false;
    LifetimeToken m_lifetime;
};

// What the user is told when a clip alone is larger than the history's total-size limit.
AppDelegate::Notice tooLargeForHistoryNotice(std::int64_t byteCount, std::int64_t maxTotalSizeMB);
// What the user is told when one copy held more files than the history holds clips.
AppDelegate::Notice filesLeftOutNotice(std::size_t copied, std::size_t leftOut);

}  // namespace kelvaro
