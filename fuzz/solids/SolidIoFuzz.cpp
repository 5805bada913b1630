// Whatever bytes come as a SAT or SAB file, or as a drawing that carries
// solids (bytes that start as DXF does), the host reads them, writes what it
// read as SAT and reads that back, combines the first 3D solid with the next
// (or with itself, moved) and cleans the result, writes each 3D solid as STL,
// and frees it all: a status and a message, never a crash, a hang or a leak.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "acrxhost.h"
#include "dbbody.h"
#include "dbmain.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include <winplat/strconv.h>

namespace {

// One private folder for the whole run; its files are removed after each input.
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/solid_io_fuzz_XXXXXX";
        return std::string(mkdtemp(name) != nullptr ? name : "/tmp");
    }();
    return folder;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void DeleteAll(AcDbVoidPtrArray& entities) {
    for (int i = 0; i < entities.length(); ++i)
        delete static_cast<AcDbEntity*>(entities[i]);
    entities.setLogicalLength(0);
}

// Copies of the drawing's solids, bodies and regions, outside it.
void CopySolids(AcDbDatabase& drawing, AcDbVoidPtrArray& entities) {
    AcDbBlockTable* table = nullptr;
    if (drawing.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbBlockTableRecord* model = nullptr;
    const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
    table->close();
    if (es != Acad::eOk)
        return;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            if (AcDb3dSolid::cast(entity) || AcDbBody::cast(entity) || AcDbRegion::cast(entity))
                entities.append(entity->clone());
            entity->close();
        }
        delete it;
    }
    model->close();
}

AcDb3dSolid* SolidAt(AcDbVoidPtrArray& entities, int i) {
    return AcDb3dSolid::cast(static_cast<AcDbEntity*>(entities[i]));
}

// A boolean of two solids, on copies, and the result cleaned.
void Combine(const AcDb3dSolid& a, const AcDb3dSolid& b, AcDb::BoolOperType op) {
    AcDb3dSolid* left = AcDb3dSolid::cast(a.clone());
    AcDb3dSolid* right = AcDb3dSolid::cast(b.clone());
    if (left->booleanOper(op, right) == Acad::eOk)
        left->cleanBody();
    delete left;
    delete right;
}

// The first solid with the next one, or with a copy of itself moved by a
// third of its size.
void CombineSolids(AcDbVoidPtrArray& entities, AcDb::BoolOperType op) {
    AcDb3dSolid* first = nullptr;
    for (int i = 0; i < entities.length(); ++i) {
        AcDb3dSolid* solid = SolidAt(entities, i);
        if (solid == nullptr)
            continue;
        if (first != nullptr) {
            Combine(*first, *solid, op);
            return;
        }
        first = solid;
    }
    AcDbExtents ext;
    if (first == nullptr || first->getGeomExtents(ext) != Acad::eOk)
        return;
    AcDb3dSolid* moved = AcDb3dSolid::cast(first->clone());
    if (moved->transformBy(AcGeMatrix3d::translation((ext.maxPoint() - ext.minPoint()) / 3)) ==
        Acad::eOk)
        Combine(*first, *moved, op);
    delete moved;
}

// Each 3D solid moved into positive space, as the STL writer wants it.
void WriteStl(AcDbVoidPtrArray& entities, const std::wstring& path) {
    for (int i = 0; i < entities.length(); ++i) {
        AcDb3dSolid* solid = SolidAt(entities, i);
        AcDbExtents ext;
        if (solid == nullptr || solid->getGeomExtents(ext) != Acad::eOk)
            continue;
        const AcGeVector3d shift = AcGePoint3d(1, 1, 1) - ext.minPoint();
        if (solid->transformBy(AcGeMatrix3d::translation(shift)) == Acad::eOk)
            solid->stlOut(path.c_str(), Adesk::kFalse);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool drawing = size >= 2 && (std::memcmp(data, "0\n", 2) == 0 ||
                                       (size >= 4 && std::memcmp(data, "  0\n", 4) == 0));
    const std::string in = Folder() + (drawing ? "/in.dxf" : "/in.sat");
    const std::string sat = Folder() + "/out.sat", stl = Folder() + "/out.stl";
    if (!WriteFile(in, data, size))
        return 0;

    AcDbVoidPtrArray entities;
    if (drawing) {
        AcDbDatabase db(true, false);
        if (db.dxfIn(winplat::FromUtf8(in).c_str()) == Acad::eOk)
            CopySolids(db, entities);
    } else {
        AcDbBody::acisIn(winplat::FromUtf8(in).c_str(), entities);
    }
    if (entities.length() > 0 &&
        AcDbBody::acisOut(winplat::FromUtf8(sat).c_str(), entities) == Acad::eOk) {
        AcDbVoidPtrArray back;
        AcDbBody::acisIn(winplat::FromUtf8(sat).c_str(), back);
        DeleteAll(back);
    }
    // One operation an input: booleans of curved solids cost seconds here.
    CombineSolids(entities, static_cast<AcDb::BoolOperType>(size % 3));
    WriteStl(entities, winplat::FromUtf8(stl));
    DeleteAll(entities);

    // The host's messages would otherwise pile up over the run.
    AcHost::instance().clearTranscript();
    unlink(in.c_str());
    unlink(sat.c_str());
    unlink(stl.c_str());
    return 0;
}
