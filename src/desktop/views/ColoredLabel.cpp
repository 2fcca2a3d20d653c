#include "desktop/views/ColoredLabel.h"

#include <QApplication>
#include <QEvent>

#include "desktop/views/ViewStyle.h"

namespace kelvaro {

ColoredLabel::ColoredLabel(const QString& text, const Color& color, QWidget* parent)
    : QLabel(text, parent), m_color(color) {
    applyColor();
}

void ColoredLabel::setColor(const Color& color) {
    m_color = color;
    applyColor();
}

// The application's palette decides the scheme: while it changes, windows and labels learn of
// it in no fixed order.
void ColoredLabel::applyColor() {
    const QColor wanted = resolveColor(m_color, colorSchemeOf(QApplication::palette()));
    if (palette().color(QPalette::WindowText) == wanted) return;
    QPalette colored = palette();
    colored.setColor(QPalette::WindowText, wanted);
    setPalette(colored);
}

void ColoredLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        applyColor();
    }
    QLabel::changeEvent(event);
}

}  // namespace kelvaro
