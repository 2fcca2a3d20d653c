#pragma once

#include <ostream>

#include "platform/Geometry.h"

namespace kelvaro {

// Rectangles and points in test failures, as numbers rather than bytes.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{x " << r.x << ", y " << r.y << ", " << r.width << " x " << r.height << "}";
}
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "{x " << p.x << ", y " << p.y << "}";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << "{" << s.width << " x " << s.height << "}";
}

}  // namespace kelvaro
