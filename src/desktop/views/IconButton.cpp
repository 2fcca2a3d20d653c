#include "desktop/views/IconButton.h"

#include <QPainter>

#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"

namespace kelvaro {

IconButton::IconButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(sizeHint());
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void IconButton::setState(const IconButtonState& state) {
    m_state = state;
    setToolTip(toQString(state.tooltip));
    setAccessibleName(toQString(state.tooltip.empty() ? state.symbol : state.tooltip));
    update();
}

QSize IconButton::sizeHint() const {
    const int side = static_cast<int>(panel_metrics::iconButtonSize);
    return {side, side};
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
    if (isEnabled() && (m_hovered || isDown())) {
        // A faint square under the pointer says the whole frame is the button.
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            resolveColor(Color::named(ColorRole::primary, isDown() ? 0.12 : 0.06), scheme));
        painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 6, 6);
    }
    const int symbolSize = static_cast<int>(panel_metrics::iconSymbolSize + 1);
    QColor color = resolveColor(m_state.color, scheme);
    if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.35f);
    const QPixmap glyph = symbolPixmap(m_state.symbol, symbolSize, color, devicePixelRatioF());
    const QPoint topLeft((width() - symbolSize) / 2, (height() - symbolSize) / 2);
    painter.drawPixmap(topLeft, glyph);
}

void IconButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace kelvaro
