// AcadUtilsBuilders.cpp: vertex and face builders, polygon mesh to polyface,
// erasing a list of entities and sampling a curve.
#include "AcadUtils.h"

#include <cmath>
#include <vector>

#include <acedads.h>

namespace {

// A polyface face record indexes its vertices with 16-bit numbers.
const int kMaxPolyFaceVertices = 32767;

// More samples than this along one curve are taken for a mistaken step.
const double kMaxCurveSamples = 1.0e6;

// Hands a new sub-object to its owner; one the owner refuses is in no
// database and is deleted here rather than left behind.
template <class TObject, class TAppend>
Acad::ErrorStatus AppendNew(TObject* pObject, TAppend append)
{
    Acad::ErrorStatus es = append(pObject);
    if (es == Acad::eOk)
        pObject->close();
    else
        delete pObject;
    return es;
}

} // namespace

Acad::ErrorStatus AcadUtils::Add3dPolylineVertex(AcDb3dPolyline* pPolyline, const AcGePoint3d& point)
{
    if (pPolyline == NULL)
        return Acad::eNullEntityPointer;
    return AppendNew(new AcDb3dPolylineVertex(point),
                     [pPolyline](AcDb3dPolylineVertex* p) { return pPolyline->appendVertex(p); });
}

Acad::ErrorStatus AcadUtils::AddPolyFaceVertex(AcDbPolyFaceMesh* pMesh, const AcGePoint3d& point)
{
    if (pMesh == NULL)
        return Acad::eNullEntityPointer;
    return AppendNew(new AcDbPolyFaceMeshVertex(point),
                     [pMesh](AcDbPolyFaceMeshVertex* p) { return pMesh->appendVertex(p); });
}

Acad::ErrorStatus AcadUtils::AddPolyFaceFace(AcDbPolyFaceMesh* pMesh, Adesk::Int16 nVertex1,
                                             Adesk::Int16 nVertex2, Adesk::Int16 nVertex3,
                                             Adesk::Int16 nVertex4)
{
    if (pMesh == NULL)
        return Acad::eNullEntityPointer;
    return AppendNew(new AcDbFaceRecord(nVertex1, nVertex2, nVertex3, nVertex4),
                     [pMesh](AcDbFaceRecord* p) { return pMesh->appendFaceRecord(p); });
}

int AcadUtils::DeleteEntities(const AcDbObjectIdArray& ids)
{
    for (int i = 0; i < ids.length(); ++i) {
        // A fresh name per id, so a failed lookup never erases the previous entity.
        ads_name ename = { 0, 0 };
        if (acdbGetAdsName(ename, ids[i]) != Acad::eOk)
            continue;
        acdbEntDel(ename);
    }
    return 1;
}

int AcadUtils::PolygonMeshToPolyFace(const AcDbPolygonMesh* pSource, AcDbPolyFaceMesh* pTarget)
{
    if (pSource == NULL || pTarget == NULL)
        return 0;
    const int M = pSource->mSize();
    const int N = pSource->nSize();
    const bool bClosedM = pSource->isMClosed() == 1;
    const bool bClosedN = pSource->isNClosed() == 1;
    if (M < 1 || N < 1 || M > kMaxPolyFaceVertices / N)
        return 0;
    const int T = M * N;

    // Read every position before anything is added, so that a grid which
    // cannot be copied whole leaves the target as it was.
    std::vector<AcGePoint3d> positions;
    AcDbObjectIterator* pIter = const_cast<AcDbPolygonMesh*>(pSource)->vertexIterator();
    if (pIter == NULL)
        return 0;
    bool bReadAll = true;
    for (; !pIter->done(); pIter->step(false, true)) {
        AcDbPolygonMeshVertex* pVertex = NULL;
        if (acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForRead) != Acad::eOk) {
            bReadAll = false;
            break;
        }
        positions.push_back(pVertex->position());
        pVertex->close();
        if (static_cast<int>(positions.size()) > kMaxPolyFaceVertices) {
            bReadAll = false;
            break;
        }
    }
    delete pIter;
    if (!bReadAll || static_cast<int>(positions.size()) < T)
        return 0;

    for (size_t v = 0; v < positions.size(); ++v)
        AddPolyFaceVertex(pTarget, positions[v]);

    const int L = (M - 1) * N;
    for (int k = 1; k <= T; ++k) {
        const int i = k - 1;
        if (k % N != 0 && i < L)
            AddPolyFaceFace(pTarget, k, k + 1, k + N + 1, k + N);
        if (k % N == 0 && bClosedN && i < L)
            AddPolyFaceFace(pTarget, k, k + 1 - N, k + 1, k + N);
        if (i >= L && bClosedM && i != T - 1)
            AddPolyFaceFace(pTarget, k, k + 1, k + 1 - L, k - L);
    }
    if (bClosedM && bClosedN)
        AddPolyFaceFace(pTarget, N, T, L + 1, 1);
    return 1;
}

int AcadUtils::DivideCurve(const AcDbCurve* pCurve, double dStep, AcGePoint3dArray& points)
{
    if (pCurve == NULL)
        return 0;
    double dStart = 0.0;
    double dEnd = 0.0;
    double dLength = 0.0;
    pCurve->getStartParam(dStart);
    pCurve->getEndParam(dEnd);
    pCurve->getDistAtParam(dEnd, dLength);

    AcGePoint3d point;
    // A step that cannot advance (zero, negative, or no length to divide),
    // or one so fine that the samples would not fit in memory, gives the
    // start and the end point only.
    const double dParamStep = dLength > 0.0 ? (dEnd - dStart) * dStep / dLength : 0.0;
    const double dSteps = dParamStep > 0.0 ? (dEnd - dStart) / dParamStep : 0.0;
    if (dParamStep > 0.0 && std::isfinite(dParamStep) && dSteps <= kMaxCurveSamples) {
        for (double p = dStart; p < dEnd;) {
            pCurve->getPointAtParam(p, point);
            points.append(point);
            const double dNext = p + dParamStep;
            if (!(dNext > p)) // far from zero a fine step no longer moves p
                break;
            p = dNext;
        }
    } else {
        pCurve->getPointAtParam(dStart, point);
        points.append(point);
    }
    pCurve->getPointAtParam(dEnd, point);
    points.append(point);
    return 1;
}
