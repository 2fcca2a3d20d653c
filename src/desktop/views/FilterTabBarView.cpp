#include "desktop/views/FilterTabBarView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"

namespace kelvaro {
namespace {

constexpr int kSymbolSize = 12;

QRectF lerp(const QRectF& a, const QRectF& b, double t) {
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
            a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t};
}

}  // namespace

FilterTabBarView::FilterTabBarView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(static_cast<int>(panel_metrics::tabBarHeight));
    setMouseTracking(true);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(static_cast<int>(panel_metrics::tabSwitchAnimation * 1000));
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void FilterTabBarView::setState(const TabBarState& state) {
    const bool selectionMoved =
        m_hasState && std::any_of(state.begin(), state.end(), [&](const TabButtonState& tab) {
            return tab.isSelected != m_state[static_cast<std::size_t>(tab.tab)].isSelected;
        });
    // Start from wherever the tabs are drawn now, so a switch during a switch glides on.
    Layout current{};
    for (std::size_t i = 0; i < current.size(); ++i) current[i] = tabRect(kAllFilterTabs[i]);
    m_state = state;
    m_hasState = true;
    m_to = layoutFor(state);
    if (selectionMoved && isVisible()) {
        m_from = current;
        m_animation.stop();
        m_animation.start();
    } else {
        m_animation.stop();
        m_from = m_to;
    }
    update();
}

FilterTabBarView::Layout FilterTabBarView::layoutFor(const TabBarState& state) const {
    const double inset = panel_metrics::tabBarInset;
    const double top = panel_metrics::tabBarVerticalInset;
    const double tabHeight = height() - 2 * top;
    std::array<double, kAllFilterTabs.size()> widths{};
    double total = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        const TabButtonState& tab = state[i];
        double w = kSymbolSize + 2 * tab.horizontalPadding;
        if (tab.showsLabel) {
            w += panel_metrics::tabItemSpacing +
                 QFontMetricsF(resolveFont(tab.labelFont)).horizontalAdvance(toQString(tab.label));
        }
        widths[i] = std::ceil(w);
        total += widths[i];
    }
    const double available = width() - 2 * inset;
    const double gaps = static_cast<double>(state.size() - 1);
    const double gap = std::max(panel_metrics::tabMinimumGap, (available - total) / gaps);
    Layout layout{};
    double x = inset;
    for (std::size_t i = 0; i < state.size(); ++i) {
        layout[i] = QRectF(x, top, widths[i], tabHeight);
        x += widths[i] + gap;
    }
    return layout;
}

QRectF FilterTabBarView::tabRect(FilterTab tab) const {
    const auto i = static_cast<std::size_t>(tab);
    const double t = m_animation.state() == QAbstractAnimation::Running
                         ? m_animation.currentValue().toDouble()
                         : 1.0;
    return lerp(m_from[i], m_to[i], t);
}

std::optional<std::size_t> FilterTabBarView::tabAt(QPointF point) const {
    for (std::size_t i = 0; i < kAllFilterTabs.size(); ++i) {
        const QRectF r = tabRect(kAllFilterTabs[i]);
        // The rounded pill is the click area.
        const double radius = std::min(panel_metrics::tabCornerRadius, r.height() / 2);
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        if (shape.contains(point)) return i;
    }
    return std::nullopt;
}

void FilterTabBarView::resizeEvent(QResizeEvent*) {
    m_to = layoutFor(m_state);
    m_from = m_to;
}

void FilterTabBarView::paintEvent(QPaintEvent*) {
    if (!m_hasState) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
    const double t = m_animation.state() == QAbstractAnimation::Running
                         ? m_animation.currentValue().toDouble()
                         : 1.0;
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        const TabButtonState& tab = m_state[i];
        const QRectF r = tabRect(tab.tab);
        const double radius = std::min(panel_metrics::tabCornerRadius, r.height() / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolveColor(tab.background, scheme));
        painter.drawRoundedRect(r, radius, radius);

        const QColor foreground = resolveColor(tab.foreground, scheme);
        const double symbolX =
            tab.showsLabel ? r.x() + tab.horizontalPadding : r.x() + (r.width() - kSymbolSize) / 2;
        painter.drawPixmap(
            QPointF(std::round(symbolX), std::round(r.center().y() - kSymbolSize / 2.0)),
            symbolPixmap(tab.symbol, kSymbolSize, foreground, devicePixelRatioF()));
        if (tab.showsLabel) {
            // The label fades in while it slides out from the symbol.
            const QFont font = resolveFont(tab.labelFont);
            painter.save();
            painter.setClipRect(r);
            painter.setOpacity(t);
            painter.setFont(font);
            painter.setPen(foreground);
            const double labelX =
                symbolX + kSymbolSize + panel_metrics::tabItemSpacing - (1 - t) * 6;
            painter.drawText(QRectF(labelX, r.y(), r.right() - labelX, r.height()),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             toQString(tab.label));
            painter.restore();
        }
    }
}

void FilterTabBarView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto i = tabAt(event->position()); i && m_onClicked) m_onClicked(m_state[*i].tab);
}

bool FilterTabBarView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto i = tabAt(help->pos())) {
            QToolTip::showText(help->globalPos(), toQString(m_state[*i].tooltip), this,
                               tabRect(m_state[*i].tab).toRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kelvaro
