#pragma once

#include <QRect>

#include "platform/Screens.h"

namespace kelvaro {

// The displays as Qt reports them. Qt counts from the top left of the virtual desktop with y
// growing downwards; the core counts from the bottom left of the primary screen with y growing
// upwards, so every rectangle is flipped about the primary screen's bottom edge.
class QtScreens final : public Screens {
public:
    std::vector<ScreenInfo> screens() const override;
    std::optional<ScreenInfo> mainScreen() const override;

    // The one conversion between the two coordinate systems, both ways.
    static Rect toCore(const QRect& rect);
    static Rect toCore(const QRectF& rect);
    static QRect toQt(const Rect& rect);
};

}  // namespace kelvaro
