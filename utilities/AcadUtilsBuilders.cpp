// AcadUtilsBuilders.cpp: vertex and face builders, polygon mesh to polyface,
// erasing a list of entities and sampling a curve.
#include "AcadUtils.h"

#include <cmath>
#include <vector>

#include <acedads.h>

namespace {

// A polyface face record indexes its vertices with 16-bit numbers.
const int kMaxPolyFaceVertices = 32767;

// The points of one division may take this much memory (about 11 million
// points); a step that asks for more is refused, never cut short.
const double kDivideBudgetBytes = 256.0 * 1024.0 * 1024.0;
const double kMaxCurveSamples = kDivideBudgetBytes / sizeof(AcGePoint3d);

// Hands a new sub-object to its owner; one the owner refuses is in no
// database and is deleted here rather than left behind.
template <class TObject, class TAppend>
Acad::ErrorStatus AppendNew(TObject* pObject, TAppend append) {
    Acad::ErrorStatus es = append(pObject);
    if (es == Acad::eOk)
        pObject->close();
    else
        delete pObject;
    return es;
}

}  // namespace

Acad::ErrorStatus AcadUtils::Add3dPolylineVertex(AcDb3dPolyline* pPolyline,
                                                 const AcGePoint3d& point) {
    if (pPolyline == NULL)
        return Acad::eNullEntityPointer;
    return AppendNew(new AcDb3dPolylineVertex(point),
                     [pPolyline](AcDb3dPolylineVertex* p) { return pPolyline->appendVertex(p); });
}

Acad::ErrorStatus AcadUtils::AddPolyFaceVertex(AcDbPolyFaceMesh* pMesh, const AcGePoint3d& point) {
    if (pMesh == NULL)
        return Acad::eNullEntityPointer;
    return AppendNew(new AcDbPolyFaceMeshVertex(point),
                     [pMesh](AcDbPolyFaceMeshVertex* p) { return pMesh->appendVertex(p); });
}

Acad::ErrorStatus AcadUtils::AddPolyFaceFace(AcDbPolyFaceMesh* pMesh, Adesk::Int16 nVertex1,
                                             Adesk::Int16 nVertex2, Adesk::Int16 nVertex3,
                                             Adesk::Int16 nVertex4) {
    if (pMesh == NULL)
        return Acad::eNullEntityPointer;
    return AppendNew(new AcDbFaceRecord(nVertex1, nVertex2, nVertex3, nVertex4),
                     [pMesh](AcDbFaceRecord* p) { return pMesh->appendFaceRecord(p); });
}

int AcadUtils::DeleteEntities(const AcDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        // A fresh name per id, so a failed lookup never erases the previous entity.
        ads_name ename = {0, 0};
        if (acdbGetAdsName(ename, ids[i]) != Acad::eOk)
            continue;
        acdbEntDel(ename);
    }
    return 1;
}

int AcadUtils::PolygonMeshToPolyFace(const AcDbPolygonMesh* pSource, AcDbPolyFaceMesh* pTarget) {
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

int AcadUtils::DivideCurve(const AcDbCurve* pCurve, double dStep, AcGePoint3dArray& points) {
    if (pCurve == NULL)
        return 0;
    double dStart = 0.0;
    double dEnd = 0.0;
    double dLength = 0.0;
    pCurve->getStartParam(dStart);
    pCurve->getEndParam(dEnd);
    pCurve->getDistAtParam(dEnd, dLength);

    AcGePoint3d point;
    // A step that cannot advance (zero, negative, or no length to divide)
    // gives the start and the end point only.
    const double dParamStep = dLength > 0.0 ? (dEnd - dStart) * dStep / dLength : 0.0;
    if (dParamStep > 0.0 && std::isfinite(dParamStep)) {
        const double dSamples = std::floor((dEnd - dStart) / dParamStep) + 2.0;
        if (!(dSamples <= kMaxCurveSamples)) {
            CString strError;
            strError.Format(
                L"Dividing the curve at this step gives %.0f points, more than the %.0f that fit in %.0f MB",
                dSamples, std::floor(kMaxCurveSamples), kDivideBudgetBytes / (1024.0 * 1024.0));
            SetError(strError);
            return 0;
        }
        // Gathered apart, so a refusal half way leaves the caller's list as it was.
        AcGePoint3dArray samples;
        samples.setPhysicalLength(static_cast<int>(dSamples));
        for (double p = dStart; p < dEnd;) {
            pCurve->getPointAtParam(p, point);
            samples.append(point);
            const double dNext = p + dParamStep;
            if (!(dNext > p)) {
                SetError(
                    L"The step is too fine for the curve's parameter: the division cannot advance");
                return 0;
            }
            p = dNext;
        }
        points.append(samples);
    } else {
        pCurve->getPointAtParam(dStart, point);
        points.append(point);
    }
    pCurve->getPointAtParam(dEnd, point);
    points.append(point);
    return 1;
}
