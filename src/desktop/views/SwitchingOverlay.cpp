#include "desktop/views/SwitchingOverlay.h"

#include <QPainter>

#include "desktop/views/ViewStyle.h"

namespace kelvaro {
namespace {
constexpr int kFadeInMs = 200;
constexpr int kFadeOutMs = static_cast<int>(panel_metrics::tabOverlayFadeOut * 1000);
constexpr int kSpinnerSize = 16;
}  // namespace

SwitchingOverlay::SwitchingOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_fade.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_shown) {
            m_spin.stop();
            hide();
        }
    });
    m_spin.setInterval(16);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
    hide();
}

void SwitchingOverlay::setShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    const double from = m_fade.state() == QAbstractAnimation::Running
                            ? m_fade.currentValue().toDouble()
                            : (shown ? 0.0 : 1.0);
    m_fade.stop();
    m_fade.setStartValue(from);
    m_fade.setEndValue(shown ? 1.0 : 0.0);
    m_fade.setDuration(shown ? kFadeInMs : kFadeOutMs);
    if (shown) {
        show();
        raise();
        m_spin.start();
    }
    m_fade.start();
}

void SwitchingOverlay::paintEvent(QPaintEvent*) {
    const double opacity = m_fade.state() == QAbstractAnimation::Running
                               ? m_fade.currentValue().toDouble()
                               : (m_shown ? 1.0 : 0.0);
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    QColor veil = floatingBackground(colorSchemeOf(*this));
    veil.setAlpha(235);
    painter.fillRect(rect(), veil);

    painter.setOpacity(opacity * panel_metrics::switchingSpinnerOpacity);
    const QRectF spinner(width() / 2.0 - kSpinnerSize / 2.0, height() / 2.0 - kSpinnerSize / 2.0,
                         kSpinnerSize, kSpinnerSize);
    painter.setPen(QPen(resolveColor(Color::named(ColorRole::primary), colorSchemeOf(*this)), 2,
                        Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(spinner, -m_angle * 16, 270 * 16);
}

}  // namespace kelvaro
