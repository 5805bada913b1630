// AciPalette.cpp: the AutoCAD Color Index palette as data.
#include "AcadUtils.h"

namespace {

struct AciEntry {
    int rgb[3];
};

struct AciTable {
    int rgb[AciPaletteSize][3];
};

// Rounds n / 800 to the nearest integer, halves upwards (n >= 0).
constexpr int RoundEighthHundredths(long n) { return static_cast<int>((n + 400) / 800); }

// Indices 10 to 249: 24 hue columns of 10 shades, by the hexcone rule.
// Everything is kept in whole 1/800ths so that the rounding is exact:
// V is in hundredths, the saturation in halves, the hue fraction in quarters.
constexpr AciEntry HueShade(int nIndex) {
    const int nHue = 15 * ((nIndex - 10) / 10);
    const int nShade = nIndex % 10;
    const long aValues[5] = {25500, 16575, 12750, 7650, 3825};  // 255 * 1, .65, .5, .3, .15
    const long v = aValues[nShade / 2];
    const long s2 = (nShade % 2 == 0) ? 2 : 1;
    const int nSector = nHue / 60;
    const long f4 = (nHue % 60) / 15;
    const int V = RoundEighthHundredths(v * 8);
    const int p = RoundEighthHundredths(v * (2 - s2) * 4);
    const int q = RoundEighthHundredths(v * (8 - s2 * f4));
    const int t = RoundEighthHundredths(v * (8 - s2 * (4 - f4)));
    switch (nSector) {
        case 0:
            return AciEntry{{V, t, p}};
        case 1:
            return AciEntry{{q, V, p}};
        case 2:
            return AciEntry{{p, V, t}};
        case 3:
            return AciEntry{{p, q, V}};
        case 4:
            return AciEntry{{t, p, V}};
        default:
            return AciEntry{{V, p, q}};
    }
}

constexpr void SetEntry(AciTable& table, int nIndex, const AciEntry& entry) {
    for (int c = 0; c < 3; ++c)
        table.rgb[nIndex - 1][c] = entry.rgb[c];
}

constexpr AciTable BuildPalette() {
    AciTable table{};
    const AciEntry aBasic[9] = {
        {{255, 0, 0}},   {{255, 255, 0}},   {{0, 255, 0}},     {{0, 255, 255}},   {{0, 0, 255}},
        {{255, 0, 255}}, {{255, 255, 255}}, {{128, 128, 128}}, {{192, 192, 192}},
    };
    for (int n = 1; n <= 9; ++n)
        SetEntry(table, n, aBasic[n - 1]);
    for (int n = 10; n <= 249; ++n)
        SetEntry(table, n, HueShade(n));
    // The one index that the palette has always had off the rule.
    SetEntry(table, 112, AciEntry{{0, 166, 64}});
    const AciEntry aGreys[6] = {
        {{84, 84, 84}},    {{118, 118, 118}}, {{152, 152, 152}},
        {{187, 187, 187}}, {{221, 221, 221}}, {{255, 255, 255}},
    };
    for (int n = 250; n <= 255; ++n)
        SetEntry(table, n, aGreys[n - 250]);
    return table;
}

constexpr AciTable kPalette = BuildPalette();

static_assert(kPalette.rgb[11 - 1][1] == 128, "halves round upwards");
static_assert(kPalette.rgb[249 - 1][2] == 24, "hue 345, darkest pale shade");

}  // namespace

const int (&AciPalette)[AciPaletteSize][3] = kPalette.rgb;
