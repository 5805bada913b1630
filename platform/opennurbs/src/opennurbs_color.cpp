#include "opennurbs_color.h"

static unsigned int ClampByte(int v) { return (unsigned int)(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void ON_Color::SetRGBA(int red, int green, int blue, int alpha) {
    m_color = ClampByte(red) | (ClampByte(green) << 8) | (ClampByte(blue) << 16) |
              (ClampByte(alpha) << 24);
}

int ON_Color::Compare(const ON_Color& b) const {
    const unsigned int bc = b.m_color;
    return m_color < bc ? -1 : (m_color > bc ? 1 : 0);
}
