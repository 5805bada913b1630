// AcDbBody::acisOut: the ACIS bodies of 3D solids, bodies and regions as one
// SAT file. The statuses:
//   eInvalidInput       no file name, or an empty list;
//   eNullEntityPointer  a null entry in the list;
//   eNotApplicable      an entity that is not ACIS-based, or holds no body;
//   eGeneralModelingFailure  a body the writer cannot state in SAT;
//   eFileAccessErr      the file cannot be written.
// The file appears whole or not at all; nothing is written on any refusal.
#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"

#include "AcisFile.h"
#include "SatWriter.h"
#include "solids/ModelerBody.h"
#include "solids/SolidBody.h"

#include "winplat/strconv.h"

namespace acis {

Acad::ErrorStatus ShapeOf(const AcDbEntity* entity, TopoDS_Shape& shape) {
    if (entity == nullptr)
        return Acad::eNullEntityPointer;
    const void* body = nullptr;
    if (auto* solid = AcDb3dSolid::cast(entity))
        body = solid->body();
    else if (auto* b = AcDbBody::cast(entity))
        body = b->body();
    else if (auto* region = AcDbRegion::cast(entity))
        body = region->body();
    else
        return Acad::eNotApplicable;
    const AcDbModelerBody* modeler = arxsolids::AsModelerBody(body);
    if (!arxsolids::HasShape(modeler))
        return Acad::eNotApplicable;
    shape = modeler->shape;
    return Acad::eOk;
}

}  // namespace acis

Acad::ErrorStatus AcDbBody::acisOut(const ACHAR* fileName, const AcDbVoidPtrArray& entities) {
    if (fileName == nullptr || *fileName == 0 || entities.isEmpty())
        return Acad::eInvalidInput;
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < entities.length(); ++i) {
        TopoDS_Shape shape;
        Acad::ErrorStatus es = acis::ShapeOf(static_cast<const AcDbEntity*>(entities[i]), shape);
        if (es != Acad::eOk)
            return es;
        shapes.push_back(shape);
    }
    std::string text, why;
    if (!acis::WriteSat(shapes, text, why))
        return Acad::eGeneralModelingFailure;
    const std::string path = winplat::ToNativePath(fileName);
    if (path.empty() || !acis::WriteWholeFile(path, text))
        return Acad::eFileAccessErr;
    return Acad::eOk;
}
