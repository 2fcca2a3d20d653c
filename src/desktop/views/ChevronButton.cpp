#include "desktop/views/ChevronButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"

namespace kelvaro {
namespace {
constexpr int kShadowRoom = 4;  // around the capsule, for its shadow
constexpr int kSymbolSize = 11;
}  // namespace

ChevronButton::ChevronButton(ChevronScroller& scroller, ChevronEdge edge, QWidget* parent)
    : QWidget(parent), m_scroller(scroller), m_edge(edge) {
    setFixedSize(capsuleSize() + QSize(2 * kShadowRoom, 2 * kShadowRoom));
    setAttribute(Qt::WA_TranslucentBackground);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    m_transition.setDuration(static_cast<int>(panel_metrics::chevronHoverAnimation * 1000));
    m_transition.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this] { update(); });
    refresh();
    m_previous = m_state;
}

QSize ChevronButton::capsuleSize() {
    return {static_cast<int>(panel_metrics::chevronWidth),
            static_cast<int>(panel_metrics::chevronHeight)};
}

void ChevronButton::refresh() {
    const ChevronState next = m_scroller.state(m_edge);
    if (next.hovered != m_state.hovered && isVisible()) {
        m_previous = m_state;
        m_transition.stop();
        m_transition.start();
    }
    m_state = next;
    setVisible(m_state.visible);
    update();
}

void ChevronButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
    // Between the look before the hovered state changed and the look now.
    const double t = m_transition.state() == QAbstractAnimation::Running
                         ? m_transition.currentValue().toDouble()
                         : 1.0;
    const auto blend = [&](const Color& from, const Color& to) {
        const QColor a = resolveColor(from, scheme), b = resolveColor(to, scheme);
        return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                                static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    };
    const QRectF capsule(kShadowRoom, kShadowRoom, capsuleSize().width(), capsuleSize().height());
    const double radius = capsule.height() / 2;

    // A soft shadow of black at 12 %, one point down.
    for (int i = 3; i >= 1; --i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(capsule.adjusted(-i / 2.0, 1 - i / 2.0 + 1, i / 2.0, i / 2.0 + 1),
                                radius + i / 2.0, radius + i / 2.0);
    }
    // The thin material under the fill: the panel's background, letting the rows show through.
    QColor material = floatingBackground(scheme);
    material.setAlpha(190);
    painter.setBrush(material);
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setBrush(blend(m_previous.fill, m_state.fill));
    painter.drawRoundedRect(capsule, radius, radius);
    const double half = 0.25;
    painter.setPen(QPen(blend(m_previous.border, m_state.border), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule.adjusted(half, half, -half, -half), radius - half,
                            radius - half);

    const QPixmap glyph =
        symbolPixmap(m_state.symbol, kSymbolSize,
                     blend(m_previous.symbolColor, m_state.symbolColor), devicePixelRatioF());
    painter.drawPixmap(QPointF(std::round(capsule.center().x() - kSymbolSize / 2.0),
                               std::round(capsule.center().y() - kSymbolSize / 2.0)),
                       glyph);
}

void ChevronButton::enterEvent(QEnterEvent*) {
    m_pointerInside = true;
    m_scroller.hoverChanged(m_edge, true);
}

void ChevronButton::leaveEvent(QEvent*) {
    if (!std::exchange(m_pointerInside, false)) return;
    m_scroller.hoverChanged(m_edge, false);
}

void ChevronButton::hideEvent(QHideEvent*) {
    if (std::exchange(m_pointerInside, false)) m_scroller.hoverChanged(m_edge, false);
}

void ChevronButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_scroller.clicked(m_edge);
    }
}

}  // namespace kelvaro
