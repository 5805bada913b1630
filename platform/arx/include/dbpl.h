#ifndef AC_DBPL_H
#define AC_DBPL_H

// The lightweight polyline: 2D vertices with bulges and widths in the plane
// of its normal at its elevation.

#include "dbcurve.h"
#include "gearc3d.h"
#include "gelnsg3d.h"
#include "gepnt2d.h"

class AcDbPolyline : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbPolyline);

public:
    enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

    AcDbPolyline();
    AcDbPolyline(unsigned int num_verts);
    ~AcDbPolyline() override;

    // eInvalidIndex beyond numVerts(). Widths of -1 take the constant width.
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0.,
                                  double startWidth = -1., double endWidth = -1.);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    unsigned int numVerts() const { return static_cast<unsigned int>(m_verts.length()); }

    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
    // In world coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& pt);
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);

    SegType segType(unsigned int index) const;
    Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const;
    Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;

    void setClosed(Adesk::Boolean closed);
    Adesk::Boolean isOnlyLines() const;
    Adesk::Boolean hasBulges() const;
    Adesk::Boolean hasWidth() const;
    double elevation() const { return m_elevation; }
    void setElevation(double elev);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double thickness);
    Acad::ErrorStatus getConstantWidth(double& width) const;
    Acad::ErrorStatus setConstantWidth(double width);

    // Parameter i at vertex i; along a segment the parameter is linear in
    // the arc angle (bulged) or the distance (straight).
    Adesk::Boolean isClosed() const override { return m_closed; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    struct Vertex {
        AcGePoint2d pt;
        double bulge;
        double startWidth;
        double endWidth;
        bool operator==(const Vertex& v) const {
            return pt.x == v.pt.x && pt.y == v.pt.y && bulge == v.bulge;
        }
    };
    unsigned int numSegs() const;
    AcGePoint3d toWorld(const AcGePoint2d& pt) const;
    double segLength(unsigned int index) const;
    AcGePoint3d pointOnSeg(unsigned int index, double t) const;

    AcArray<Vertex> m_verts;
    double m_elevation;
    AcGeVector3d m_normal;
    double m_thickness;
    double m_constantWidth;
    bool m_closed;
};

#endif
