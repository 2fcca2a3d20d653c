#pragma once

#include <QAbstractButton>

namespace kelvaro {

// An on/off switch: a small rounded track, in the accent colour while on, with a round knob.
class SwitchButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelvaro
