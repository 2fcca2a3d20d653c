#pragma once

#include <string_view>

namespace kelvaro {

enum class TextFont { system, monospaced };

// Lays text out the way the windows will draw it, to size a window before it is shown.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // The height in points of text (UTF-8) in the font at pointSize (regular weight), wrapped at
    // width points with no inner margin and no height limit.
    virtual double textHeight(std::string_view text, TextFont font, double pointSize,
                              double width) const = 0;
};

}  // namespace kelvaro
