// AcDb3dSolid booleans and body clean-up on Open CASCADE.
#include "dbsol3d.h"

#include "SolidBody.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

using namespace arxsolids;

namespace {

// A boolean gives a compound; one solid alone is kept as itself, and a
// compound without a face is nothing at all.
TopoDS_Shape Tidy(const TopoDS_Shape& result) {
    if (result.IsNull() || !TopExp_Explorer(result, TopAbs_FACE).More())
        return TopoDS_Shape();
    if (result.ShapeType() == TopAbs_COMPOUND) {
        TopoDS_Iterator it(result);
        if (it.More()) {
            const TopoDS_Shape first = it.Value();
            it.Next();
            if (!it.More())
                return first;
        }
    }
    return result;
}

// Null stands for the empty set: A op nothing needs no modeller.
bool Trivial(AcDb::BoolOperType operation, const TopoDS_Shape& a, const TopoDS_Shape& b,
             TopoDS_Shape& result) {
    if (!a.IsNull() && !b.IsNull())
        return false;
    switch (operation) {
        case AcDb::kBoolUnite:
            result = a.IsNull() ? b : a;
            break;
        case AcDb::kBoolIntersect:
            result = TopoDS_Shape();
            break;
        case AcDb::kBoolSubtract:
            result = a;
            break;
    }
    return true;
}

// The operation by the modeller; false when it fails. `result` is null when
// nothing remains.
bool Combined(AcDb::BoolOperType operation, const TopoDS_Shape& a, const TopoDS_Shape& b,
              TopoDS_Shape& result) {
    BRepAlgoAPI_BooleanOperation* op = nullptr;
    BRepAlgoAPI_Fuse fuse;
    BRepAlgoAPI_Common common;
    BRepAlgoAPI_Cut cut;
    switch (operation) {
        case AcDb::kBoolUnite:
            op = &fuse;
            break;
        case AcDb::kBoolIntersect:
            op = &common;
            break;
        case AcDb::kBoolSubtract:
            op = &cut;
            break;
    }
    TopTools_ListOfShape args, tools;
    args.Append(a);
    tools.Append(b);
    op->SetArguments(args);
    op->SetTools(tools);
    op->SetRunParallel(false);
    op->Build();
    if (!op->IsDone() || op->HasErrors())
        return false;
    result = Tidy(op->Shape());
    return true;
}

// Closed solids only: no face outside a solid.
bool SolidsOnly(const TopoDS_Shape& shape) {
    return TopExp_Explorer(shape, TopAbs_SOLID).More() &&
           !TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More();
}

double Volume(const TopoDS_Shape& shape) {
    if (shape.IsNull())
        return 0;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// Open CASCADE 7.6 gets some pairs of solids wrong without a word (a torus
// and a wedge at some angles: their intersection is found empty though their
// union is smaller than both), and then one operation disagrees with another
// on the same pair: A u B = B + (A - B), and A + B = (A u B) + (A n B). The
// partner operation is run to see that they agree, to 1% of the operands'
// volume (the volumes of curved faces are integrated only roughly).
bool Agrees(AcDb::BoolOperType operation, const TopoDS_Shape& a, const TopoDS_Shape& b,
            const TopoDS_Shape& result) {
    const AcDb::BoolOperType partnerOperation =
        operation == AcDb::kBoolUnite ? AcDb::kBoolSubtract : AcDb::kBoolUnite;
    TopoDS_Shape partner;
    if (!Combined(partnerOperation, a, b, partner))
        return false;
    const double va = Volume(a), vb = Volume(b);
    const double tol = 0.01 * (std::fabs(va) + std::fabs(vb));
    switch (operation) {
        case AcDb::kBoolUnite:
            return std::fabs(Volume(result) - vb - Volume(partner)) <= tol;
        case AcDb::kBoolSubtract:
            return std::fabs(Volume(partner) - vb - Volume(result)) <= tol;
        case AcDb::kBoolIntersect:
            return std::fabs(va + vb - Volume(partner) - Volume(result)) <= tol;
    }
    return false;
}

// Whether some face lies on a surface of the kind; any but a plane for
// GeomAbs_OtherSurface.
bool HasFaceOn(const TopoDS_Shape& shape, GeomAbs_SurfaceType kind) {
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const GeomAbs_SurfaceType type =
            BRepAdaptor_Surface(TopoDS::Face(f.Current()), false).GetType();
        if (kind == GeomAbs_OtherSurface ? type != GeomAbs_Plane : type == kind)
            return true;
    }
    return false;
}

// Each face that closes on itself in a parameter cut in two there.
TopoDS_Shape ClosedFacesCut(const TopoDS_Shape& shape) {
    ShapeUpgrade_ShapeDivideClosed divide(shape);
    divide.SetNbSplitPoints(1);
    divide.Perform();
    return divide.Result();
}

// Faces on one surface merged, and the edges between them; the edges in
// `keep` stay.
TopoDS_Shape Unified(const TopoDS_Shape& shape, const TopTools_MapOfShape& keep) {
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
    unify.KeepShapes(keep);
    unify.Build();
    return unify.Shape();
}

// What a clean-up gave holds what the body held: solids of the same volume
// where it had solids.
bool SameSolids(const TopoDS_Shape& before, const TopoDS_Shape& after) {
    if (after.IsNull())
        return false;
    if (!SolidsOnly(before))
        return true;
    // Integrated to a stated error: the quick rule is off by a percent on
    // curved faces, and by different amounts as faces are merged.
    auto volume = [](const TopoDS_Shape& shape) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props, 1e-6);
        return props.Mass();
    };
    const double v = volume(before);
    return SolidsOnly(after) && std::fabs(volume(after) - v) <= 1e-4 * std::fabs(v);
}

