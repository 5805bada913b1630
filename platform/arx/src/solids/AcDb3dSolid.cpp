// AcDb3dSolid: primitives, extents, transforms, copies and STL output.
#include "dbsol3d.h"

#include "SolidBody.h"
#include "StlFile.h"

#include "adslib.h"
#include "gemat3d.h"
#include "winplat/strconv.h"
#include "winplat/tempdir.h"

#include <algorithm>
#include <cmath>

using namespace arxsolids;

ACRX_DXF_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0,
                        3DSOLID, ACDB)

AcDb3dSolid::AcDb3dSolid() : m_pBody(nullptr) {}

AcDb3dSolid::AcDb3dSolid(const AcDb3dSolid& src)
    : AcDbEntity(src), m_pBody(CopyBody(src.m_pBody)) {}

AcDb3dSolid::~AcDb3dSolid() { delete m_pBody; }

namespace {

template <typename Make>
Acad::ErrorStatus Create(AcDb3dSolid* solid, AcDbModelerBody*& body, Make make) {
    solid->assertWriteEnabled();
    TopoDS_Shape shape;
    ModelStatus status = make(shape);
    if (status != ModelStatus::Ok)
        return ToErrorStatus(status);
    AssignShape(body, shape);
    return Acad::eOk;
}

// The host's FACETRES, or its default when it cannot be read.
double CurrentFacetRes() {
    resbuf rb;
    rb.rbnext = nullptr;
    if (acedGetVar(ACRX_T("FACETRES"), &rb) == RTNORM && rb.restype == RTREAL)
        return rb.resval.rreal;
    return 0.5;
}

}  // namespace

Acad::ErrorStatus AcDb3dSolid::createBox(double xLen, double yLen, double zLen) {
    return Create(this, m_pBody, [&](TopoDS_Shape& s) { return MakeBox(xLen, yLen, zLen, s); });
}

Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius,
                                             double topXRadius) {
    return Create(this, m_pBody, [&](TopoDS_Shape& s) {
        return MakeFrustum(height, xRadius, yRadius, topXRadius, s);
    });
}

Acad::ErrorStatus AcDb3dSolid::createSphere(double radius) {
    return Create(this, m_pBody, [&](TopoDS_Shape& s) { return MakeSphere(radius, s); });
}

Acad::ErrorStatus AcDb3dSolid::createTorus(double majorRadius, double minorRadius) {
    return Create(this, m_pBody,
                  [&](TopoDS_Shape& s) { return MakeTorus(majorRadius, minorRadius, s); });
}

Acad::ErrorStatus AcDb3dSolid::createWedge(double xLen, double yLen, double zLen) {
    return Create(this, m_pBody, [&](TopoDS_Shape& s) { return MakeWedge(xLen, yLen, zLen, s); });
}

Adesk::Boolean AcDb3dSolid::isNull() const {
    assertReadEnabled();
    return HasShape(m_pBody) ? Adesk::kFalse : Adesk::kTrue;
}

void* AcDb3dSolid::body() const {
    assertReadEnabled();
    return HasShape(m_pBody) ? m_pBody : nullptr;
}

Acad::ErrorStatus AcDb3dSolid::setBody(const void* modelerBody) {
    assertWriteEnabled();
    return SetBody(m_pBody, modelerBody);
}

Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    return BodyExtents(m_pBody, extents);
}

Acad::ErrorStatus AcDb3dSolid::transformBy(const AcGeMatrix3d& xform) {
    assertWriteEnabled();
    return BodyTransform(m_pBody, xform);
}

AcRxObject* AcDb3dSolid::clone() const {
    assertReadEnabled();
    return new AcDb3dSolid(*this);
}

Acad::ErrorStatus AcDb3dSolid::stlOut(const ACHAR* fileName, Adesk::Boolean asciiFormat,
                                      double maxSurfaceDeviation) const {
    assertReadEnabled();
    if (fileName == nullptr || *fileName == 0 || !HasShape(m_pBody))
        return Acad::eInvalidInput;
    std::array<double, 3> lo, hi;
    if (!BodyBounds(m_pBody, lo, hi))
        return Acad::eGeneralModelingFailure;

    // A body moved onto the origin by its own extents may land a rounding
    // error below it; that much still counts as positive space.
    double size = 1.0;
    for (int i = 0; i < 3; ++i)
        size = std::max({size, std::fabs(lo[i]), std::fabs(hi[i])});
    const double tol = 1e-9 * size;
    if (lo[0] < -tol || lo[1] < -tol || lo[2] < -tol) {
        acutPrintf(ACRX_T("The selected solid(s) must be in positive XYZ space\n"));
        return Acad::eInvalidInput;
    }

    // The facets' fineness follows the solid's size, which for a tiny solid
    // the kept bounds overstate.
    if (!RefineSmallBounds(m_pBody->shape, lo, hi))
        return Acad::eGeneralModelingFailure;
    const double diagonal = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    TriangleMesh mesh;
    switch (Tessellate(m_pBody->shape, lo, hi,
                       DeflectionForFacetRes(CurrentFacetRes(), diagonal, maxSurfaceDeviation),
                       mesh)) {
        case MeshStatus::Ok:
            break;
        case MeshStatus::Degenerate:
            return Acad::eDegenerateGeometry;
        case MeshStatus::Failed:
            return Acad::eGeneralModelingFailure;
    }
    for (auto& p : mesh.points)
        for (double& c : p)
            if (c < 0)
                c = 0;

    // A file that GetTempFileNameW made for this process a moment ago, still
    // empty and the user's alone, is a caller's scratch file (the export
    // reads it back and deletes it at once): nothing in it needs to survive
    // a crash, so its syncs, which cost more than writing it, are spared.
    // Any other file, the user's own STL above all, is synced as ever.
    const std::string path = winplat::ToNativePath(fileName);
    if (!WriteStlFile(path, mesh, asciiFormat != Adesk::kFalse, winplat::TakeFreshTempFile(path)))
        return Acad::eFileAccessErr;
    return Acad::eOk;
}
