#include "desktop/views/PreviewView.h"

#include <QPainter>

#include "desktop/views/ViewStyle.h"
#include "desktop/views/WrappedText.h"

namespace kelvaro {

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

PreviewView::~PreviewView() = default;

void PreviewView::setContent(const ClipPreviewContent& content) {
    m_content = content;
    relayout();
    update();
}

void PreviewView::resizeEvent(QResizeEvent*) {
    relayout();
}

void PreviewView::relayout() {
    const double inset = panel_metrics::previewInset;
    m_text = std::make_unique<WrappedText>(toQString(m_content.text), resolveFont(m_content.font),
                                           std::max(1.0, width() - 2 * inset));
}

void PreviewView::paintEvent(QPaintEvent*) {
    if (!m_text) return;
    QPainter painter(this);
    painter.setPen(resolveColor(m_content.textColor, colorSchemeOf(*this)));
    const double inset = panel_metrics::previewInset;
    painter.setClipRect(QRectF(inset, inset, width() - 2 * inset, height() - 2 * inset));
    m_text->draw(painter, QPointF(inset, inset), height() - 2 * inset);
}

}  // namespace kelvaro
