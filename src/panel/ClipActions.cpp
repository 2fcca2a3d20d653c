#include "panel/ClipActions.h"

#include <algorithm>

namespace kelvaro {

namespace {
std::optional<std::size_t> positionOf(const std::vector<const ClipItem*>& list,
                                      const std::optional<Uuid>& id) {
    if (!id) return std::nullopt;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const ClipItem* clip) { return clip->id == *id; });
    if (it == list.end()) return std::nullopt;
    return static_cast<std::size_t>(it - list.begin());
}
}  // namespace

ClipActions::ClipActions(ClipStore& store, ClipboardMonitor& monitor, Pasteboard& pasteboard,
                         Workspace& workspace, PanelHost& host)
    : m_store(store),
      m_monitor(monitor),
      m_pasteboard(pasteboard),
      m_workspace(workspace),
      m_host(host) {}

void ClipActions::writeOwn(const ClipItem& clip, const std::string& text) {
    m_pasteboard.setPlainText(text);
    m_monitor.markOwnWrite(clip.isOverflow ? std::nullopt : std::optional<std::string>(text));
}

void ClipActions::reveal(const std::string& path) {
    m_workspace.revealFile(std::filesystem::path(path));
}

void ClipActions::chooseClip(const ClipItem& item) {
    const ClipItem clip = item;  // the store may change under a reference into it
    m_store.setSelectedClipID(clip.id);
    m_store.markUsed(clip.id);
    if (clip.type == ClipType::file) {
        reveal(clip.text);
        m_host.closePanel();
        return;
    }
    writeOwn(clip, m_store.clipFullText(clip));
    m_host.playSelectSoundIfEnabled();
    m_host.closePanel();
}

void ClipActions::pasteClipDirectly(const ClipItem& item) {
    const ClipItem clip = item;
    m_store.markUsed(clip.id);
    if (clip.type == ClipType::file) {
        reveal(clip.text);
        m_host.closePanel();
        return;
    }
    const std::optional<RunningApp> target = m_host.takePreviousApp();
    m_host.closePanel();
    const std::string text = m_store.clipFullText(clip);
    m_host.playSelectSoundIfEnabled();
    if (target) m_workspace.activate(*target);
    // The paste step writes the clipboard before it returns; the mark reads the count after it.
    m_host.pasteText(text);
    m_monitor.markOwnWrite(clip.isOverflow ? std::nullopt : std::optional<std::string>(text));
}

void ClipActions::copyClip(const ClipItem& clip) {
    writeOwn(clip, m_store.clipFullText(clip));
}

void ClipActions::togglePin(const ClipItem& clip) {
    m_store.togglePin(clip.id);
}

void ClipActions::rename(const ClipItem& clip, const std::string& name) {
    m_store.renameClip(clip.id, name);
}

void ClipActions::deleteClip(const ClipItem& clip) {
    // A copy of the id: the clip it belongs to may be the store's own, which the deletion removes.
    m_store.deleteClip(Uuid(clip.id));
}

void ClipActions::revealOverflowFile(const ClipItem& clip) {
    if (clip.isOverflow && clip.overflowPath) reveal(*clip.overflowPath);
}

void ClipActions::quickLook(const ClipItem& clip) {
    m_host.showPreview(clip, std::nullopt);
}

void ClipActions::hoverChanged(const ClipItem& clip, bool hovering, std::optional<double> rowMidY) {
    if (!hovering) {
        m_host.hidePreview();
        return;
    }
    if (rowMidY) m_store.setSelectedRowMidY(*rowMidY);
    m_host.showPreview(clip, rowMidY);
}

void ClipActions::selectedRowMoved(double rowMidY) {
    m_store.setSelectedRowMidY(rowMidY);
}

const ClipItem* ClipActions::selectedClip() const {
    const auto list = m_store.filteredClips();
    if (list.empty()) return nullptr;
    const auto position = positionOf(list, m_store.selectedClipID());
    return list[position.value_or(0)];
}

void ClipActions::moveSelection(int delta) {
    const auto list = m_store.filteredClips();
    if (list.empty()) return;
    const auto current = static_cast<long>(positionOf(list, m_store.selectedClipID()).value_or(0));
    const auto next = static_cast<std::size_t>(
        std::clamp(current + delta, 0L, static_cast<long>(list.size()) - 1));
    const ClipItem clip = *list[next];
    m_store.setSelectedClipID(clip.id);
    if (!clip.isOverflow) writeOwn(clip, clip.text);
}

void ClipActions::deleteSelectedClip() {
    const auto list = m_store.filteredClips();
    if (list.empty()) return;
    const std::size_t position = positionOf(list, m_store.selectedClipID()).value_or(0);
    m_store.deleteClip(Uuid(list[position]->id));
    const auto after = m_store.filteredClips();
    if (position < after.size()) {
        m_store.setSelectedClipID(after[position]->id);
    } else if (!after.empty()) {
        m_store.setSelectedClipID(after.back()->id);
    } else {
        m_store.setSelectedClipID(std::nullopt);
    }
}

}  // namespace kelvaro
