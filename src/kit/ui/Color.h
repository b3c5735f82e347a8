#pragma once
// A colour: red, green, blue and alpha, each from 0 to 1.
namespace kit::ui {

struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    // Components on the 0-255 scale, each divided by 255 in single precision (as the platform's
    // colour maker does), alpha 1 unless given.
    static Color rgb255(unsigned red, unsigned green, unsigned blue, double alpha = 1.0) {
        return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
                alpha};
    }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color purple() { return {0.5, 0, 0.5, 1}; }

    bool operator==(const Color&) const = default;
};

}  // namespace kit::ui
