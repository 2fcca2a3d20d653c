#pragma once

#include <QWidget>

#include "panel/PanelHeader.h"

namespace kelvaro {

class IconButton;

// The header row: the status dot, the title, the "PRIVATE" badge while private mode is on, and
// the lock and preferences buttons at the right.
class PanelHeaderBar final : public QWidget {
    Q_OBJECT
public:
    explicit PanelHeaderBar(QWidget* parent = nullptr);

    void setState(const PanelHeaderState& state);
    IconButton& lockButton() { return *m_lock; }
    IconButton& preferencesButton() { return *m_preferences; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelHeaderState m_state;
    IconButton* m_lock;
    IconButton* m_preferences;
};

}  // namespace kelvaro
