#include "desktop/views/PanelHeaderBar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "desktop/views/IconButton.h"
#include "desktop/views/ViewStyle.h"

namespace kelvaro {

PanelHeaderBar::PanelHeaderBar(QWidget* parent)
    : QWidget(parent), m_lock(new IconButton(this)), m_preferences(new IconButton(this)) {
    setFixedHeight(static_cast<int>(panel_metrics::headerHeight));
    auto* layout = new QHBoxLayout(this);
    const int inset = static_cast<int>(panel_metrics::headerInset);
    // The icon buttons' 28-point frames reach past the symbols; pull them to the inset line.
    layout->setContentsMargins(inset, 0, inset - 7, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_lock);
    layout->addWidget(m_preferences);
}

void PanelHeaderBar::setState(const PanelHeaderState& state) {
    m_state = state;
    m_lock->setState(state.lockButton);
    m_preferences->setState(state.preferencesButton);
    update();
}

void PanelHeaderBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
    const double spacing = panel_metrics::headerSpacing;
    const double midY = height() / 2.0;
    double x = panel_metrics::headerInset;

    const double dot = panel_metrics::statusDotSize;
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolveColor(m_state.statusDot, scheme));
    painter.drawEllipse(QRectF(x, midY - dot / 2, dot, dot));
    x += dot + spacing;

    const QFont titleFont = resolveFont(m_state.titleFont);
    const QFontMetricsF titleMetrics(titleFont);
    const QString title = toQString(m_state.title);
    painter.setFont(titleFont);
    painter.setPen(resolveColor(Color::named(ColorRole::primary), scheme));
    const double titleWidth = titleMetrics.horizontalAdvance(title);
    painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     title);
    x += titleWidth + spacing;

    if (m_state.showsPrivateBadge) {
        const QFont badgeFont = resolveFont(m_state.privateBadgeFont);
        const QFontMetricsF badgeMetrics(badgeFont);
        const QString badge = toQString(m_state.privateBadgeText);
        const QSizeF size(
            badgeMetrics.horizontalAdvance(badge) + 2 * m_state.privateBadgeHorizontalPadding,
            badgeMetrics.height() + 2 * m_state.privateBadgeVerticalPadding);
        const QRectF badgeRect(x, midY - size.height() / 2, size.width(), size.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolveColor(m_state.privateBadgeBackground, scheme));
        painter.drawRoundedRect(badgeRect, m_state.privateBadgeCornerRadius,
                                m_state.privateBadgeCornerRadius);
        painter.setFont(badgeFont);
        painter.setPen(resolveColor(m_state.privateBadgeForeground, scheme));
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }
}

}  // namespace kelvaro
