#pragma once

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace kelvaro {

// Covers the list while a tab switch runs: the panel's background with a small spinning
// indicator at 60 % in its centre. It fades in and out and lets the mouse through to the list.
class SwitchingOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit SwitchingOverlay(QWidget* parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_shown = false;
    QVariantAnimation m_fade;
    QTimer m_spin;
    int m_angle = 0;
};

}  // namespace kelvaro
