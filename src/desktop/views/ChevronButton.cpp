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
    refresh();
}

QSize ChevronButton::capsuleSize() {
    return {static_cast<int>(panel_metrics::chevronWidth),
            static_cast<int>(panel_metrics::chevronHeight)};
}

void ChevronButton::refresh() {
    m_state = m_scroller.state(m_edge);
    setVisible(m_state.visible);
    update();
}

void ChevronButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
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
    painter.setBrush(resolveColor(m_state.fill, scheme));
    painter.drawRoundedRect(capsule, radius, radius);
    const double half = 0.25;
    painter.setPen(QPen(resolveColor(m_state.border, scheme), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule.adjusted(half, half, -half, -half), radius - half,
                            radius - half);

    const QPixmap glyph =
        symbolPixmap(m_state.symbol, kSymbolSize, resolveColor(m_state.symbolColor, scheme),
                     devicePixelRatioF());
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
