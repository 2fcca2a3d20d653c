#include "desktop/views/preferences/SegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>

#include "desktop/views/ViewStyle.h"

namespace kelvaro {
namespace {
constexpr int kSegmentPadding = 12;
constexpr int kHeight = 22;
}  // namespace

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
}

void SegmentedControl::setOptions(const std::vector<QString>& titles, int selected) {
    const bool resized = titles != m_titles;
    m_titles = titles;
    m_selected = selected;
    if (resized) {
        setFixedWidth(sizeHint().width());
        updateGeometry();
    }
    update();
}

QSize SegmentedControl::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& title : m_titles)
        widest = std::max(widest, metrics.horizontalAdvance(title));
    return {static_cast<int>(m_titles.size()) * (widest + 2 * kSegmentPadding) + 4, kHeight};
}

QRect SegmentedControl::optionRect(int index) const {
    if (m_titles.empty()) return {};
    const double w = (width() - 4.0) / static_cast<double>(m_titles.size());
    return QRectF(2 + index * w, 2, w, height() - 4).toAlignedRect();
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(*this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolveColor(Color::named(ColorRole::primary, 0.08), scheme));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    const double w =
        (width() - 4.0) / static_cast<double>(std::max<std::size_t>(1, m_titles.size()));
    for (int i = 0; i < static_cast<int>(m_titles.size()); ++i) {
        const QRectF segment(2 + i * w, 2, w, height() - 4);
        if (i == m_selected) {
            painter.setPen(QPen(QColor(0, 0, 0, 25), 0.5));
            painter.setBrush(scheme == ColorScheme::dark ? QColor(100, 100, 104)
                                                         : QColor(Qt::white));
            painter.drawRoundedRect(segment, 5, 5);
        } else if (i > 0 && i - 1 != m_selected) {
            painter.setPen(QPen(resolveColor(Color::named(ColorRole::primary, 0.15), scheme), 1));
            painter.drawLine(QPointF(segment.left(), segment.top() + 4),
                             QPointF(segment.left(), segment.bottom() - 4));
        }
        painter.setPen(resolveColor(Color::named(ColorRole::primary), scheme));
        painter.drawText(segment, Qt::AlignCenter, m_titles[static_cast<std::size_t>(i)]);
    }
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < static_cast<int>(m_titles.size()); ++i) {
        if (optionRect(i).contains(event->position().toPoint())) {
            if (m_onChosen) m_onChosen(i);
            return;
        }
    }
}

}  // namespace kelvaro
