// Reading ACIS data (SAT text or SAB bytes) into Open CASCADE shapes and host
// entities. Internal to the host: AcDbBody::acisIn reads a file through
// ReadAcisEntities, and the DXF import calls the same entry with the ACIS data
// that a 3DSOLID, BODY or REGION carries (its decoded SAT lines joined with
// '\n', or the SAB bytes of the ACDSDATA record), so both paths read alike.
#pragma once

#include "acadstrc.h"
#include "dbmain.h"

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace acis {

// What a body becomes: every lump a closed solid; planar faces bounded by
// loops with no volume; anything else (open sheets, mixed bodies).
enum class BodyKind { Solid, Region, Sheet };

// What reading a body took beyond building it.
struct ReadStats {
    bool checked = false;   // the modeler's full check ran: the builder could not vouch for it
    bool repaired = false;  // the check failed and the repair mended it
};

struct BodyShape {
    TopoDS_Shape shape;  // a TopoDS_Solid, TopoDS_Shell, or compound of them / of faces
    BodyKind kind = BodyKind::Sheet;
    ReadStats stats;
};

struct ReadOptions {
    // Scale by the file's millimetres-per-unit line (so that every body is in
    // millimetres). Drawings' ACIS data always say 1.
    bool applyUnits = true;
    // Check and repair with the modeler (BRepCheck_Analyzer, ShapeFix_Shape)
    // what the builder could not vouch for.
    bool check = true;
};

// Reads every body of `data` (SAT text, or SAB when it starts with the SAB
// signature). On bad input returns false, fills `error` with a short reason
// and leaves `bodies` empty: nothing is half-read.
bool ReadAcisShapes(const char* data, std::size_t size, std::vector<BodyShape>& bodies,
                    std::string& error, const ReadOptions& options = ReadOptions());

// A new AcDb3dSolid, AcDbRegion or AcDbBody holding `body` (sharing its
// shape), outside any database; `es` is setBody's status.
AcDbEntity* NewBodyEntity(const BodyShape& body, Acad::ErrorStatus& es);

// The same, as new host entities outside any database, one per body:
// AcDb3dSolid, AcDbRegion or AcDbBody, appended to `entities` (the caller
// owns them, as with AcDbBody::acisIn). Returns eOk, or
// eCannotRestoreFromAcisFile with `error` set (when non-null) and nothing
// appended.
Acad::ErrorStatus ReadAcisEntities(const char* data, std::size_t size, AcDbVoidPtrArray& entities,
                                   std::string* error = nullptr);

// Larger ACIS files are refused (eFileAccessErr) before they are read: the
// same limit as the drawing import, and reading one takes about five times its
// size in memory before any body is built.
constexpr std::uintmax_t kMaxFileBytes = 1024u * 1024u * 1024u;

// AcDbBody::acisIn with the reason for a refusal in `error` (when non-null):
// why the file could not be read, or what is wrong with its data. A file whose
// start is neither SAB nor SAT is refused (eCannotRestoreFromAcisFile) after
// its first few kilobytes, whatever its size.
Acad::ErrorStatus ReadAcisFile(const ACHAR* fileName, AcDbVoidPtrArray& entities,
                               std::string* error = nullptr);

}  // namespace acis
