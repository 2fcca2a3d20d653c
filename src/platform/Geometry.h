#pragma once

#include <algorithm>

namespace kelvaro {

// Screen geometry in points, with the origin at the bottom left of the main screen and y growing
// upwards. Every port speaks these coordinates; a backend whose system counts from the top left
// converts at its edge.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;  // left edge
    double y = 0;  // bottom edge
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double midX() const { return x + width / 2; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
    double midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open on the far edges, so that two screens side by side never both hold a point.
    bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
    // Whether the two share some area; rectangles that only touch do not.
    bool intersects(const Rect& o) const {
        return x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kelvaro
