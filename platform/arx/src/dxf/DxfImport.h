// DXF drawings into a database, all or nothing: the host's DXFIN.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "acadstrc.h"

class AcDbDatabase;

namespace dxf {

struct ImportReport {
    int modelSpace = 0;  // entities added to *Model_Space
    int paperSpace = 0;  // entities added to *Paper_Space
    int skipped = 0;     // entities of kinds the host does not import
    // The same by DXF name, refused solids under their own ("3DSOLID"); the
    // counts add up to `skipped`.
    std::map<std::string, long long> skippedKinds;
    int layersCreated = 0;
    // One line for each solid, body or region whose ACIS data were refused
    // (also counted in `skipped`): "3DSOLID on line 12 skipped: ...".
    std::vector<std::wstring> acisRefused;
    // Why the drawing was refused ("Error on line 12, group code 10: ..." or a
    // file error); empty on success.
    std::wstring error;
};

// Acad::eOk, eFileNotFound or eFileAccessErr for a file that cannot be read,
// eDxfReadAborted for a drawing refused (nothing was added to `db`).
Acad::ErrorStatus ImportFile(AcDbDatabase* db, const std::wstring& path, ImportReport& report);
Acad::ErrorStatus ImportText(AcDbDatabase* db, std::string_view text, ImportReport& report);

// The transcript line of a finished import: what was added, and what was
// skipped by kind, largest first, at most kSummaryKinds of them named.
constexpr std::size_t kSummaryKinds = 4;
std::wstring Summary(const ImportReport& report);

// What the host prints when it discards a drawing.
extern const wchar_t kDiscardedMessage[];

}  // namespace dxf
