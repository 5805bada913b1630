#ifndef AC_DBENTS_H
#define AC_DBENTS_H

// Points, lines, faces, 2D solids, polylines and meshes with their vertices.

#include "dbcurve.h"
#include "dbmain.h"
#include "gedblar.h"
#include "gept3dar.h"
#include "gescl3d.h"

#include <string>

class AcDbPoint : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbPoint);

public:
    AcDbPoint();
    AcDbPoint(const AcGePoint3d& position);
    ~AcDbPoint() override;

    AcGePoint3d position() const {
        assertReadEnabled();
        return m_position;
    }
    Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_position;
    AcGeVector3d m_normal;
    double m_thickness;
};

class AcDbLine : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbLine);

public:
    AcDbLine();
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
    ~AcDbLine() override;

    AcGePoint3d startPoint() const { return m_start; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& pt);
    AcGePoint3d endPoint() const { return m_end; }
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& pt);
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    // Parameter is the distance from the start point.
    Adesk::Boolean isClosed() const override { return Adesk::kFalse; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_start;
    AcGePoint3d m_end;
    AcGeVector3d m_normal;
    double m_thickness;
};

// A 3D face: three or four corners (a triangle repeats its third corner as
// the fourth) and the visibility of its four edges.
class AcDbFace : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbFace);

public:
    AcDbFace();
    AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
             const AcGePoint3d& pt3, Adesk::Boolean e0vis = Adesk::kTrue,
             Adesk::Boolean e1vis = Adesk::kTrue, Adesk::Boolean e2vis = Adesk::kTrue,
             Adesk::Boolean e3vis = Adesk::kTrue);
    AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
             Adesk::Boolean e0vis = Adesk::kTrue, Adesk::Boolean e1vis = Adesk::kTrue,
             Adesk::Boolean e2vis = Adesk::kTrue, Adesk::Boolean e3vis = Adesk::kTrue);
    ~AcDbFace() override;

    // eInvalidIndex outside 0..3.
    Acad::ErrorStatus getVertexAt(Adesk::UInt16 index, AcGePoint3d& pt) const;
    Acad::ErrorStatus setVertexAt(Adesk::UInt16 index, const AcGePoint3d& pt);
    Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const;
    Acad::ErrorStatus makeEdgeVisibleAt(Adesk::UInt16 index);
    Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 index);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_points[4];
    bool m_visible[4];
};

// A 2D solid (the SOLID entity): corners in the order 0, 1, 3, 2 around.
class AcDbSolid : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbSolid);

public:
    AcDbSolid();
    AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
              const AcGePoint3d& pt3);
    AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);
    ~AcDbSolid() override;

    // eInvalidIndex outside 0..3.
    Acad::ErrorStatus getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const;
    Acad::ErrorStatus setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntArg);
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_points[4];
    AcGeVector3d m_normal;
    double m_thickness;
};

// --- Vertices -------------------------------------------------------------

class AcDbVertex : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbVertex);

public:
    ~AcDbVertex() override;

protected:
    AcDbVertex();
    AcDbVertex(const AcDbVertex&) = default;
};

class AcDb2dVertex : public AcDbVertex {
    ACRX_DECLARE_MEMBERS(AcDb2dVertex);

public:
    AcDb2dVertex();
    AcDb2dVertex(const AcGePoint3d& position, double bulge = 0, double startWidth = 0,
                 double endWidth = 0, double tangent = 0);
    ~AcDb2dVertex() override;

    AcDb::Vertex2dType vertexType() const { return AcDb::k2dVertex; }
    // In the polyline's coordinate system.
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
    double bulge() const { return m_bulge; }
    Acad::ErrorStatus setBulge(double newVal);
    double startWidth() const { return m_startWidth; }
    Acad::ErrorStatus setStartWidth(double newVal);
    double endWidth() const { return m_endWidth; }
    Acad::ErrorStatus setEndWidth(double newVal);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_position;
    double m_bulge;
    double m_startWidth;
    double m_endWidth;
};

class AcDb3dPolylineVertex : public AcDbVertex {
    ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);

