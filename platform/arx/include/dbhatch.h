#ifndef AC_DBHATCH_H
#define AC_DBHATCH_H

#include <string>
#include <vector>

#include "dbmain.h"
#include "gedblar.h"
#include "gept2dar.h"

// A hatch: boundary loops of polylines (with bulges) in the plane of its
// normal at its elevation, filled by a pattern. Patterns known here: user
// defined lines (angle, spacing, double), SOLID, LINE, NET, ANSI31, ANSI37;
// any other pattern draws from definition lines given with it (as a drawing
// file states them: already turned and scaled).
class AcDbHatch : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbHatch);

public:
    enum HatchLoopType {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 0x10
    };
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };

    AcDbHatch();
    ~AcDbHatch() override;

    double elevation() const { return m_elevation; }
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    bool associative() const { return false; }
    Acad::ErrorStatus setAssociative(bool) { return Acad::eOk; }

    int numLoops() const { return static_cast<int>(m_loops.size()); }
    // eInvalidInput for fewer than two vertices or a bulge count other than
    // 0 or the vertex count.
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                 const AcGeDoubleArray& bulges);
    Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                AcGeDoubleArray& bulges) const;
    Acad::ErrorStatus removeLoopAt(int loopIndex);

    HatchPatternType patternType() const { return m_patternType; }
    const ACHAR* patternName() const { return m_patternName.c_str(); }
    // eInvalidInput for a predefined name not known here. A custom-defined
    // pattern draws nothing until its definition lines are appended.
    Acad::ErrorStatus setPattern(HatchPatternType patType, const ACHAR* patName);

    // Definition lines: each a family of lines at the angle (radians) through
    // the base point, repeated by the offset, dashed by the dash lengths
    // (positive drawn, negative gap, 0 a dot, which draws nothing here); no
    // dashes is a continuous line. Lines given here replace the pattern's own.
    // eInvalidInput for lines that do not repeat across the offset.
    Acad::ErrorStatus appendPatternDefinition(double angle, double baseX, double baseY,
                                              double offsetX, double offsetY,
                                              const AcGeDoubleArray& dashes);
    int numPatternDefinitions() const { return static_cast<int>(m_definitions.size()); }
    Acad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                             double& offsetX, double& offsetY,
                                             AcGeDoubleArray& dashes) const;
    double patternAngle() const { return m_angle; }
    Acad::ErrorStatus setPatternAngle(double angle);
    double patternSpace() const { return m_space; }
    Acad::ErrorStatus setPatternSpace(double space);
    double patternScale() const { return m_scale; }
    Acad::ErrorStatus setPatternScale(double scale);
    bool patternDouble() const { return m_double; }
    Acad::ErrorStatus setPatternDouble(bool isDouble);
    HatchStyle hatchStyle() const { return m_style; }
    Acad::ErrorStatus setHatchStyle(HatchStyle style);
    bool isSolidFill() const;

    // The pattern lines clipped to the loops (even-odd), in the hatch's plane.
    // eHatchTooDense beyond a million lines (and nothing is kept).
    Acad::ErrorStatus evaluateHatch(bool bUnderestimateNumLines = false);
    int numHatchLines() const { return static_cast<int>(m_lines.size()); }
    Acad::ErrorStatus getHatchLineDataAt(int lineIndex, AcGePoint2d& startPt,
                                         AcGePoint2d& endPt) const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // The pattern lines as AcDbLine objects in no database. A solid fill has
    // no lines and gives eNotImplementedYet (so a reader that wants lines
    // learns that there are none to have); eHatchTooDense as evaluateHatch.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcRxObject* clone() const override;

private:
    struct Loop {
        Adesk::Int32 type;
        AcGePoint2dArray vertices;
        AcGeDoubleArray bulges;
    };
    struct Line {
        AcGePoint2d start, end;
    };
    struct Definition {
        double angle, baseX, baseY, offsetX, offsetY;
        std::vector<double> dashes;
    };
    Acad::ErrorStatus computeLines(std::vector<Line>& lines) const;

    std::vector<Loop> m_loops;
    std::vector<Line> m_lines;
    std::vector<Definition> m_definitions;
    std::wstring m_patternName;
    HatchPatternType m_patternType;
    HatchStyle m_style;
    AcGeVector3d m_normal;
    double m_elevation;
    double m_angle;
    double m_space;
    double m_scale;
    bool m_double;
};

#endif
