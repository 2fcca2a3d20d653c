#include "desktop/views/FloatingWindow.h"

#include <QPainter>
#include <QPainterPath>

#include "desktop/views/Palettes.h"
#include "desktop/views/X11WindowHints.h"
#include "panel/PanelStyle.h"

namespace kelvaro {

FloatingWindow::FloatingWindow(Kind kind, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::NoDropShadowWindowHint |
                          (kind == Kind::preview ? Qt::WindowDoesNotAcceptFocus : Qt::Widget)),
      m_kind(kind) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, kind == Kind::preview);
    setAutoFillBackground(false);
    winId();  // the native window exists from now on, so its hints can be set before it shows
    applyFloatingWindowHints(*this);
}

void FloatingWindow::setContent(QWidget* content) {
    delete m_content;
    m_content = content;
    if (!content) return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void FloatingWindow::resizeEvent(QResizeEvent*) {
    if (m_content) m_content->setGeometry(rect());
}

void FloatingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window manager drops the states when it withdraws the window; every showing sets them
    // again, before the window is mapped.
    applyFloatingWindowHints(*this);
}

void FloatingWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(palette());
    const double radius = panel_metrics::cornerRadius;
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(
        QPen(scheme == ColorScheme::dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40), 1));
    painter.setBrush(floatingBackground(scheme));
    painter.drawRoundedRect(shape, radius, radius);
}

}  // namespace kelvaro
