#pragma once

#include <QRect>

#include "platform/Geometry.h"

namespace kelvaro {

// The ports count from the bottom left of the main screen, y upwards; Qt from the top left of the
// virtual desktop, y downwards. The primary screen is the reference of both.
QRect toQtRect(const Rect& rect);
Rect fromQtRect(const QRect& rect);

}  // namespace kelvaro
