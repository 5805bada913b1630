#pragma once
#include "opennurbs_defines.h"

#define ON_UNSET_COLOR 0xFFFFFFFFU

// A Windows COLORREF with alpha: 0xAABBGGRR, red in the low byte.
class ON_CLASS ON_Color {
public:
    ON_Color() : m_color(0) {}
    ON_Color(unsigned int colorref) : m_color(colorref) {}
    ON_Color(int red, int green, int blue) : m_color(0) { SetRGB(red, green, blue); }
    ON_Color(int red, int green, int blue, int alpha) : m_color(0) {
        SetRGBA(red, green, blue, alpha);
    }

    operator unsigned int() const { return m_color; }
    int Compare(const ON_Color& b) const;

    int Red() const { return (int)(m_color & 0xFFu); }
    int Green() const { return (int)((m_color >> 8) & 0xFFu); }
    int Blue() const { return (int)((m_color >> 16) & 0xFFu); }
    int Alpha() const { return (int)((m_color >> 24) & 0xFFu); }
    double FractionRed() const { return Red() / 255.0; }
    double FractionGreen() const { return Green() / 255.0; }
    double FractionBlue() const { return Blue() / 255.0; }

    void SetRGB(int red, int green, int blue) { SetRGBA(red, green, blue, 0); }
    void SetRGBA(int red, int green, int blue, int alpha);

private:
    unsigned int m_color;
};