public:
    AcDb3dPolylineVertex();
    AcDb3dPolylineVertex(const AcGePoint3d& position);
    ~AcDb3dPolylineVertex() override;

    AcDb::Vertex3dType vertexType() const { return m_type; }
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& pt);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_position;
    AcDb::Vertex3dType m_type;
};

class AcDbPolygonMeshVertex : public AcDbVertex {
    ACRX_DECLARE_MEMBERS(AcDbPolygonMeshVertex);

public:
    AcDbPolygonMeshVertex();
    AcDbPolygonMeshVertex(const AcGePoint3d& position);
    ~AcDbPolygonMeshVertex() override;

    AcDb::Vertex3dType vertexType() const { return m_type; }
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& pt);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_position;
    AcDb::Vertex3dType m_type;
};

class AcDbPolyFaceMeshVertex : public AcDbVertex {
    ACRX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex);

public:
    AcDbPolyFaceMeshVertex();
    AcDbPolyFaceMeshVertex(const AcGePoint3d& position);
    ~AcDbPolyFaceMeshVertex() override;

    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& pt);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_position;
};

// One face of a polyface mesh: four 1-based vertex indices, negative where
// the edge that starts at that corner is invisible, 0 for an unused corner.
class AcDbFaceRecord : public AcDbVertex {
    ACRX_DECLARE_MEMBERS(AcDbFaceRecord);

public:
    AcDbFaceRecord();
    AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3);
    ~AcDbFaceRecord() override;

    // eInvalidIndex for a corner outside 0..3.
    Acad::ErrorStatus getVertexAt(int cornerIndex, Adesk::Int16& vtxIndex) const;
    Acad::ErrorStatus setVertexAt(int cornerIndex, Adesk::Int16 vtxIndex);
    Acad::ErrorStatus isEdgeVisibleAt(int edgeIndex, Adesk::Boolean& visible) const;
    Acad::ErrorStatus makeEdgeVisibleAt(int edgeIndex);
    Acad::ErrorStatus makeEdgeInvisibleAt(int edgeIndex);

    AcRxObject* clone() const override;

private:
    Adesk::Int16 m_indices[4];
};

// --- Polylines and meshes -------------------------------------------------

// Shared by the entities whose vertices are objects of their own.
class AcDbVertexOwner;

class AcDb2dPolyline : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDb2dPolyline);

public:
    AcDb2dPolyline();
    AcDb2dPolyline(AcDb::Poly2dType type, AcGePoint3dArray& vertices, double elevation = 0,
                   Adesk::Boolean closed = Adesk::kFalse, double defStartWidth = 0,
                   double defEndWidth = 0, AcGeDoubleArray* bulges = nullptr);
    ~AcDb2dPolyline() override;

    AcDb::Poly2dType polyType() const { return m_type; }
    Acad::ErrorStatus appendVertex(AcDb2dVertex* pVertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDb2dVertex* pVertex);
    AcDbObjectIterator* vertexIterator() const;
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();
    double elevation() const { return m_elevation; }
    Acad::ErrorStatus setElevation(double elev);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    // The vertex's position in world coordinates.
    AcGePoint3d vertexPosition(const AcDb2dVertex& vert) const;

    Adesk::Boolean isClosed() const override;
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

protected:
    // Copies the vertices too, as objects of no database.
    AcDb2dPolyline(const AcDb2dPolyline& src);
    AcDb2dPolyline& operator=(const AcDb2dPolyline&) = delete;
    void getOwnedObjects(AcArray<AcDbObject*>& owned) const override;
    void getSubentities(AcArray<AcDbEntity*>& subents) const override;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    AcDbVertexOwner* mpVertices;
    AcDb::Poly2dType m_type;
    double m_elevation;
    AcGeVector3d m_normal;
    bool m_closed;
};

class AcDb3dPolyline : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDb3dPolyline);

public:
    AcDb3dPolyline();
    AcDb3dPolyline(AcDb::Poly3dType type, AcGePoint3dArray& vertices,
                   Adesk::Boolean closed = Adesk::kFalse);
    ~AcDb3dPolyline() override;

    AcDb::Poly3dType polyType() const { return m_type; }
    Acad::ErrorStatus setPolyType(AcDb::Poly3dType type);
    // Needs the polyline open for write. A vertex appended to a polyline in
    // a database enters it too and stays open for write for the caller.
    Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* pVertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDb3dPolylineVertex* pVertex);
    AcDbObjectIterator* vertexIterator() const;
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();

    // Parameter i at vertex i, linear in between; a closed polyline's last
    // segment runs back to the first vertex.
    Adesk::Boolean isClosed() const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

