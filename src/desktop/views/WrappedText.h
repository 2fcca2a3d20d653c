#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <string_view>

#include "platform/TextMeasurer.h"

class QPainter;

namespace kelvaro {

// Text laid out in lines wrapped at a width, at word boundaries and inside words too long for a
// line, with no inner margin. The preview draws its text with it and the window is measured with
// it, so the window fits exactly what is drawn.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, double width);

    double height() const { return m_height; }
    // Draws the lines from the top left, leaving out lines that would start below maxHeight.
    void draw(QPainter& painter, QPointF topLeft, double maxHeight) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    double m_height = 0;
};

// The TextMeasurer port for Qt.
class QtTextMeasurer final : public TextMeasurer {
public:
    double textHeight(std::string_view text, TextFont font, double pointSize,
                      double width) const override;
};

}  // namespace kelvaro
