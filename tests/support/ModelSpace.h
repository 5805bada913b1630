// What a drawing's model space holds, for tests that look at what a command
// or an import left there.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "dbmain.h"
#include "dbsymtb.h"
#include "CallSite.h"

namespace testsupport {

// The ids of model space's entities in drawing order.
inline std::vector<AcDbObjectId> ModelSpaceIds(AcDbDatabase* db, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForRead));
    if (!table)
        return ids;
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(Acad::eOk, table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead));
    table->close();
    if (!model)
        return ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    model->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        ids.push_back(id);
    }
    delete it;
    model->close();
    return ids;
}

// Model space's entities opened for read, in drawing order; CloseAll closes
// them again.
inline std::vector<AcDbEntity*> OpenModelSpace(AcDbDatabase* db) {
    std::vector<AcDbEntity*> out;
    for (const AcDbObjectId& id : ModelSpaceIds(db)) {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) == Acad::eOk)
            out.push_back(e);
    }
    return out;
}

inline void CloseAll(std::vector<AcDbEntity*>& ents) {
    for (AcDbEntity* e : ents)
        e->close();
    ents.clear();
}

}  // namespace testsupport
