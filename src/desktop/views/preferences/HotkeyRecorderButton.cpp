#include "desktop/views/preferences/HotkeyRecorderButton.h"

#include <QPainter>

#include "desktop/views/ViewStyle.h"

namespace kelvaro {

HotkeyRecorderButton::HotkeyRecorderButton(HotkeyRecorder& model, QWidget* parent)
    : QAbstractButton(parent), m_model(model) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { m_model.click(); });
    refresh();
}

void HotkeyRecorderButton::refresh() {
    m_look = m_model.buttonLook();
    setText(toQString(m_model.buttonText()));
    setFont(resolveFont(m_look.font));
    setMinimumWidth(sizeHint().width());
    updateGeometry();
    update();
}

QSize HotkeyRecorderButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width =
        metrics.horizontalAdvance(text()) + 2 * static_cast<int>(recorder_metrics::horizontalInset);
    return {std::max(width, static_cast<int>(recorder_metrics::minimumWidth)),
            metrics.height() + 2 * static_cast<int>(recorder_metrics::verticalInset)};
}

void HotkeyRecorderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
    const double inset = m_look.outlineWidth / 2;
    const QColor outline = resolveColor(m_look.outline, scheme);
    painter.setPen(outline.alpha() > 0 && m_look.outlineWidth > 0
                       ? QPen(outline, m_look.outlineWidth)
                       : QPen(Qt::NoPen));
    painter.setBrush(resolveColor(m_look.fill, scheme));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                            recorder_metrics::cornerRadius, recorder_metrics::cornerRadius);
    painter.setPen(resolveColor(Color::named(ColorRole::primary), scheme));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace kelvaro
