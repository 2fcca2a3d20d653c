#pragma once

#include <QAbstractButton>

#include "preferences/HotkeyRecorder.h"

namespace kelvaro {

// The recorder button: the stored shortcut, or "Recording… (Esc to cancel)", on the rounded
// rectangle the model describes.
class HotkeyRecorderButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit HotkeyRecorderButton(HotkeyRecorder& model, QWidget* parent = nullptr);

    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HotkeyRecorder& m_model;
    RecorderButtonLook m_look;
};

}  // namespace kelvaro