protected:
    // Copies the vertices too, as objects of no database.
    AcDb3dPolyline(const AcDb3dPolyline& src);
    AcDb3dPolyline& operator=(const AcDb3dPolyline&) = delete;
    void getOwnedObjects(AcArray<AcDbObject*>& owned) const override;
    void getSubentities(AcArray<AcDbEntity*>& subents) const override;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    AcDbVertexOwner* mpVertices;
    AcDb::Poly3dType m_type;
    bool m_closed;
};

class AcDbPolygonMesh : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbPolygonMesh);

public:
    AcDbPolygonMesh();
    // Takes the first mSize x nSize points, row by row.
    AcDbPolygonMesh(AcDb::PolyMeshType pType, Adesk::Int16 mSize, Adesk::Int16 nSize,
                    const AcGePoint3dArray& vertices, Adesk::Boolean m_closed = Adesk::kTrue,
                    Adesk::Boolean nClosed = Adesk::kTrue);
    ~AcDbPolygonMesh() override;

    AcDb::PolyMeshType polyMeshType() const { return m_type; }
    Acad::ErrorStatus setPolyMeshType(AcDb::PolyMeshType type);

    Adesk::Int16 mSize() const { return m_M; }
    // eInvalidMeshVertexIndex outside 2..32767.
    Acad::ErrorStatus setMSize(Adesk::Int16 mSize);
    Adesk::Int16 nSize() const { return m_N; }
    Acad::ErrorStatus setNSize(Adesk::Int16 nSize);
    Adesk::Boolean isMClosed() const { return m_mClosed; }
    Acad::ErrorStatus makeMClosed();
    Acad::ErrorStatus makeMOpen();
    Adesk::Boolean isNClosed() const { return m_nClosed; }
    Acad::ErrorStatus makeNClosed();
    Acad::ErrorStatus makeNOpen();

    // eInvalidMeshVertexIndex once the mesh holds mSize x nSize vertices.
    Acad::ErrorStatus appendVertex(AcDbPolygonMeshVertex* pVertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDbPolygonMeshVertex* pVertex);
    AcDbObjectIterator* vertexIterator() const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

protected:
    // Copies the vertices too, as objects of no database.
    AcDbPolygonMesh(const AcDbPolygonMesh& src);
    AcDbPolygonMesh& operator=(const AcDbPolygonMesh&) = delete;
    void getOwnedObjects(AcArray<AcDbObject*>& owned) const override;
    void getSubentities(AcArray<AcDbEntity*>& subents) const override;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    AcDbVertexOwner* mpVertices;
    AcDb::PolyMeshType m_type;
    Adesk::Int16 m_M;
    Adesk::Int16 m_N;
    Adesk::Boolean m_mClosed;
    Adesk::Boolean m_nClosed;
};

// A polyface mesh: its vertices, then its face records, behind one
// iterator. At most 32767 of each: one more vertex is refused with
// eInvalidMeshVertexIndex, one more face record with eInvalidFaceVertexIndex.
class AcDbPolyFaceMesh : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbPolyFaceMesh);

public:
    AcDbPolyFaceMesh();
    ~AcDbPolyFaceMesh() override;

    Adesk::Int16 numVertices() const;
    Adesk::Int16 numFaces() const;

    // eVertexAfterFace once a face record was appended.
    Acad::ErrorStatus appendVertex(AcDbPolyFaceMeshVertex* pVertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDbPolyFaceMeshVertex* pVertex);
    // eInvalidFaceVertexIndex when a corner names a vertex the mesh does not
    // have, or the first corner is 0.
    Acad::ErrorStatus appendFaceRecord(AcDbFaceRecord* pFaceRec);
    Acad::ErrorStatus appendFaceRecord(AcDbObjectId& objId, AcDbFaceRecord* pFaceRec);
    AcDbObjectIterator* vertexIterator() const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

