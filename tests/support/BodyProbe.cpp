#include "BodyProbe.h"

#include "acdbhostacis.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Geom_ElementarySurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

namespace bodyprobe {

namespace {

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

bool HasFreeformFace(const TopoDS_Shape& shape) {
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        if (!BRep_Tool::Surface(TopoDS::Face(ex.Current()))
                 ->IsKind(STANDARD_TYPE(Geom_ElementarySurface)))
            return true;
    return false;
}

}  // namespace

bool Probe(const void* modelerBody, Measure& m) {
    m = Measure();
    TopoDS_Shape shape;
    if (!acis::ShapeOfBody(modelerBody, shape))
        return false;
    m.solids = Count(shape, TopAbs_SOLID);
    m.shells = Count(shape, TopAbs_SHELL);
    m.faces = Count(shape, TopAbs_FACE);
    m.edges = Count(shape, TopAbs_EDGE);
    m.vertices = Count(shape, TopAbs_VERTEX);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    m.area = props.Mass();
    if (m.solids > 0) {
        // The fixed-order rule is off by a percent on elliptical sides (swept
        // or rational B-spline); the adaptive one is exact to its tolerance.
        GProp_GProps volume;
        if (HasFreeformFace(shape))
            BRepGProp::VolumeProperties(shape, volume, 1e-10);
        else
            BRepGProp::VolumeProperties(shape, volume);
        m.volume = volume.Mass();
    }
    m.valid = BRepCheck_Analyzer(shape).IsValid();
    return true;
}

const void* SharedCore(const void* modelerBody) {
    TopoDS_Shape shape;
    if (!acis::ShapeOfBody(modelerBody, shape))
        return nullptr;
    return shape.TShape().get();
}

double Volume(const void* modelerBody, double relativeError) {
    TopoDS_Shape shape;
    if (!acis::ShapeOfBody(modelerBody, shape))
        return 0.0;
    GProp_GProps volume;
    BRepGProp::VolumeProperties(shape, volume, relativeError);
    return volume.Mass();
}

}  // namespace bodyprobe
