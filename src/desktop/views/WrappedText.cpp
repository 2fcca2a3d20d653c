#include "desktop/views/WrappedText.h"

#include <QPainter>
#include <QTextOption>

#include "desktop/views/ViewStyle.h"

namespace kelvaro {

WrappedText::WrappedText(const QString& text, const QFont& font, double width) {
    QString body = text;
    // QTextLayout takes line separators for line breaks; a final line break opens an empty line,
    // as a text view shows it.
    body.replace(u'\n', QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(body, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    double y = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();
    m_height = y;
}

void WrappedText::draw(QPainter& painter, QPointF topLeft, double maxHeight) const {
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (line.y() >= maxHeight) break;
        line.draw(&painter, topLeft);
    }
}

double QtTextMeasurer::textHeight(std::string_view text, TextFont font, double pointSize,
                                  double width) const {
    Font style;
    style.size = pointSize;
    style.monospaced = font == TextFont::monospaced;
    return WrappedText(toQString(text), resolveFont(style), width).height();
}

}  // namespace kelvaro
