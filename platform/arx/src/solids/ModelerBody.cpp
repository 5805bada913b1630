// Primitives, extents and transforms of the modeler body on Open CASCADE.
#include "ModelerBody.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace arxsolids {

namespace {

// The host's equal-point tolerance: anything thinner is no solid.
constexpr double kSizeTol = 1e-10;

bool IsFinite(double v) { return std::isfinite(v); }

// Sizes the modeler cannot build (zero, negative) fail in the modeler, as on
// the real host; values that are not numbers at all are bad input.
ModelStatus CheckSize(double v) {
    if (!IsFinite(v))
        return ModelStatus::InvalidInput;
    if (v > acis::kMaxReach)
        return ModelStatus::OutOfReach;
    return v > kSizeTol ? ModelStatus::Ok : ModelStatus::ModelingFailure;
}

template <typename MakeFn>
ModelStatus Build(MakeFn make, TopoDS_Shape& out) {
    try {
        TopoDS_Shape shape = make();
        if (shape.IsNull())
            return ModelStatus::ModelingFailure;
        out = shape;
        return ModelStatus::Ok;
    } catch (const Standard_Failure&) {
        return ModelStatus::ModelingFailure;
    }
}

}  // namespace

ModelStatus MakeBox(double xLen, double yLen, double zLen, TopoDS_Shape& out) {
    for (double v : {xLen, yLen, zLen})
        if (ModelStatus s = CheckSize(v); s != ModelStatus::Ok)
            return s;
    return Build(
        [&] {
            return BRepPrimAPI_MakeBox(gp_Pnt(-xLen / 2, -yLen / 2, -zLen / 2), xLen, yLen, zLen)
                .Shape();
        },
        out);
}

ModelStatus MakeSphere(double radius, TopoDS_Shape& out) {
    if (ModelStatus s = CheckSize(radius); s != ModelStatus::Ok)
        return s;
    return Build([&] { return BRepPrimAPI_MakeSphere(radius).Shape(); }, out);
}

ModelStatus MakeFrustum(double height, double xRadius, double yRadius, double topXRadius,
                        TopoDS_Shape& out) {
    for (double v : {height, xRadius, yRadius})
        if (ModelStatus s = CheckSize(v); s != ModelStatus::Ok)
            return s;
    if (!IsFinite(topXRadius))
        return ModelStatus::InvalidInput;
    if (topXRadius > acis::kMaxReach)
        return ModelStatus::OutOfReach;
    if (topXRadius < 0)
        return ModelStatus::ModelingFailure;
    return Build(
        [&] {
            gp_Ax2 axes(gp_Pnt(0, 0, -height / 2), gp::DZ());
            TopoDS_Shape round;
            if (std::fabs(topXRadius - xRadius) <= kSizeTol)
                round = BRepPrimAPI_MakeCylinder(axes, xRadius, height).Shape();
            else
                round = BRepPrimAPI_MakeCone(axes, xRadius, topXRadius, height).Shape();
            if (std::fabs(yRadius - xRadius) <= kSizeTol)
                return round;
            // An elliptical base: squeeze the round frustum along Y.
            gp_GTrsf squeeze;
            squeeze.SetValue(2, 2, yRadius / xRadius);
            BRepBuilderAPI_GTransform g(round, squeeze, true);
            return g.Shape();
        },
        out);
}

ModelStatus MakeTorus(double majorRadius, double minorRadius, TopoDS_Shape& out) {
    for (double v : {majorRadius, minorRadius})
        if (ModelStatus s = CheckSize(v); s != ModelStatus::Ok)
            return s;
    // A tube as thick as the ring is wide would cut through itself.
    if (minorRadius >= majorRadius - kSizeTol)
        return ModelStatus::ModelingFailure;
    return Build([&] { return BRepPrimAPI_MakeTorus(majorRadius, minorRadius).Shape(); }, out);
}

ModelStatus MakeWedge(double xLen, double yLen, double zLen, TopoDS_Shape& out) {
    for (double v : {xLen, yLen, zLen})
        if (ModelStatus s = CheckSize(v); s != ModelStatus::Ok)
            return s;
    // The wedge's height rises at the -X end and slopes down to +X. The OCCT
    // wedge narrows along its local Y, so local Y is laid along world Z.
    return Build(
        [&] {
            gp_Ax2 axes(gp_Pnt(-xLen / 2, yLen / 2, -zLen / 2), -gp::DY(), gp::DX());
            return BRepPrimAPI_MakeWedge(axes, xLen, zLen, yLen, 0.0).Shape();
        },
        out);
}

bool ShapeBounds(const TopoDS_Shape& shape, std::array<double, 3>& minPt,
                 std::array<double, 3>& maxPt) {
    if (shape.IsNull())
        return false;
    Bnd_Box box;
    try {
        BRepBndLib::AddOptimal(shape, box, false, false);
    } catch (const Standard_Failure&) {
        return false;
    }
    if (box.IsVoid())
        return false;
    box.Get(minPt[0], minPt[1], minPt[2], maxPt[0], maxPt[1], maxPt[2]);
    return true;
}

ModelStatus GeneralTransformShape(const double m[4][4], TopoDS_Shape& shape) {
    switch (acis::MapShape(m, shape)) {
        case acis::MapResult::Ok:
            return ModelStatus::Ok;
        case acis::MapResult::OutOfReach:
            return ModelStatus::OutOfReach;
        default:
            return ModelStatus::ModelingFailure;
    }
}

ModelStatus TransformShape(const double m[4][4], TopoDS_Shape& shape, const acis::LooseBox* box) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!IsFinite(m[r][c]))
                return ModelStatus::InvalidInput;
    if (m[3][0] != 0 || m[3][1] != 0 || m[3][2] != 0 || m[3][3] != 1)
        return ModelStatus::InvalidInput;
    if (!acis::IsSimilarity(m))
        return ModelStatus::NonUniformScale;
    if (shape.IsNull())
        return ModelStatus::Ok;
    try {
        if (!(acis::BoxReach(box ? *box : acis::LooseBoxOf(shape), m) <= acis::kMaxReach))
            return ModelStatus::OutOfReach;
        gp_Trsf t;
        t.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0],
                    m[2][1], m[2][2], m[2][3]);
        BRepBuilderAPI_Transform move(shape, t, true);
        if (!move.IsDone())
            return ModelStatus::ModelingFailure;
        shape = move.Shape();
        return ModelStatus::Ok;
    } catch (const Standard_Failure&) {
        return ModelStatus::ModelingFailure;
    }
}

TopoDS_Shape DeepCopy(const TopoDS_Shape& shape) {
    if (shape.IsNull())
        return shape;
    BRepBuilderAPI_Copy copy(shape, true, false);
    return copy.Shape();
}

}  // namespace arxsolids
