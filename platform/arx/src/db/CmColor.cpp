// Entity colours and the colour index palette.
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "dbcolor.h"

namespace {

const Adesk::UInt32 kMethodShift = 24;
const Adesk::UInt32 kValueMask = 0x00FFFFFF;

Adesk::UInt32 pack(AcCmEntityColor::ColorMethod m, Adesk::UInt32 value) {
    return (static_cast<Adesk::UInt32>(m) << kMethodShift) | (value & kValueMask);
}

// Halves round upwards.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The host's 255 index colours: 1-9 named, 10-249 hue columns of shades,
// 250-255 greys.
struct Palette {
    Adesk::UInt32 rgb[256];
    Palette() {
        static const int kNamed[10][3] = {
            {0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
            {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
        static const int kGreys[6] = {84, 118, 152, 187, 221, 255};
        static const double kValue[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
        rgb[0] = 0;
        for (int n = 1; n <= 9; ++n)
            rgb[n] = set(kNamed[n][0], kNamed[n][1], kNamed[n][2]);
        for (int n = 10; n <= 249; ++n) {
            double h = 15.0 * ((n - 10) / 10);
            int s = n % 10;
            double V = 255.0 * kValue[s / 2];
            double S = (s % 2 == 0) ? 1.0 : 0.5;
            int i = static_cast<int>(h / 60.0);
            double f = (h - 60.0 * i) / 60.0;
            double p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
            double r, g, b;
            switch (i) {
                case 0:
                    r = V;
                    g = t;
                    b = p;
                    break;
                case 1:
                    r = q;
                    g = V;
                    b = p;
                    break;
                case 2:
                    r = p;
                    g = V;
                    b = t;
                    break;
                case 3:
                    r = p;
                    g = q;
                    b = V;
                    break;
                case 4:
                    r = t;
                    g = p;
                    b = V;
                    break;
                default:
                    r = V;
                    g = p;
                    b = q;
                    break;
            }
            rgb[n] = set(roundHalfUp(r), roundHalfUp(g), roundHalfUp(b));
        }
        rgb[112] = set(0, 166, 64);
        for (int n = 250; n <= 255; ++n)
            rgb[n] = set(kGreys[n - 250], kGreys[n - 250], kGreys[n - 250]);
    }
    static Adesk::UInt32 set(int r, int g, int b) {
        return (static_cast<Adesk::UInt32>(r) << 16) | (static_cast<Adesk::UInt32>(g) << 8) |
               static_cast<Adesk::UInt32>(b);
    }
};

const Palette& palette() {
    static const Palette s_palette;
    return s_palette;
}

ACHAR* dupString(const ACHAR* s) {
    if (s == nullptr || *s == 0)
        return nullptr;
    size_t n = std::wcslen(s);
    ACHAR* d = new ACHAR[n + 1];
    std::wmemcpy(d, s, n + 1);
    return d;
}

bool sameString(const ACHAR* a, const ACHAR* b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::wcscmp(a, b) == 0;
}

}  // namespace

// --- AcCmEntityColor ------------------------------------------------------

AcCmEntityColor::AcCmEntityColor() : m_RGBM(pack(kByColor, 0)) {}

AcCmEntityColor::AcCmEntityColor(ColorMethod eColorMethod) : m_RGBM(0) {
    setColorMethod(eColorMethod);
}

AcCmEntityColor::AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue)
    : m_RGBM(0) {
    setRGB(red, green, blue);
}

AcCmEntityColor::ColorMethod AcCmEntityColor::colorMethod() const {
    return static_cast<ColorMethod>(m_RGBM >> kMethodShift);
}

Acad::ErrorStatus AcCmEntityColor::setColorMethod(ColorMethod m) {
    switch (m) {
        case kByLayer:
            m_RGBM = pack(m, kACIbyLayer);
            break;
        case kByBlock:
            m_RGBM = pack(m, kACIbyBlock);
            break;
        case kForeground:
            m_RGBM = pack(m, kACIforeground);
            break;
        case kNone:
            m_RGBM = pack(m, kACInone);
            break;
        case kByColor:
        case kByACI:
        case kByPen:
        case kLayerOff:
        case kLayerFrozen:
            m_RGBM = pack(m, m_RGBM);
            break;
        default:
            return Acad::eInvalidInput;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcCmEntityColor::setColor(Adesk::UInt32 color) {
    ColorMethod m = static_cast<ColorMethod>(color >> kMethodShift);
    if (m < kByLayer || m > kNone)
        return Acad::eInvalidInput;
    m_RGBM = color;
    return Acad::eOk;
}

Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::Int16 colorIndex) {
    if (colorIndex == kACIbyBlock)
        m_RGBM = pack(kByBlock, kACIbyBlock);
    else if (colorIndex == kACIbyLayer)
        m_RGBM = pack(kByLayer, kACIbyLayer);
    else if (colorIndex == kACInone)
        m_RGBM = pack(kNone, kACInone);
    else if (colorIndex >= 1 && colorIndex <= 255)
        m_RGBM = pack(kByACI, static_cast<Adesk::UInt16>(colorIndex));
    else
        return Acad::eOutOfRange;
    return Acad::eOk;
}

Adesk::Int16 AcCmEntityColor::colorIndex() const {
    switch (colorMethod()) {
        case kByLayer:
            return kACIbyLayer;
        case kByBlock:
            return kACIbyBlock;
        case kForeground:
            return kACIforeground;
        case kNone:
            return kACInone;
        case kByColor:
            return lookUpACI(red(), green(), blue());
        default:
            return static_cast<Adesk::Int16>(m_RGBM & 0xFFFF);
    }
}

Acad::ErrorStatus AcCmEntityColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
    m_RGBM = pack(kByColor,
                  (static_cast<Adesk::UInt32>(r) << 16) | (static_cast<Adesk::UInt32>(g) << 8) | b);
    return Acad::eOk;
}

Acad::ErrorStatus AcCmEntityColor::setRed(Adesk::UInt8 v) { return setRGB(v, green(), blue()); }
Acad::ErrorStatus AcCmEntityColor::setGreen(Adesk::UInt8 v) { return setRGB(red(), v, blue()); }
Acad::ErrorStatus AcCmEntityColor::setBlue(Adesk::UInt8 v) { return setRGB(red(), green(), v); }

// An index colour answers the palette's components.
Adesk::UInt8 AcCmEntityColor::red() const {
    if (isByACI())
        return static_cast<Adesk::UInt8>(lookUpRGB(static_cast<Adesk::UInt8>(m_RGBM & 0xFF)) >> 16);
    return isByColor() ? static_cast<Adesk::UInt8>(m_RGBM >> 16) : 0;
}

Adesk::UInt8 AcCmEntityColor::green() const {
    if (isByACI())
        return static_cast<Adesk::UInt8>(lookUpRGB(static_cast<Adesk::UInt8>(m_RGBM & 0xFF)) >> 8);
    return isByColor() ? static_cast<Adesk::UInt8>(m_RGBM >> 8) : 0;
}

Adesk::UInt8 AcCmEntityColor::blue() const {
    if (isByACI())
        return static_cast<Adesk::UInt8>(lookUpRGB(static_cast<Adesk::UInt8>(m_RGBM & 0xFF)));
    return isByColor() ? static_cast<Adesk::UInt8>(m_RGBM) : 0;
}

bool AcCmEntityColor::isByLayer() const {
    return colorMethod() == kByLayer ||
           (colorMethod() == kByACI && (m_RGBM & 0xFFFF) == kACIbyLayer);
}

bool AcCmEntityColor::isByBlock() const {
    return colorMethod() == kByBlock ||
           (colorMethod() == kByACI && (m_RGBM & 0xFFFF) == kACIbyBlock);
}

bool AcCmEntityColor::isForeground() const { return colorMethod() == kForeground; }

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 colorIndex) {
    return palette().rgb[colorIndex];
}

Adesk::UInt8 AcCmEntityColor::lookUpACI(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
    int best = 1;
    long bestDist = -1;
    for (int n = 1; n <= 255; ++n) {
        Adesk::UInt32 c = palette().rgb[n];
        long dr = static_cast<long>((c >> 16) & 0xFF) - r;
        long dg = static_cast<long>((c >> 8) & 0xFF) - g;
        long db = static_cast<long>(c & 0xFF) - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            best = n;
            bestDist = d;
        }
    }
    return static_cast<Adesk::UInt8>(best);
}

// --- AcCmColor ------------------------------------------------------------

AcCmColor::AcCmColor() : m_colorName(nullptr), m_bookName(nullptr) {}

AcCmColor::AcCmColor(const AcCmColor& src)
    : m_color(src.m_color),
      m_colorName(dupString(src.m_colorName)),
      m_bookName(dupString(src.m_bookName)) {}

AcCmColor& AcCmColor::operator=(const AcCmColor& src) {
    if (this != &src) {
        m_color = src.m_color;
        setNames(src.m_colorName, src.m_bookName);
    }
    return *this;
}

AcCmColor::~AcCmColor() {
    delete[] m_colorName;
    delete[] m_bookName;
}

bool AcCmColor::operator==(const AcCmColor& c) const {
    return m_color == c.m_color && sameString(m_colorName, c.m_colorName) &&
           sameString(m_bookName, c.m_bookName);
}

Acad::ErrorStatus AcCmColor::setColorMethod(AcCmEntityColor::ColorMethod m) {
    setNames(nullptr, nullptr);
    return m_color.setColorMethod(m);
}

Acad::ErrorStatus AcCmColor::setColor(Adesk::UInt32 color) {
    setNames(nullptr, nullptr);
    return m_color.setColor(color);
}

Acad::ErrorStatus AcCmColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
    setNames(nullptr, nullptr);
    return m_color.setRGB(r, g, b);
}

