// AcDbBody::acisOut: the ACIS bodies of 3D solids, bodies and regions as one
// SAT file. The statuses (acis::WriteAcisFile adds the reason in words):
//   eInvalidInput       no file name, or an empty list;
//   eNullEntityPointer  a null entry in the list;
//   eNotApplicable      an entity that is not ACIS-based, or holds no body;
//   eGeneralModelingFailure  a body the writer cannot state in SAT;
//   eFileAccessErr      the file cannot be written.
// The file appears whole or not at all; nothing is written on any refusal.
#include "acdbhostdb.h"
#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"

#include "acdbhostacis.h"
#include "acis/Acis.h"
#include "ModelerBody.h"
#include "solids/SolidBody.h"

#include "winplat/strconv.h"

#include <utility>
#include <vector>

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

bool ShapeOfBody(const void* modelerBody, TopoDS_Shape& shape) {
    const AcDbModelerBody* body = arxsolids::AsModelerBody(modelerBody);
    if (!arxsolids::HasShape(body))
        return false;
    shape = body->shape;
    return true;
}

}  // namespace acis

Acad::ErrorStatus acis::WriteAcisFile(const ACHAR* fileName, const AcDbVoidPtrArray& entities,
                                      std::string* error) {
    auto refuse = [error](Acad::ErrorStatus es, std::string why) {
        if (error)
            *error = std::move(why);
        return es;
    };
    if (fileName == nullptr || *fileName == 0)
        return refuse(Acad::eInvalidInput, "no file name");
    if (entities.isEmpty())
        return refuse(Acad::eInvalidInput, "no objects to write");
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < entities.length(); ++i) {
        TopoDS_Shape shape;
        Acad::ErrorStatus es = ShapeOf(static_cast<const AcDbEntity*>(entities[i]), shape);
        if (es == Acad::eNullEntityPointer)
            return refuse(es, "a null object in the list");
        if (es != Acad::eOk)
            return refuse(es, "an object holds no ACIS body");
        shapes.push_back(shape);
    }
    const Expected<std::string> text = WriteSat(shapes);
    if (!text)
        return refuse(Acad::eGeneralModelingFailure,
                      text.Why().empty() ? "a body cannot be written as SAT"
                                         : "a body cannot be written as SAT: " + text.Why());
    std::string why;
    const std::string path = winplat::ToNativePath(fileName);
    if (path.empty())
        return refuse(Acad::eFileAccessErr, "the name is not a file path");
    if (!WriteWholeFile(path, *text, &why))
        return refuse(Acad::eFileAccessErr, why);
    return Acad::eOk;
}

namespace {

std::function<Acad::ErrorStatus(const ACHAR*, const AcDbVoidPtrArray&, const AcDbHostAcisOut&)>&
AcisOutHook() {
    static std::function<Acad::ErrorStatus(const ACHAR*, const AcDbVoidPtrArray&,
                                           const AcDbHostAcisOut&)>
        hook;
    return hook;
}

Acad::ErrorStatus HostAcisOut(const ACHAR* fileName, const AcDbVoidPtrArray& entities) {
    return acis::WriteAcisFile(fileName, entities);
}

}  // namespace

void acdbHostSetAcisOutHook(
    std::function<Acad::ErrorStatus(const ACHAR*, const AcDbVoidPtrArray&, const AcDbHostAcisOut&)>
        hook) {
    AcisOutHook() = std::move(hook);
}

Acad::ErrorStatus AcDbBody::acisOut(const ACHAR* fileName, const AcDbVoidPtrArray& entities) {
    if (AcisOutHook())
        return AcisOutHook()(fileName, entities, HostAcisOut);
    return HostAcisOut(fileName, entities);
}
