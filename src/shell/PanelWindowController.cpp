#include "shell/PanelWindowController.h"

#include "panel/ClipPreview.h"
#include "shell/WindowPlacement.h"

namespace kelvaro {

namespace {

Point centreOf(const Rect& rect) {
    return {rect.midX(), rect.midY()};
}

}  // namespace

PanelWindowController::PanelWindowController(Platform platform, Settings& settings,
                                             ClipStore& store, ClipboardMonitor& monitor,
                                             ContentBuilder buildContent)
    : m_platform(platform),
      m_settings(settings),
      m_store(store),
      m_monitor(monitor),
      m_buildContent(std::move(buildContent)) {}

void PanelWindowController::ensurePanel() {
    if (m_panel) return;
    // The content exists before its window, so that the backend binds it when it builds the
    // window.
    if (m_buildContent) m_buildContent();
    m_panel = &m_platform.windows.createWindow(
        {WindowRole::panel, {placement::kPanelWidth, placement::kPanelInitialHeight}, {}});
}

void PanelWindowController::openPanel() {
    // Before this application activates itself: the application the user was working in.
    m_previousApp = m_platform.workspace.frontmostApplication();
    ensurePanel();

    // An icon not placed on any screen counts as sitting at the origin; the clamping keeps the
    // panel on the screen.
    const Rect icon = m_platform.statusItem.iconFrame().value_or(Rect{});
    const Rect visible = placement::visibleFrameAt(m_platform.screens, centreOf(icon));
    const double height = placement::panelHeight(m_store.clips().size(), visible);
    m_panel->setFrame(placement::panelFrame(icon, visible, height, m_settings.panelAlignment()));

    const std::optional<Uuid> selection = initialSelection();
    m_platform.application.activateIgnoringOtherApps();
    m_panel->makeKeyAndOrderFront();
    m_platform.scheduler.post([this, selection, alive = m_lifetime.watch()] {
        if (alive.expired()) return;
        m_store.setSelectedClipID(selection);
        m_store.raisePanelOpenCount();
        if (m_panel) m_panel->clearFocus();
        m_monitor.checkClipboard();
    });
    // Clicks in this application's own windows (panel, preview, preferences) are not seen.
    m_outsideClickMonitor = m_platform.windows.installOutsideClickMonitor([this] { closePanel(); });
    panelVisibilityChanged.emit(true);
}

// The clip whose text is on the clipboard, else the clip used last, else the newest clip.
std::optional<Uuid> PanelWindowController::initialSelection() {
    const auto& clips = m_store.clips();
    if (const std::optional<std::string> text = m_monitor.clipboardText()) {
        for (const ClipItem& clip : clips) {
            if (clip.text == *text) return clip.id;
        }
    }
    // A last-used id that no longer names a clip is still handed on; the panel then treats its
    // first row as selected.
    if (auto lastUsed = m_store.lastUsedID()) return lastUsed;
    if (!clips.empty()) return clips.front().id;
    return std::nullopt;
}

void PanelWindowController::closePanel() {
    if (m_preview) m_preview->hide();
    m_outsideClickMonitor.reset();
    if (m_panel) {
        const bool wasVisible = m_panel->isVisible();
        m_panel->hide();
        if (wasVisible) panelVisibilityChanged.emit(false);
    }
}

void PanelWindowController::togglePanel() {
    if (isPanelVisible()) {
        closePanel();
    } else {
        openPanel();
    }
}

void PanelWindowController::showPreview(const ClipItem& clip, std::optional<double> rowMidY) {
    if (!m_panel) return;
    // Measured on the text and in the font the preview shows.
    const ClipPreviewContent content = clipPreviewContent(clip);
    const double measured = m_platform.textMeasurer.textHeight(
        content.text, content.monospaced ? TextFont::monospaced : TextFont::system,
        content.font.size, placement::kPreviewTextWidth);

    const Rect panelFrame = m_panel->frame();
    const Rect visible = placement::visibleFrameAt(m_platform.screens, centreOf(panelFrame));
    const double height = placement::previewHeight(measured, visible);
    if (!m_preview) {
        m_preview = &m_platform.windows.createWindow(
            {WindowRole::preview, {placement::kPreviewWidth, height}, {}});
    }
    m_preview->setFrame(placement::previewFrame(panelFrame, visible, height,
                                                m_settings.previewSide(),
                                                m_settings.previewPosition(), rowMidY));
    m_previewClip = clip;
    previewChanged.emit();
    // In front without the keyboard, so that the panel keeps taking keys.
    m_preview->orderFrontRegardless();
}

void PanelWindowController::hidePreview() {
    if (m_preview) m_preview->hide();
}

std::optional<RunningApp> PanelWindowController::takePreviousApp() {
    return std::exchange(m_previousApp, std::nullopt);
}

}  // namespace kelvaro
