#include "SolidBody.h"

#include "dbmain.h"
#include "gemat3d.h"

namespace arxsolids {

Acad::ErrorStatus ToErrorStatus(ModelStatus status) {
    switch (status) {
        case ModelStatus::Ok:
            return Acad::eOk;
        case ModelStatus::InvalidInput:
            return Acad::eInvalidInput;
        case ModelStatus::NonUniformScale:
            return Acad::eCannotScaleNonUniformly;
        case ModelStatus::OutOfReach:
            return Acad::eOutOfRange;
        case ModelStatus::ModelingFailure:
            break;
    }
    return Acad::eGeneralModelingFailure;
}

const AcDbModelerBody* AsModelerBody(const void* p) {
    auto* body = static_cast<const AcDbModelerBody*>(p);
    return body && body->magic == AcDbModelerBody::kMagic ? body : nullptr;
}

void AssignShape(AcDbModelerBody*& body, const TopoDS_Shape& shape) {
    if (shape.IsNull()) {
        delete body;
        body = nullptr;
        return;
    }
    if (!body)
        body = new AcDbModelerBody;
    body->shape = shape;
    body->boundsOf.Nullify();
}

AcDbModelerBody* CopyBody(const AcDbModelerBody* body) {
    AcDbModelerBody* copy = nullptr;
    if (HasShape(body)) {
        AssignShape(copy, DeepCopy(body->shape));
        // The very same geometry: the bounds found for the source hold.
        if (!body->boundsOf.IsNull() && body->boundsOf.IsEqual(body->shape)) {
            copy->boundsOf = copy->shape;
            copy->boundsMin = body->boundsMin;
            copy->boundsMax = body->boundsMax;
        }
    }
    return copy;
}

Acad::ErrorStatus SetBody(AcDbModelerBody*& body, const void* modelerBody) {
    if (modelerBody == nullptr) {
        AssignShape(body, TopoDS_Shape());
        return Acad::eOk;
    }
    const AcDbModelerBody* other = AsModelerBody(modelerBody);
    if (!other)
        return Acad::eInvalidInput;
    AssignShape(body, other->shape);
    return Acad::eOk;
}

bool BodyBounds(const AcDbModelerBody* body, std::array<double, 3>& minPt,
                std::array<double, 3>& maxPt) {
    if (!HasShape(body))
        return false;
    if (body->boundsOf.IsNull() || !body->boundsOf.IsEqual(body->shape)) {
        body->boundsOf.Nullify();
        if (!ShapeBounds(body->shape, body->boundsMin, body->boundsMax))
            return false;
        body->boundsOf = body->shape;
    }
    minPt = body->boundsMin;
    maxPt = body->boundsMax;
    return true;
}

Acad::ErrorStatus BodyExtents(const AcDbModelerBody* body, AcDbExtents& extents) {
    std::array<double, 3> lo, hi;
    if (!BodyBounds(body, lo, hi))
        return Acad::eNullExtents;
    extents.set(AcGePoint3d(lo[0], lo[1], lo[2]), AcGePoint3d(hi[0], hi[1], hi[2]));
    return Acad::eOk;
}

Acad::ErrorStatus BodyTransform(AcDbModelerBody* body, const AcGeMatrix3d& xform) {
    TopoDS_Shape shape = HasShape(body) ? body->shape : TopoDS_Shape();
    const bool bounded = body && !body->boundsOf.IsNull() && body->boundsOf.IsEqual(body->shape);
    // Bounds kept on the body bound the shape for the reach check too.
    acis::LooseBox kept;
    if (bounded) {
        kept.empty = false;
        for (int i = 0; i < 3; ++i) {
            kept.lo[i] = body->boundsMin[i];
            kept.hi[i] = body->boundsMax[i];
        }
    }
    ModelStatus status = TransformShape(xform.entry, shape, bounded ? &kept : nullptr);
    if (status == ModelStatus::Ok && body) {
        // A move alone moves the bounds with it (the export moves a copy of
        // each solid below the origin, then asks for its bounds again).
        bool moved = bounded;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                moved = moved && xform.entry[r][c] == (r == c ? 1.0 : 0.0);
        body->shape = shape;
        body->boundsOf.Nullify();
        if (moved) {
            for (int i = 0; i < 3; ++i) {
                body->boundsMin[i] += xform.entry[i][3];
                body->boundsMax[i] += xform.entry[i][3];
            }
            body->boundsOf = body->shape;
        }
    }
    return ToErrorStatus(status);
}

}  // namespace arxsolids
