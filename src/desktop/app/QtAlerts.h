#pragma once

#include <QIcon>

#include "platform/Alerts.h"

namespace kelvaro {

// Alerts as message boxes carrying the application's icon, a warning badged with the desktop's
// warning sign. A sheet is a message box that stays open beside the application's windows and
// answers when it is closed.
class QtAlerts final : public Alerts {
public:
    explicit QtAlerts(QIcon applicationIcon) : m_icon(std::move(applicationIcon)) {}

    AlertResponse runModal(const AlertRequest& request) override;
    void beginSheet(Window& parent, const AlertRequest& request, Completion completion) override;

private:
    QIcon m_icon;
};

}  // namespace kelvaro
