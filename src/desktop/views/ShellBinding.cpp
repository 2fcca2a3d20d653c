#include "desktop/views/ShellBinding.h"

#include "desktop/views/SymbolIcons.h"
#include "shell/AppDelegate.h"
#include "shell/StatusItemController.h"

namespace kelvaro {

WindowContents delegateWindowContents(AppDelegate* const& delegate) {
    return WindowContents{
        [&delegate]() -> PanelModel* { return delegate ? delegate->panelModel() : nullptr; },
        [&delegate]() -> std::optional<ClipPreviewContent> {
            if (!delegate || !delegate->panelWindows().previewClip()) return std::nullopt;
            return clipPreviewContent(*delegate->panelWindows().previewClip());
        },
        [&delegate]() -> PreferencesModel* {
            return delegate ? delegate->preferencesModel() : nullptr;
        },
    };
}

QIcon statusItemIcon(const std::string& symbolName) {
    if (symbolName == StatusItemController::kSymbol) return trayIcon(false);
    if (symbolName == StatusItemController::kPrivateSymbol) return trayIcon(true);
    return symbolIcon(symbolName);
}

}  // namespace kelvaro
