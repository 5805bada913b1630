// The writer and the reader share one record model: every record that
// acisOut writes lays along the reader's table for its type, and its
// pointers name records of the kinds the table means.
#include "HostTest.h"

#include "acis/Acis.h"
#include "dbbody.h"
#include "dbsol3d.h"
#include "winplat/strconv.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

class SatLayout : public HostTest {};

TEST_F(SatLayout, WrittenRecordsFollowTheReadersTables) {
    struct Case {
        const char* what;
        std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
    };
    const Case cases[] = {
        {"box", [](AcDb3dSolid& s) { return s.createBox(1, 2, 3); }},
        {"frustum", [](AcDb3dSolid& s) { return s.createFrustum(4, 2, 2, 1); }},
        {"cone", [](AcDb3dSolid& s) { return s.createFrustum(4, 2, 2, 0); }},
        {"sphere", [](AcDb3dSolid& s) { return s.createSphere(2); }},
        {"torus", [](AcDb3dSolid& s) { return s.createTorus(5, 1); }},
        {"elliptical frustum", [](AcDb3dSolid& s) { return s.createFrustum(4, 2, 1, 2); }},
    };
    using acis::Kind;
    for (const Case& c : cases) {
        AcDb3dSolid solid;
        ASSERT_EQ(Acad::eOk, c.make(solid)) << c.what;
        const std::string path = tempDir() + "/layout.sat";
        AcDbVoidPtrArray list;
        list.append(&solid);
        ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(winplat::FromUtf8(path).c_str(), list)) << c.what;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string sat = text.str();

        const auto read = acis::ReadSat(sat.data(), sat.size());
        ASSERT_TRUE(read) << c.what << ": " << read.Why();
        const acis::Document& doc = *read;
        EXPECT_EQ(700, doc.header.version);
        EXPECT_EQ(1, doc.header.bodyCount);
        ASSERT_FALSE(doc.records.empty());
        EXPECT_EQ(Kind::Body, doc.records[0].kind);

        auto kindAt = [&](std::int64_t p) { return p < 0 ? Kind::Other : doc.records[p].kind; };
        for (std::size_t i = 0; i < doc.records.size(); ++i) {
            const acis::Record& r = doc.records[i];
            const std::string name(doc.TypeName(r));
            ASSERT_NE(Kind::Other, r.kind) << c.what << ": " << name;
            const acis::TypeTable* table = acis::TableFor(r.kind);
            ASSERT_NE(nullptr, table) << c.what << ": " << name;
            acis::FieldView v;
            ASSERT_TRUE(acis::ViewRecord(doc, r, v)) << c.what << ": " << name << " $" << i;
            for (std::uint32_t f = 0; f < table->count; ++f)
                if (table->fields[f].kind == acis::F::Ptr && v.at[f] >= 0) {
                    const std::int64_t p = acis::PtrField(doc, v, static_cast<int>(f));
                    EXPECT_LT(p, static_cast<std::int64_t>(doc.records.size()))
                        << c.what << ": " << name;
                }
            switch (r.kind) {
                case Kind::Face:
                    EXPECT_EQ(Kind::Shell, kindAt(acis::PtrField(doc, v, acis::face::kShell)))
                        << c.what;
                    EXPECT_NE(Kind::Other, kindAt(acis::PtrField(doc, v, acis::face::kSurface)))
                        << c.what;
                    break;
                case Kind::Coedge:
                    EXPECT_EQ(Kind::Edge, kindAt(acis::PtrField(doc, v, acis::coedge::kEdge)))
                        << c.what;
                    EXPECT_EQ(Kind::Loop, kindAt(acis::PtrField(doc, v, acis::coedge::kLoop)))
                        << c.what;
                    EXPECT_EQ(Kind::Coedge, kindAt(acis::PtrField(doc, v, acis::coedge::kPartner)))
                        << c.what;
                    break;
                case Kind::Edge:
                    EXPECT_EQ(Kind::Vertex, kindAt(acis::PtrField(doc, v, acis::edge::kStart)))
                        << c.what;
                    EXPECT_EQ(Kind::Vertex, kindAt(acis::PtrField(doc, v, acis::edge::kEnd)))
                        << c.what;
                    EXPECT_EQ(Kind::Coedge, kindAt(acis::PtrField(doc, v, acis::edge::kCoedge)))
                        << c.what;
                    break;
                case Kind::Vertex:
                    EXPECT_EQ(Kind::Edge, kindAt(acis::PtrField(doc, v, acis::vertex::kEdge)))
                        << c.what;
                    EXPECT_EQ(Kind::Point, kindAt(acis::PtrField(doc, v, acis::vertex::kPoint)))
                        << c.what;
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace
