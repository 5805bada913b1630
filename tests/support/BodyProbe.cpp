#include "BodyProbe.h"

#include "ModelerBody.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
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

}  // namespace

bool Probe(const void* modelerBody, Measure& m) {
    m = Measure();
    auto* body = static_cast<const AcDbModelerBody*>(modelerBody);
    if (!body || body->magic != AcDbModelerBody::kMagic || body->shape.IsNull())
        return false;
    const TopoDS_Shape& shape = body->shape;
    m.solids = Count(shape, TopAbs_SOLID);
    m.shells = Count(shape, TopAbs_SHELL);
    m.faces = Count(shape, TopAbs_FACE);
    m.edges = Count(shape, TopAbs_EDGE);
    m.vertices = Count(shape, TopAbs_VERTEX);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    m.area = props.Mass();
    if (m.solids > 0) {
        GProp_GProps volume;
        BRepGProp::VolumeProperties(shape, volume);
        m.volume = volume.Mass();
    }
    m.valid = BRepCheck_Analyzer(shape).IsValid();
    return true;
}

double Volume(const void* modelerBody, double relativeError) {
    auto* body = static_cast<const AcDbModelerBody*>(modelerBody);
    if (!body || body->magic != AcDbModelerBody::kMagic || body->shape.IsNull())
        return 0.0;
    GProp_GProps volume;
    BRepGProp::VolumeProperties(body->shape, volume, relativeError);
    return volume.Mass();
}

}  // namespace bodyprobe
