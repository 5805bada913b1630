// The shared host fixture, and drawing set-up for the utility tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>

#include "HostTest.h"
#include "CallSite.h"

class UtilitiesTest : public HostTest {
protected:
    static void Queue(const std::vector<std::wstring>& lines) { queue(lines); }
};

// Drawing set-up through the host's own calls, not through the unit under test.
namespace fixture {

inline AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// Appends a new entity to model space, closes it and returns its id.
inline AcDbObjectId Post(AcDbEntity* pEntity, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbBlockTable* pTable = nullptr;
    EXPECT_EQ(Acad::eOk, Db()->getBlockTable(pTable, AcDb::kForRead));
    AcDbBlockTableRecord* pModelSpace = nullptr;
    EXPECT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pModelSpace, AcDb::kForWrite));
    pTable->close();
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, pModelSpace->appendAcDbEntity(id, pEntity));
    pModelSpace->close();
    pEntity->close();
    return id;
}

inline AcDbObjectId PostFace(const AcCmColor* pColor = nullptr, const wchar_t* pszLayer = nullptr,
                             testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbFace* pFace =
        new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0));
    if (pColor != nullptr)
        pFace->setColor(*pColor);
    if (pszLayer != nullptr) {
        EXPECT_EQ(Acad::eOk, pFace->setLayer(pszLayer));
    }
    return Post(pFace);
}

inline AcDbObjectId PostLine(const AcGePoint3d& start, const AcGePoint3d& end) {
    return Post(new AcDbLine(start, end));
}

// Adds a layer with a colour index; returns its id.
inline AcDbObjectId AddLayer(const wchar_t* pszName, Adesk::UInt16 nColorIndex,
                             testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbLayerTable* pTable = nullptr;
    EXPECT_EQ(Acad::eOk, Db()->getLayerTable(pTable, AcDb::kForWrite));
    AcDbLayerTableRecord* pRecord = new AcDbLayerTableRecord;
    pRecord->setName(pszName);
    AcCmColor color;
    color.setColorIndex(nColorIndex);
    pRecord->setColor(color);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, pTable->add(id, pRecord));
    pRecord->close();
    pTable->close();
    return id;
}

inline AcDbObjectId ModelSpaceId(testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbBlockTable* pTable = nullptr;
    EXPECT_EQ(Acad::eOk, Db()->getBlockTable(pTable, AcDb::kForRead));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, id));
    pTable->close();
    return id;
}

inline AcDbObjectId ErasedFace(testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    const AcDbObjectId id = PostFace();
    AcDbEntity* pEntity = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, id, AcDb::kForWrite));
    pEntity->erase();
    pEntity->close();
    return id;
}

inline bool IsErased(const AcDbObjectId& id) {
    AcDbEntity* pEntity = nullptr;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead, true) != Acad::eOk)
        return false;
    const bool bErased = pEntity->isErased();
    pEntity->close();
    return bErased;
}

}  // namespace fixture