// The edges of every face that is not planar.
TopTools_MapOfShape CurvedFaceEdges(const TopoDS_Shape& shape) {
    TopTools_MapOfShape edges;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        if (BRepAdaptor_Surface(TopoDS::Face(f.Current()), false).GetType() == GeomAbs_Plane)
            continue;
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
            edges.Add(e.Current());
    }
    return edges;
}

}  // namespace

Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid) {
    if (solid == nullptr || solid == this || operation < AcDb::kBoolUnite ||
        operation > AcDb::kBoolSubtract)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    if (!solid->isWriteEnabled())
        return Acad::eNotOpenForWrite;

    const TopoDS_Shape a = HasShape(m_pBody) ? m_pBody->shape : TopoDS_Shape();
    const TopoDS_Shape b = HasShape(solid->m_pBody) ? solid->m_pBody->shape : TopoDS_Shape();
    TopoDS_Shape result;
    if (!Trivial(operation, a, b, result)) {
        try {
            // Open CASCADE 7.6 meets two tori wrongly unless their faces
            // are cut open first (slanted ones moved along their axis unite
            // into nothing, or into one of them); other pairs as they are.
            const bool cutFirst = HasFaceOn(a, GeomAbs_Torus) || HasFaceOn(b, GeomAbs_Torus);
            const TopoDS_Shape a1 = cutFirst ? ClosedFacesCut(a) : a;
            const TopoDS_Shape b1 = cutFirst ? ClosedFacesCut(b) : b;
            // Planes meet exactly; where curved faces meet, the answer is
            // checked: it must agree with the partner operation and be a
            // valid body, or the other way is tried, and then no answer.
            const bool curved =
                HasFaceOn(a, GeomAbs_OtherSurface) || HasFaceOn(b, GeomAbs_OtherSurface);
            auto sound = [&](const TopoDS_Shape& x, const TopoDS_Shape& y) {
                if (!Combined(operation, x, y, result))
                    return false;
                if (!curved)
                    return true;
                if (SolidsOnly(a) && SolidsOnly(b) && !Agrees(operation, x, y, result))
                    return false;
                return result.IsNull() || BRepCheck_Analyzer(result).IsValid();
            };
            if (!sound(a1, b1)) {
                const TopoDS_Shape a2 = cutFirst ? a : ClosedFacesCut(a);
                const TopoDS_Shape b2 = cutFirst ? b : ClosedFacesCut(b);
                if (!sound(a2, b2))
                    return Acad::eGeneralModelingFailure;
            }
        } catch (const Standard_Failure&) {
            return Acad::eGeneralModelingFailure;
        }
    }
    AssignShape(m_pBody, result);
    AssignShape(solid->m_pBody, TopoDS_Shape());
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::cleanBody() {
    assertWriteEnabled();
    if (!HasShape(m_pBody))
        return Acad::eOk;
    const TopoDS_Shape& body = m_pBody->shape;
    // Each merge works on a copy of its own: the modeller updates the edges
    // it is given in place, and a failed merge must leave the body as it was.
    auto merged = [&](bool keepCurved) {
        try {
            const TopoDS_Shape copy = DeepCopy(body);
            return Unified(copy, keepCurved ? CurvedFaceEdges(copy) : TopTools_MapOfShape());
        } catch (const Standard_Failure&) {
            return TopoDS_Shape();
        }
    };
    TopoDS_Shape clean = merged(false);
    // Open CASCADE 7.6 throws on merging some curved faces of a valid body (a
    // torus's two pieces either side of a box united with it), or merges
    // them inside out: the planar faces are merged still, the curved ones
    // kept as they are.
    if (!SameSolids(body, clean))
        clean = merged(true);
    if (!SameSolids(body, clean))
        return Acad::eGeneralModelingFailure;
    AssignShape(m_pBody, clean);
    return Acad::eOk;
}
