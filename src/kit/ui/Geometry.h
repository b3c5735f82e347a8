#pragma once
// Points, sizes, rectangles, insets, index paths and the view transform, in points.
#include <compare>

namespace kit::ui {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    // No area: nothing inside can be seen or touched.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    Rect intersection(const Rect& o) const;
    bool intersects(const Rect& o) const { return !intersection(o).isEmpty(); }
    bool operator==(const Rect&) const = default;
};

inline Rect Rect::intersection(const Rect& o) const {
    const double x0 = minX() > o.minX() ? minX() : o.minX();
    const double y0 = minY() > o.minY() ? minY() : o.minY();
    const double x1 = maxX() < o.maxX() ? maxX() : o.maxX();
    const double y1 = maxY() < o.maxY() ? maxY() : o.maxY();
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// A row of a table (section, row) or an item of a collection (section, item == row).
struct IndexPath {
    int section = 0;
    int row = 0;
    int item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

// A view's transform: a rotation (radians, clockwise on screen) and a uniform scale about the
// view's centre. It changes how a view is drawn, never its frame as the layout sees it.
struct Transform {
    double rotation = 0;
    double scale = 1;

    static Transform identity() { return {}; }
    static Transform rotationBy(double radians) { return {radians, 1}; }
    static Transform scaleBy(double s) { return {0, s}; }
    Transform rotated(double radians) const { return {rotation + radians, scale}; }
    bool operator==(const Transform&) const = default;
};

}  // namespace kit::ui
