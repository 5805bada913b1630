// AcDb3dSolid booleans and body clean-up on Open CASCADE.
#include "dbsol3d.h"

#include "SolidBody.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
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

// Faces on one surface merged, and the edges between them; the edges in
// `keep` stay.
TopoDS_Shape Unified(const TopoDS_Shape& shape, const TopTools_MapOfShape& keep) {
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
    unify.KeepShapes(keep);
    unify.Build();
    return unify.Shape();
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
                return Acad::eGeneralModelingFailure;
            result = Tidy(op->Shape());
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
    const TopoDS_Shape& shape = m_pBody->shape;
    TopoDS_Shape clean;
    try {
        clean = Unified(shape, TopTools_MapOfShape());
    } catch (const Standard_Failure&) {
        // Open CASCADE 7.6 throws on merging some curved faces of a valid
        // body (a torus's two pieces either side of a box united with it):
        // the planar faces are merged still, the curved ones kept as they are.
        try {
            clean = Unified(shape, CurvedFaceEdges(shape));
        } catch (const Standard_Failure&) {
            return Acad::eGeneralModelingFailure;
        }
    }
    if (clean.IsNull())
        return Acad::eGeneralModelingFailure;
    AssignShape(m_pBody, clean);
    return Acad::eOk;
}
