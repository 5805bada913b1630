// Small helpers shared by the solid tests.
#pragma once

#include "adslib.h"
#include "dbapserv.h"
#include "dbmain.h"
#include "dbsol3d.h"
#include "dbsymtb.h"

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

inline double FacetRes() {
    resbuf rb{};
    EXPECT_EQ(RTNORM, acedGetVar(ACRX_T("FACETRES"), &rb));
    return rb.resval.rreal;
}

// A solid that belongs to no database; deleting it is the owner's part.
inline std::unique_ptr<AcDb3dSolid> NewBox(double x, double y, double z) {
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(Acad::eOk, solid->createBox(x, y, z));
    return solid;
}

inline void MoveBy(AcDbEntity& entity, double x, double y, double z) {
    ASSERT_EQ(Acad::eOk, entity.transformBy(AcGeMatrix3d::translation(AcGeVector3d(x, y, z))));
}

inline void ExpectExtents(const AcDbEntity& entity, const AcGePoint3d& min, const AcGePoint3d& max,
                          double tol = 1e-6) {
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

// A private folder for one test's files, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        char tmpl[] = "/tmp/solidtest.XXXXXX";
        const char* made = mkdtemp(tmpl);
        m_path = made ? made : "";
    }
    ~TempFolder() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::wstring wfile(const std::string& name) const {
        std::string s = file(name);
        return std::wstring(s.begin(), s.end());
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string m_path;
};

}  // namespace solidtest
