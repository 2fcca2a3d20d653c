#pragma once

#include <functional>
#include <optional>

#include "capture/ClipItem.h"
#include "capture/ClipboardMonitor.h"
#include "platform/Platform.h"
#include "platform/Signal.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {

// The history panel and the preview window beside it: when they are built, how big they are,
// where they go, and what happens at each opening. Each window is built once, then only shown
// and hidden; their content is drawn by the backend from the panel's models and previewClip().
class PanelWindowController {
public:
    // Builds the panel's content (its models), once, right before the panel window is created.
    using ContentBuilder = std::function<void()>;

    PanelWindowController(Platform platform, Settings& settings, ClipStore& store,
                          ClipboardMonitor& monitor, ContentBuilder buildContent = {});
    PanelWindowController(const PanelWindowController&) = delete;
    PanelWindowController& operator=(const PanelWindowController&) = delete;

    // Builds the panel window if it is not built yet.
    void ensurePanel();
    // Remembers the frontmost application first, then sizes the panel to the history and places
    // it at the status icon, preselects a clip, activates this application and shows the panel
    // with the keyboard. On the next main-queue turn it sets the store's selection, raises the
    // store's panelOpenCount, clears the panel's focus and polls the clipboard once, so that a
    // copy made just before is listed. While open, a click in another application closes it.
    void openPanel();
    // Hides the preview and the panel and stops watching outside clicks. The store keeps its
    // search, tab and selection; the previous application is left as it was.
    void closePanel();
    // Closes the panel when it is visible, opens it otherwise.
    void togglePanel();

    // Shows clip in the preview beside the panel, sized to its text (the first 200 lines and
    // 16 KB, in the monospaced font for code), without taking the keyboard from the panel.
    // rowMidY is the vertical centre of the clip's row, in points down from the panel's top.
    // Nothing happens while there is no panel.
    void showPreview(const ClipItem& clip, std::optional<double> rowMidY);
    void hidePreview();

    bool isPanelVisible() const { return m_panel && m_panel->isVisible(); }
    bool isPreviewVisible() const { return m_preview && m_preview->isVisible(); }
    Window* panel() const { return m_panel; }
    Window* previewWindow() const { return m_preview; }
    bool isWatchingOutsideClicks() const { return static_cast<bool>(m_outsideClickMonitor); }

    // The application that was frontmost when the panel last opened.
    const std::optional<RunningApp>& previousApp() const { return m_previousApp; }
    // Takes it, leaving none, as a paste does.
    std::optional<RunningApp> takePreviousApp();

    // The clip the preview shows; none before the first preview. Replaced at every showing.
    const std::optional<ClipItem>& previewClip() const { return m_previewClip; }

    // The preview's clip changed: the backend builds the preview's content afresh.
    Signal<> previewChanged;
    // The panel was shown (true) or hidden (false) by openPanel or closePanel.
    Signal<bool> panelVisibilityChanged;

private:
    std::optional<Uuid> initialSelection();

    Platform m_platform;
    Settings& m_settings;
    ClipStore& m_store;
    ClipboardMonitor& m_monitor;
    ContentBuilder m_buildContent;

    Window* m_panel = nullptr;
    Window* m_preview = nullptr;
    Subscription m_outsideClickMonitor;
    std::optional<RunningApp> m_previousApp;
    std::optional<ClipItem> m_previewClip;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
