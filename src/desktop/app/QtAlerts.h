#pragma once

#include <QIcon>
#include <functional>

#include "platform/Alerts.h"

class QWidget;

namespace kelvaro {

// Alerts as message boxes carrying the application's icon, a warning badged with the desktop's
// warning sign. A sheet is a message box modal to its window only, answering when it is closed.
class QtAlerts final : public Alerts {
public:
    // widgetOf finds the widget that shows a window of the Windows port (null when none does).
    using WidgetOf = std::function<QWidget*(Window&)>;
    QtAlerts(QIcon applicationIcon, WidgetOf widgetOf)
        : m_icon(std::move(applicationIcon)), m_widgetOf(std::move(widgetOf)) {}

    AlertResponse runModal(const AlertRequest& request) override;
    void beginSheet(Window& parent, const AlertRequest& request, Completion completion) override;

private:
    QIcon m_icon;
    WidgetOf m_widgetOf;
};

}  // namespace kelvaro
