#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "panel/ClipPreview.h"
#include "platform/Windows.h"

class QWidget;
class QWindow;

namespace kelvaro {

class PanelModel;
class PreferencesModel;

// What the windows show, asked for when a window is built or shown, so the composition root may
// create the models before or after the windows. Each returns null (or nothing) while its model
// does not exist yet. The preview's content is read again at every showing of the preview.
struct WindowContents {
    std::function<PanelModel*()> panel;
    // The clip the preview shows at this showing.
    std::function<std::optional<ClipPreviewContent>()> preview;
    std::function<PreferencesModel*()> preferences;
};

// The Windows port on Qt widgets: the panel and the preview are borderless floating windows
// drawing the panel's models, the preferences an ordinary titled window whose close button only
// hides it. The windows live as long as this object.
class QtWindows final : public QObject, public Windows {
    Q_OBJECT
public:
    explicit QtWindows(WindowContents contents, QObject* parent = nullptr);
    ~QtWindows() override;

    Window& createWindow(const WindowSpec& spec) override;
    Window* window(WindowRole role) override;
    Window* keyWindow() override;
    // Seen here as the application losing the keyboard to another application's window while
    // the watch lives: on X11 a click elsewhere moves the focus there. A watch counts a loss only
    // after one of the application's windows has had the keyboard since it was installed, since
    // Qt reports a loss late: the loss that ended the panel's last showing may arrive after the
    // panel opened again.
    [[nodiscard]] Subscription installOutsideClickMonitor(std::function<void()> onClick) override;

    // The widget of a role's window, null before it was created.
    QWidget* widget(WindowRole role) const;

    // Hides the windows and drops what they show. The views use their models until then, so the
    // composition root calls this before the models go (the application delegate owns them,
    // and the windows outlive it); a window shown afterwards binds its content afresh.
    void clearContents();

private:
    class QtWindow;
    void bindContent(QtWindow& window);

    WindowContents m_contents;
    std::map<WindowRole, std::unique_ptr<QtWindow>> m_windows;
    struct OutsideClickWatch {
        std::function<void()> onClick;
        bool armed = false;
    };
    bool isOwnWindow(const QWindow* window) const;

    std::map<std::uint64_t, OutsideClickWatch> m_outsideClickWatches;
    std::uint64_t m_nextWatch = 0;
};

}  // namespace kelvaro
