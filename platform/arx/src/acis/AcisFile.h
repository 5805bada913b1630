// Small pieces the ACIS writer's entry and its commands share.
#pragma once

#include <TopoDS_Shape.hxx>

#include <string>

#include "acadstrc.h"

class AcDbEntity;

namespace acis {

// The shape of a 3D solid, body or region: eNullEntityPointer for no
// entity, eNotApplicable for one that is not ACIS-based or has no body.
Acad::ErrorStatus ShapeOf(const AcDbEntity* entity, TopoDS_Shape& shape);

// Writes `text` beside `nativePath`, then renames it into place: the file
// appears whole or not at all, and an existing one survives a failure.
bool WriteWholeFile(const std::string& nativePath, const std::string& text);

}  // namespace acis
