#pragma once

#include <QLabel>

#include "panel/PanelStyle.h"

namespace kelvaro {

// A label whose text colour is one of the core's colours, resolved again whenever the
// application turns light or dark.
class ColoredLabel final : public QLabel {
    Q_OBJECT
public:
    ColoredLabel(const QString& text, const Color& color, QWidget* parent = nullptr);

    void setColor(const Color& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    Color m_color;
};

}  // namespace kelvaro
