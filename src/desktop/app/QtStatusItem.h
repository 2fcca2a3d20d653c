#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

#include "platform/StatusItem.h"

namespace kelvaro {

// The status item as a tray icon (StatusNotifierItem or XEmbed, whichever the desktop offers).
// Where the tray reports no geometry for the icon, a small rectangle at the pointer stands in
// for it, so the panel still opens beside the click. Without any tray the application runs on:
// show() says so once on standard error, and the panel is reached by the shortcut or
// `kelvaro toggle`.
class QtStatusItem final : public QObject, public StatusItem {
public:
    // icon draws a symbol name as the tray's image.
    using SymbolIcon = std::function<QIcon(const std::string& symbolName)>;
    explicit QtStatusItem(SymbolIcon icon);

    void show() override;
    void setImage(const std::string& symbolName,
                  const std::string& accessibilityDescription) override;
    void setTitle(const std::string& title) override;
    void setToolTip(const std::string& toolTip) override;
    void popUpMenu(const Menu& menu) override;
    std::optional<Rect> iconFrame() const override;
    void showMessage(const std::string& title, const std::string& body) override;

    // Whether a tray showed the icon.
    bool isShownInTray() const { return m_tray.isVisible(); }

    // The icon with the title drawn on it: a count badge in the lower right corner, sized to
    // stay readable at tray sizes. An empty title gives the icon unchanged.
    static QIcon badged(const QIcon& icon, const QString& title);

private:
    void updateIcon();

    SymbolIcon m_icon;
    QIcon m_image;  // the symbol's icon, before the badge
    QSystemTrayIcon m_tray;
    std::string m_title;
    bool m_reportedMissingTray = false;
    bool m_showRequested = false;
};

}  // namespace kelvaro
