// Small helpers shared by the solid tests.
#pragma once

#include "adslib.h"
#include "dbapserv.h"
#include "dbmain.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include "CallSite.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace solidtest {

inline int SetFacetRes(double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return acedSetVar(ACRX_T("FACETRES"), &rb);
}

inline double FacetRes(testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    resbuf rb{};
    EXPECT_EQ(RTNORM, acedGetVar(ACRX_T("FACETRES"), &rb));
    return rb.resval.rreal;
}

// A solid that belongs to no database; deleting it is the owner's part.
inline std::unique_ptr<AcDb3dSolid> NewBox(double x, double y, double z,
                                           testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(Acad::eOk, solid->createBox(x, y, z));
    return solid;
}

inline void MoveBy(AcDbEntity& entity, double x, double y, double z,
                   testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    ASSERT_EQ(Acad::eOk, entity.transformBy(AcGeMatrix3d::translation(AcGeVector3d(x, y, z))));
}

inline void ExpectExtents(const AcDbEntity& entity, const AcGePoint3d& min, const AcGePoint3d& max,
                          double tol = 1e-6, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, entity.getGeomExtents(ext));
    EXPECT_NEAR(min.x, ext.minPoint().x, tol);
    EXPECT_NEAR(min.y, ext.minPoint().y, tol);
    EXPECT_NEAR(min.z, ext.minPoint().z, tol);
    EXPECT_NEAR(max.x, ext.maxPoint().x, tol);
    EXPECT_NEAR(max.y, ext.maxPoint().y, tol);
    EXPECT_NEAR(max.z, ext.maxPoint().z, tol);
}

// Entities of model space in drawing order.
inline std::vector<AcDbObjectId> ModelSpaceIds() {
    std::vector<AcDbObjectId> ids;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk)
        return ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            if (it->getEntityId(id) == Acad::eOk)
                ids.push_back(id);
        }
        delete it;
    }
    space->close();
    return ids;
}

// A private folder for one test's files, removed with what it holds; the
// shared one, under the names these tests use.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("solidtest") {}
    const std::string& path() const { return Path(); }
    std::string file(const std::string& name) const { return File(name); }
    std::wstring wfile(const std::string& name) const {
        std::string s = file(name);
        return std::wstring(s.begin(), s.end());
    }
    std::vector<std::string> entries() const { return Names(); }
};

}  // namespace solidtest
