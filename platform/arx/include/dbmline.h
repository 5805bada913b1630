#ifndef AC_DBMLINE_H
#define AC_DBMLINE_H

#include <string>
#include <vector>

#include "dbmain.h"

namespace Mline {
enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };
}

class AcDbMlineStyle;
// The host's own (not an SDK call): names a style as the host's files name it,
// the rules of setName except that a leading '*' is taken.
Acad::ErrorStatus acdbHostSetFiledMlineStyleName(AcDbMlineStyle* pStyle, const ACHAR* name);

// A multiline style: element lines at offsets from the reference line, and
// the caps at either end. STANDARD has two elements at +0.5 and -0.5 and no
// caps.
class AcDbMlineStyle : public AcDbObject {
    ACRX_DECLARE_MEMBERS(AcDbMlineStyle);

public:
    AcDbMlineStyle();
    ~AcDbMlineStyle() override;

    // STANDARD again: two elements, no caps.
    void initMlineStyle();

    // eInvalidInput for an empty or invalid name.
    Acad::ErrorStatus setName(const ACHAR* name);
    const ACHAR* name() const { return m_name.c_str(); }

    // eInvalidInput beyond 16 elements. Elements stay sorted by falling offset.
    Acad::ErrorStatus addElement(int& elementIndex, double offset, const AcCmColor& color,
                                 AcDbObjectId linetypeId, bool checkIfReferenced = true);
    Acad::ErrorStatus removeElementAt(int elem);
    int numElements() const { return static_cast<int>(m_elements.size()); }
    // eInvalidIndex outside the elements.
    Acad::ErrorStatus getElementAt(int elem, double& offset, AcCmColor& color,
                                   AcDbObjectId& linetypeId) const;

    void setShowMiters(bool showThem) { m_showMiters = showThem; }
    bool showMiters() const { return m_showMiters; }
    void setStartSquareCap(bool showIt) { m_startSquare = showIt; }
    bool startSquareCap() const { return m_startSquare; }
    void setStartRoundCap(bool showIt) { m_startRound = showIt; }
    bool startRoundCap() const { return m_startRound; }
    void setStartInnerArcs(bool showThem) { m_startInner = showThem; }
    bool startInnerArcs() const { return m_startInner; }
    void setEndSquareCap(bool showIt) { m_endSquare = showIt; }
    bool endSquareCap() const { return m_endSquare; }
    void setEndRoundCap(bool showIt) { m_endRound = showIt; }
    bool endRoundCap() const { return m_endRound; }
    void setEndInnerArcs(bool showThem) { m_endInner = showThem; }
    bool endInnerArcs() const { return m_endInner; }

    AcRxObject* clone() const override;

private:
    friend Acad::ErrorStatus acdbHostSetFiledMlineStyleName(AcDbMlineStyle* pStyle,
                                                            const ACHAR* name);
    struct Element {
        double offset;
        AcCmColor color;
        AcDbObjectId linetype;
    };
    std::wstring m_name;
    std::vector<Element> m_elements;
    bool m_showMiters, m_startSquare, m_startRound, m_startInner, m_endSquare, m_endRound,
        m_endInner;
};

// A multiline: element lines at the style's offsets, times the scale, from
// a reference line through the vertices that the justification places
// (top: the highest offset on the vertices, bottom: the lowest). This host
// keeps no MLINESTYLE dictionary, so an mline holds a copy of its style.
class AcDbMline : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbMline);

public:
    AcDbMline();
    ~AcDbMline() override;

    Acad::ErrorStatus setScale(double newVal);
    double scale() const { return m_scale; }
    Acad::ErrorStatus setJustification(Mline::MlineJustification newJust);
    Mline::MlineJustification justification() const { return m_just; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& newNormal);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setClosedMline(bool closed);
    bool closedMline() const { return m_closed; }

    Acad::ErrorStatus appendSeg(const AcGePoint3d& newVertex);
    Acad::ErrorStatus removeLastSeg(AcGePoint3d& lastVertex);
    int numVertices() const { return m_vertices.length(); }
    AcGePoint3d vertexAt(int index) const;

    // Takes a copy of the style's elements and caps (an empty style is refused).
    Acad::ErrorStatus setStyleData(const AcDbMlineStyle& style);
    const AcDbMlineStyle& styleData() const { return m_style; }
    Acad::ErrorStatus setSupressStartCaps(bool supressIt);
    bool supressStartCaps() const { return m_noStartCaps; }
    Acad::ErrorStatus setSupressEndCaps(bool supressIt);
    bool supressEndCaps() const { return m_noEndCaps; }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // In no database: one AcDbLine per segment of each element line, then
    // the caps of an open mline that the style shows and the mline does not
    // suppress: a square cap as one AcDbLine across the outer elements, a
    // round cap as one AcDbArc joining them, inner arcs as one AcDbArc per
    // pair of inner elements.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcRxObject* clone() const override;

private:
    // The element lines, as polylines of points, in the style's order.
    void elementLines(std::vector<AcArray<AcGePoint3d>>& lines) const;

    AcArray<AcGePoint3d> m_vertices;
    AcGeVector3d m_normal;
    double m_scale;
    Mline::MlineJustification m_just;
    bool m_closed;
    bool m_noStartCaps = false;
    bool m_noEndCaps = false;
    AcDbMlineStyle m_style;
};

#endif
