#ifndef AC_DBCOLOR_H
#define AC_DBCOLOR_H

#include "acadstrc.h"
#include "adesk.h"

// An entity colour: a method in the top byte and, below it, either a true
// colour (red in bits 16-23, green 8-15, blue 0-7) or a colour index.
class AcCmEntityColor {
public:
    enum ColorMethod {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3,
        kByPen = 0xC4,
        kForeground = 0xC5,
        kLayerOff = 0xC6,
        kLayerFrozen = 0xC7,
        kNone = 0xC8
    };
    enum ACIcolorMethod {
        kACIbyBlock = 0,
        kACIRed = 1,
        kACIYellow = 2,
        kACIGreen = 3,
        kACICyan = 4,
        kACIBlue = 5,
        kACIMagenta = 6,
        kACIforeground = 7,
        kACIWhite = 7,
        kACIstandard = 7,
        kACImaximum = 255,
        kACIbyLayer = 256,
        kACInone = 257,
        kACIminimum = -255
    };

    // Default: a true colour, black.
    AcCmEntityColor();
    AcCmEntityColor(ColorMethod eColorMethod);
    AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);

    Acad::ErrorStatus setColorMethod(ColorMethod eColorMethod);
    ColorMethod colorMethod() const;

    Acad::ErrorStatus setColor(Adesk::UInt32 color);
    Adesk::UInt32 color() const { return m_RGBM; }

    Acad::ErrorStatus setColorIndex(Adesk::Int16 colorIndex);
    Adesk::Int16 colorIndex() const;

    Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    Acad::ErrorStatus setRed(Adesk::UInt8 red);
    Acad::ErrorStatus setGreen(Adesk::UInt8 green);
    Acad::ErrorStatus setBlue(Adesk::UInt8 blue);
    Adesk::UInt8 red() const;
    Adesk::UInt8 green() const;
    Adesk::UInt8 blue() const;

    bool isByColor() const { return colorMethod() == kByColor; }
    bool isByLayer() const;
    bool isByBlock() const;
    bool isByACI() const { return colorMethod() == kByACI; }
    bool isByPen() const { return colorMethod() == kByPen; }
    bool isForeground() const;
    bool isLayerOff() const { return colorMethod() == kLayerOff; }
    bool isLayerFrozen() const { return colorMethod() == kLayerFrozen; }
    bool isNone() const { return colorMethod() == kNone; }

    bool operator==(const AcCmEntityColor& color) const { return m_RGBM == color.m_RGBM; }
    bool operator!=(const AcCmEntityColor& color) const { return m_RGBM != color.m_RGBM; }

    // The colour index palette: 0xRRGGBB of index 1..255 (0 outside).
    static Adesk::UInt32 lookUpRGB(Adesk::UInt8 colorIndex);
    // The index of the palette colour nearest to (red, green, blue).
    static Adesk::UInt8 lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);

protected:
    Adesk::UInt32 m_RGBM;
};

class AcCmColor {
public:
    // Default: a true colour, black (method kByColor), as the host's.
    AcCmColor();
    AcCmColor(const AcCmColor& src);
    AcCmColor& operator=(const AcCmColor& src);
    ~AcCmColor();

    bool operator==(const AcCmColor& color) const;
    bool operator!=(const AcCmColor& color) const { return !(*this == color); }

    AcCmEntityColor::ColorMethod colorMethod() const { return m_color.colorMethod(); }
    Acad::ErrorStatus setColorMethod(AcCmEntityColor::ColorMethod eColorMethod);

    bool isByColor() const { return m_color.isByColor(); }
    bool isByLayer() const { return m_color.isByLayer(); }
    bool isByBlock() const { return m_color.isByBlock(); }
    bool isByACI() const { return m_color.isByACI(); }
    bool isByPen() const { return m_color.isByPen(); }
    bool isForeground() const { return m_color.isForeground(); }
    bool isLayerOff() const { return m_color.isLayerOff(); }
    bool isLayerFrozen() const { return m_color.isLayerFrozen(); }
    bool isNone() const { return m_color.isNone(); }

    Adesk::UInt32 color() const { return m_color.color(); }
    Acad::ErrorStatus setColor(Adesk::UInt32 color);

    Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    Acad::ErrorStatus setRed(Adesk::UInt8 red);
    Acad::ErrorStatus setGreen(Adesk::UInt8 green);
    Acad::ErrorStatus setBlue(Adesk::UInt8 blue);
    Adesk::UInt8 red() const { return m_color.red(); }
    Adesk::UInt8 green() const { return m_color.green(); }
    Adesk::UInt8 blue() const { return m_color.blue(); }

    // 0 ByBlock, 256 ByLayer, 1..255 an index; a true colour answers the nearest index.
    Adesk::UInt16 colorIndex() const;
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 colorIndex);

    // Colour-book names; an empty book is no book.
    Acad::ErrorStatus setNames(const ACHAR* colorName, const ACHAR* bookName = nullptr);
    const ACHAR* colorName() const;
    const ACHAR* bookName() const;
    bool hasColorName() const { return m_colorName != nullptr; }
    bool hasBookName() const { return m_bookName != nullptr; }

    AcCmEntityColor entityColor() const { return m_color; }

private:
    AcCmEntityColor m_color;
    ACHAR* m_colorName;
    ACHAR* m_bookName;
};

#endif
