// The host's ACIS entry points for entities and files, with the reason for a
// refusal in words: AcDbBody::acisIn and acisOut go through them, the
// _ACISIN and _ACISOUT commands and the DXF import call them to say why.
// Not an SDK header. The bytes-to-shapes work is the ACIS library's
// (acis/Acis.h).
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <string>

#include "acadstrc.h"
#include "acis/Acis.h"
#include "dbmain.h"

namespace acis {

// A new AcDb3dSolid, AcDbRegion or AcDbBody holding `body` (sharing its
// shape), outside any database; `es` is setBody's status.
AcDbEntity* NewBodyEntity(const BodyShape& body, Acad::ErrorStatus& es);

// Every body of ACIS data as new entities outside any database, appended to
// `entities` (the caller owns them, as with AcDbBody::acisIn). eOk, or
// eCannotRestoreFromAcisFile with the reader's reason in `error` (when
// non-null) and nothing appended.
Acad::ErrorStatus ReadAcisEntities(const char* data, std::size_t size, AcDbVoidPtrArray& entities,
                                   std::string* error = nullptr);

// Larger files are refused before they are read, as the DXF import does.
constexpr std::uintmax_t kMaxFileBytes = 1024u * 1024u * 1024u;

// AcDbBody::acisIn with the reason for a refusal in `error` (when non-null):
// eInvalidInput (no name), eFileNotFound, eFileAccessErr (not a file, not
// readable, beyond kMaxFileBytes), eCannotRestoreFromAcisFile (the data is
// no ACIS, or the reader refuses it), eOutOfMemory.
Acad::ErrorStatus ReadAcisFile(const ACHAR* fileName, AcDbVoidPtrArray& entities,
                               std::string* error = nullptr);

// AcDbBody::acisOut with the reason for a refusal in `error` (when
// non-null): eInvalidInput (no name, an empty list), eNullEntityPointer,
// eNotApplicable (an entity without an ACIS body), eGeneralModelingFailure
// (the writer refuses a body), eFileAccessErr (the file cannot be written;
// the reason says why, as "the disk is full").
Acad::ErrorStatus WriteAcisFile(const ACHAR* fileName, const AcDbVoidPtrArray& entities,
                                std::string* error = nullptr);

// The shape of a 3D solid, body or region: eNullEntityPointer for no
// entity, eNotApplicable for one that is not ACIS-based or has no body.
Acad::ErrorStatus ShapeOf(const AcDbEntity* entity, TopoDS_Shape& shape);

// The shape behind what AcDb3dSolid::body() (and the like) hands out; false
// for a null or foreign pointer, or no shape.
bool ShapeOfBody(const void* modelerBody, TopoDS_Shape& shape);

// Writes `text` to `nativePath` whole or not at all, through the platform's
// atomic writer; on failure `reason` (when non-null) says why in a user's
// words ("the disk is full", "the folder does not exist").
bool WriteWholeFile(const std::string& nativePath, const std::string& text,
                    std::string* reason = nullptr);

}  // namespace acis
