// Small pieces the ACIS writer's entry and its commands share.
#pragma once

#include <TopoDS_Shape.hxx>

#include <string>

#include "acadstrc.h"
#include "dbmain.h"

class AcDbEntity;

namespace acis {

// The shape of a 3D solid, body or region: eNullEntityPointer for no
// entity, eNotApplicable for one that is not ACIS-based or has no body.
Acad::ErrorStatus ShapeOf(const AcDbEntity* entity, TopoDS_Shape& shape);

// Writes `text` beside `nativePath`, then renames it into place: the file
// appears whole or not at all, and an existing one survives a failure. On
// failure `reason` (when non-null) says why in a user's words ("the disk is
// full", "the folder does not exist").
bool WriteWholeFile(const std::string& nativePath, const std::string& text,
                    std::string* reason = nullptr);

// AcDbBody::acisOut with the reason for a refusal in `error` (when non-null);
// the statuses are acisOut's.
Acad::ErrorStatus WriteAcisFile(const ACHAR* fileName, const AcDbVoidPtrArray& entities,
                                std::string* error = nullptr);

}  // namespace acis
