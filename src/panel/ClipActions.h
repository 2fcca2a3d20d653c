#pragma once

#include <optional>
#include <string>

#include "capture/ClipItem.h"
#include "capture/ClipboardMonitor.h"
#include "panel/PanelHost.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/ClipStore.h"

namespace kelvaro {

// What a clip in the panel can undergo, whether a row is clicked, its menu used, or a key
// pressed: the row and the key handler only pick the action and the clip.
//
// Every clipboard write here is the application's own and is marked on the monitor right after
// it, so that the monitor never records it as a new copy; the write puts the clip's full text
// (an overflow clip's whole file). Choosing or pasting a file clip never writes the clipboard:
// the file is shown in the file manager instead. Main thread only.
class ClipActions {
public:
    ClipActions(ClipStore& store, ClipboardMonitor& monitor, Pasteboard& pasteboard,
                Workspace& workspace, PanelHost& host);
    ClipActions(const ClipActions&) = delete;
    ClipActions& operator=(const ClipActions&) = delete;

    // A click on a row: selects it, marks it used, writes its full text (or reveals a file), plays
    // the selection sound for a text, and closes the panel. Nothing is pasted.
    void chooseClip(const ClipItem& clip);
    // Marks it used; a file is revealed and the panel closed. Otherwise closes the panel, plays the
    // selection sound, activates the application that was frontmost before the panel opened, and
    // pastes the full text there.
    void pasteClipDirectly(const ClipItem& clip);
    // Writes the full text (a file clip's path); the panel stays open, nothing else changes.
    void copyClip(const ClipItem& clip);
    void togglePin(const ClipItem& clip);
    // The name exactly as typed; an empty one brings back the automatic title.
    void rename(const ClipItem& clip, const std::string& name);
    // Deletes its overflow file, removes it and saves. The selection is left as it was.
    void deleteClip(const ClipItem& clip);
    // Shows an overflow clip's file in the file manager; nothing for other clips.
    void revealOverflowFile(const ClipItem& clip);
    // "Preview": the preview window, placed by the window logic.
    void quickLook(const ClipItem& clip);
    // The pointer entered (with the row's vertical centre, when known) or left a row.
    void hoverChanged(const ClipItem& clip, bool hovering, std::optional<double> rowMidY);
    // The selected row reports where it is, for the preview's placement.
    void selectedRowMoved(double rowMidY);

    // The keyboard's idea of the selection: the selected clip of the filtered list, else its
    // first clip (the list then highlights no row), else none. Valid until the history changes.
    const ClipItem* selectedClip() const;
    // One row up (-1) or down (+1) in the filtered list, without wrapping; a clip that is not an
    // overflow clip is put on the clipboard as it is selected.
    void moveSelection(int delta);
    // Deletes the selected clip and selects the one that followed it, else the new last one.
    void deleteSelectedClip();

private:
    // Clears the clipboard, writes text and marks the write as the application's own; an overflow
    // clip's text is not remembered, as the monitor would never read it back whole.
    void writeOwn(const ClipItem& clip, const std::string& text);
    void reveal(const std::string& path);

    ClipStore& m_store;
    ClipboardMonitor& m_monitor;
    Pasteboard& m_pasteboard;
    Workspace& m_workspace;
    PanelHost& m_host;
};

}  // namespace kelvaro
