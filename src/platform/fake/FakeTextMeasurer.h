#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "platform/TextMeasurer.h"

namespace kelvaro {

// Measures with fixed metrics: every character (byte) is half the point size wide, and every
// line 1.2 × the point size high (14.4 points at 12), so that heights have fractions. A fixed
// height can be set instead. Remembers the last call.
class FakeTextMeasurer final : public TextMeasurer {
public:
    struct Call {
        std::string text;
        TextFont font = TextFont::system;
        double pointSize = 0;
        double width = 0;
        int count = 0;
    };

    double textHeight(std::string_view text, TextFont font, double pointSize,
                      double width) const override {
        m_last = {std::string(text), font, pointSize, width, m_last.count + 1};
        if (m_fixedHeight) return *m_fixedHeight;
        const double charWidth = pointSize / 2;
        const double perLine = std::max(1.0, std::floor(width / charWidth));
        double lines = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('\n', start);
            const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
            lines += std::max(1.0, std::ceil(static_cast<double>(length) / perLine));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return lines * pointSize * 1.2;
    }

    void setFixedHeight(std::optional<double> height) { m_fixedHeight = height; }
    const Call& lastCall() const { return m_last; }

private:
    std::optional<double> m_fixedHeight;
    mutable Call m_last;
};

}  // namespace kelvaro
