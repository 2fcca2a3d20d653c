#pragma once

#include <QAbstractButton>
#include <string>

#include "panel/PanelHeader.h"

namespace kelvaro {

// One of the panel's icon buttons: the symbol at 13 points in a 28 × 28 frame that is clickable
// as a whole, with no bezel.
class IconButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit IconButton(QWidget* parent = nullptr);

    void setState(const IconButtonState& state);
    const std::string& symbol() const { return m_state.symbol; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    IconButtonState m_state;
    bool m_hovered = false;
};

}  // namespace kelvaro