Acad::ErrorStatus AcCmColor::setRed(Adesk::UInt8 v) { return setRGB(v, green(), blue()); }
Acad::ErrorStatus AcCmColor::setGreen(Adesk::UInt8 v) { return setRGB(red(), v, blue()); }
Acad::ErrorStatus AcCmColor::setBlue(Adesk::UInt8 v) { return setRGB(red(), green(), v); }

Adesk::UInt16 AcCmColor::colorIndex() const {
    return static_cast<Adesk::UInt16>(m_color.colorIndex());
}

Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 colorIndex) {
    if (colorIndex > AcCmEntityColor::kACInone)
        return Acad::eOutOfRange;
    setNames(nullptr, nullptr);
    return m_color.setColorIndex(static_cast<Adesk::Int16>(colorIndex));
}

Acad::ErrorStatus AcCmColor::setNames(const ACHAR* colorName, const ACHAR* bookName) {
    ACHAR* c = dupString(colorName);
    ACHAR* b = dupString(bookName);
    delete[] m_colorName;
    delete[] m_bookName;
    m_colorName = c;
    m_bookName = b;
    return Acad::eOk;
}

const ACHAR* AcCmColor::colorName() const { return m_colorName; }
const ACHAR* AcCmColor::bookName() const { return m_bookName; }
