#ifndef AC_DBMLINE_H
#define AC_DBMLINE_H

#include "dbmain.h"

namespace Mline {
enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };
}

// A multiline in the standard style: two parallel lines one unit apart,
// times the scale, placed by the justification about the vertices.
class AcDbMline : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbMline);

public:
    AcDbMline();
    ~AcDbMline() override;

    Acad::ErrorStatus setScale(double newVal);
    double scale() const { return mScale; }
    Acad::ErrorStatus setJustification(Mline::MlineJustification newJust);
    Mline::MlineJustification justification() const { return mJust; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& newNormal);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setClosedMline(bool closed);
    bool closedMline() const { return mClosed; }

    Acad::ErrorStatus appendSeg(const AcGePoint3d& newVertex);
    Acad::ErrorStatus removeLastSeg(AcGePoint3d& lastVertex);
    int numVertices() const { return mVertices.length(); }
    AcGePoint3d vertexAt(int index) const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // One AcDbLine per segment of each element line, in no database.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcRxObject* clone() const override;

private:
    // The element lines, as polylines of points.
    void elementLines(AcArray<AcGePoint3d>& upper, AcArray<AcGePoint3d>& lower) const;

    AcArray<AcGePoint3d> mVertices;
    AcGeVector3d mNormal;
    double mScale;
    Mline::MlineJustification mJust;
    bool mClosed;
};

#endif