protected:
    // Copies the vertices too, as objects of no database.
    AcDbPolyFaceMesh(const AcDbPolyFaceMesh& src);
    AcDbPolyFaceMesh& operator=(const AcDbPolyFaceMesh&) = delete;
    void getOwnedObjects(AcArray<AcDbObject*>& owned) const override;
    void getSubentities(AcArray<AcDbEntity*>& subents) const override;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    friend class AcDbObjectAccess;
    AcDbVertexOwner* mpVertices;
    int m_numVertices;  // appended, erased ones included
};

// --- Circles, arcs, texts, block references -------------------------------

// Parameter: the angle about the normal from the plane's x axis (the
// arbitrary-axis rule), 0 to 2 pi.
class AcDbCircle : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbCircle);

public:
    AcDbCircle();
    AcDbCircle(const AcGePoint3d& cntr, const AcGeVector3d& nrm, double radius);
    ~AcDbCircle() override;

    AcGePoint3d center() const { return m_center; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    double radius() const { return m_radius; }
    // eInvalidInput for a radius not above zero.
    Acad::ErrorStatus setRadius(double radius);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double thickness);

    Adesk::Boolean isClosed() const override { return Adesk::kTrue; }
    Adesk::Boolean isPeriodic() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getArea(double& area) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal;
    double m_radius;
    double m_thickness;
};

// Parameter: the angle, as for a circle, from the start to the end angle.
class AcDbArc : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbArc);

public:
    AcDbArc();
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle);
    ~AcDbArc() override;

    AcGePoint3d center() const { return m_center; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    double radius() const { return m_radius; }
    Acad::ErrorStatus setRadius(double radius);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double startAngle() const { return m_startAngle; }
    Acad::ErrorStatus setStartAngle(double angle);
    double endAngle() const { return m_endAngle; }
    Acad::ErrorStatus setEndAngle(double angle);
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double thickness);

    Adesk::Boolean isClosed() const override { return Adesk::kFalse; }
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
    double sweep() const;

    AcGePoint3d m_center;
    AcGeVector3d m_normal;
    double m_radius;
    double m_startAngle;
    double m_endAngle;
    double m_thickness;
};

// A single line of text.
class AcDbText : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbText);

public:
    AcDbText();
    AcDbText(const AcGePoint3d& position, const ACHAR* text,
             AcDbObjectId style = AcDbObjectId::kNull, double height = 0, double rotation = 0);
    ~AcDbText() override;

    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    // Allocated for the caller, who frees it with acutDelString.
    ACHAR* textString() const;
    Acad::ErrorStatus setTextString(const ACHAR* text);
    double height() const { return m_height; }
    Acad::ErrorStatus setHeight(double height);
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double rotation);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_position;
    AcGeVector3d m_normal;
    std::wstring m_text;
    double m_height;
    double m_rotation;
};

// A text that carries a tag, as block references hold them.
class AcDbAttribute : public AcDbText {
    ACRX_DECLARE_MEMBERS(AcDbAttribute);

public:
    AcDbAttribute();
    AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                  AcDbObjectId style = AcDbObjectId::kNull);
    ~AcDbAttribute() override;

    // Allocated for the caller, who frees it with acutDelString.
    ACHAR* tag() const;
    // eInvalidInput for a null or empty tag.
    Acad::ErrorStatus setTag(const ACHAR* tag);

    AcRxObject* clone() const override;

private:
    std::wstring m_tag;
};

// An insertion of a block: position (world), scale, rotation about the
// normal.
class AcDbBlockReference : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AcDbBlockReference);

public:
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec);
    ~AcDbBlockReference() override;

    AcDbObjectId blockTableRecord() const { return m_block; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeScale3d scaleFactors() const { return m_scale; }
    // eInvalidInput for a factor of 0.
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double newVal);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& newVal);

    // Block coordinates to world: T(position) * plane(normal) * Rz(rotation)
    // * S(scale) * T(-block origin).
    AcGeMatrix3d blockTransform() const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // Copies of the block's entities, placed by blockTransform, in no database.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcRxObject* clone() const override;

private:
    AcDbObjectId m_block;
    AcGePoint3d m_position;
    AcGeScale3d m_scale;
    AcGeVector3d m_normal;
    double m_rotation;
};

#endif
