// Real drawings written by other programs: each is imported with "_dxfin"
// into a fresh drawing, and every entity of model space goes through the
// dispatcher. Nothing is left open or leaked, and what comes out agrees
// with the drawing.
#include "ConversionFixture.h"

#include <acedads.h>
#include <adscodes.h>
#include <dbelipse.h>
#include <dbpl.h>
#include <dbspline.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "Corpus.h"
#include "CallSite.h"

namespace {

// The circles and splines that came out of one drawing.
struct Curves {
    std::vector<std::vector<double>> circles;      // cx cy cz r
    std::vector<std::vector<ON_3dPoint>> splines;  // control points
};

struct Tally {
    int converted = 0;
    int refused = 0;
    int objects = 0;
};

class CorpusCurveTest : public ConversionTest {
protected:
    // One instance definition per block of the drawing, so that block
    // references find theirs.
    static ON_ClassArray<ON_InstanceDefinition> Definitions() {
        ON_ClassArray<ON_InstanceDefinition> definitions;
        AcDbBlockTable* pTable = nullptr;
        if (db()->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk)
            return definitions;
        AcDbBlockTableIterator* pIter = nullptr;
        pTable->newIterator(pIter);
        for (; !pIter->done(); pIter->step()) {
            AcDbBlockTableRecord* pRecord = nullptr;
            if (pIter->getRecord(pRecord, AcDb::kForRead) != Acad::eOk)
                continue;
            const ACHAR* pszName = nullptr;
            pRecord->getName(pszName);
            ON_InstanceDefinition definition;
            definition.SetName(pszName);
            definition.SetUuid(ON_CreateId());
            definitions.Append(definition);
            pRecord->close();
        }
        delete pIter;
        pTable->close();
        return definitions;
    }

    // What the objects of one entity must show of it.
    static void ExpectAgreement(const AcDbEntity* pEntity,
                                const ON_SimpleArray<ON_Object*>& objects, int nFirst,
                                testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        const int nNew = objects.Count() - nFirst;
        const ON_Object* pObject = nNew > 0 ? objects[nFirst] : nullptr;
        if (const AcDbCircle* pCircle = AcDbCircle::cast(pEntity)) {
            const ON_ArcCurve* pCurve = ON_ArcCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            EXPECT_EQ(pCurve->m_arc.Center(), AcadOnConvert::ToOn3dPoint(pCircle->center()));
            EXPECT_DOUBLE_EQ(pCurve->Radius(), pCircle->radius());
            EXPECT_TRUE(pCurve->IsClosed());
        } else if (const AcDbArc* pArc = AcDbArc::cast(pEntity)) {
            const ON_ArcCurve* pCurve = ON_ArcCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            AcGePoint3d start, end;
            pArc->getStartPoint(start);
            pArc->getEndPoint(end);
            const double tol = 1e-9 * (1 + pArc->radius());
            EXPECT_LT(pCurve->PointAtStart().DistanceTo(AcadOnConvert::ToOn3dPoint(start)), tol);
            EXPECT_LT(pCurve->PointAtEnd().DistanceTo(AcadOnConvert::ToOn3dPoint(end)), tol);
        } else if (const AcDbLine* pLine = AcDbLine::cast(pEntity)) {
            const ON_LineCurve* pCurve = ON_LineCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            EXPECT_EQ(pCurve->m_line.from, AcadOnConvert::ToOn3dPoint(pLine->startPoint()));
            EXPECT_EQ(pCurve->m_line.to, AcadOnConvert::ToOn3dPoint(pLine->endPoint()));
        } else if (const AcDbSpline* pSpline = AcDbSpline::cast(pEntity)) {
            const ON_NurbsCurve* pCurve = ON_NurbsCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            int nDegree = 0;
            Adesk::Boolean b1, b2, b3;
            AcGePoint3dArray points;
            AcGeDoubleArray knots, weights;
            double d1 = 0, d2 = 0;
            pSpline->getNurbsData(nDegree, b1, b2, b3, points, knots, weights, d1, d2);
            EXPECT_EQ(pCurve->Order(), nDegree + 1);
            ASSERT_EQ(pCurve->CVCount(), points.length());
            for (int i = 0; i < points.length(); i++) {
                ON_3dPoint cv;
                pCurve->GetCV(i, cv);
                EXPECT_EQ(cv, AcadOnConvert::ToOn3dPoint(points[i])) << "control point " << i;
            }
            if (knots.length() == pCurve->KnotCount() + 2) {
                for (int i = 0; i < pCurve->KnotCount(); i++)
                    EXPECT_EQ(pCurve->Knot(i), knots[i + 1]) << "knot " << i;
            }
        } else if (const AcDbEllipse* pEllipse = AcDbEllipse::cast(pEntity)) {
            const ON_NurbsCurve* pCurve = ON_NurbsCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            AcGePoint3d start, end;
            pEllipse->getStartPoint(start);
            pEllipse->getEndPoint(end);
            const double tol = 1e-9 * (1 + pEllipse->majorAxis().length());
            EXPECT_LT(pCurve->PointAtStart().DistanceTo(AcadOnConvert::ToOn3dPoint(start)), tol);
            EXPECT_LT(pCurve->PointAtEnd().DistanceTo(AcadOnConvert::ToOn3dPoint(end)), tol);
        } else if (const AcDbPolyline* pPolyline = AcDbPolyline::cast(pEntity)) {
            const ON_PolylineCurve* pCurve = ON_PolylineCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            const int nVerts = static_cast<int>(pPolyline->numVerts());
            EXPECT_EQ(pCurve->PointCount(), nVerts + (pPolyline->isClosed() && nVerts > 0 ? 1 : 0));
        } else if (const AcDbPoint* pPoint = AcDbPoint::cast(pEntity)) {
            const ON_Point* pOn = ON_Point::Cast(pObject);
            ASSERT_NE(pOn, nullptr);
            EXPECT_EQ(pOn->point, AcadOnConvert::ToOn3dPoint(pPoint->position()));
        }
    }

    static void Record(const ON_Object* pObject, Curves& curves) {
        if (const ON_ArcCurve* pArc = ON_ArcCurve::Cast(pObject)) {
            if (pArc->IsClosed()) {
                const ON_3dPoint c = pArc->m_arc.Center();
                curves.circles.push_back({c.x, c.y, c.z, pArc->Radius()});
            }
        } else if (const ON_NurbsCurve* pNurbs = ON_NurbsCurve::Cast(pObject)) {
            std::vector<ON_3dPoint> points(pNurbs->CVCount());
            for (int i = 0; i < pNurbs->CVCount(); i++)
                pNurbs->GetCV(i, points[i]);
            curves.splines.push_back(points);
        }
    }

    // Every circle and spline that ezdxf finds in the file's model space is
    // among those the dispatcher made (which include the copies that block
    // references place).
    static void ExpectAsEzdxfReads(const std::filesystem::path& path, const Curves& curves,
                                   testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        const std::string command = std::string(TRIVANE_PYTHON3 " '") + TRIVANE_EZDXF_CURVES +
                                    "' '" + path.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
        std::istringstream lines(out);
        std::string line;
        auto near = [](double a, double b) {
            return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a));
        };
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            char kind = 0;
            in >> kind;
            if (kind == 'C') {
                std::vector<double> c(4);
                in >> c[0] >> c[1] >> c[2] >> c[3];
                bool bFound = false;
                for (const std::vector<double>& d : curves.circles)
                    bFound = bFound || (near(c[0], d[0]) && near(c[1], d[1]) && near(c[2], d[2]) &&
                                        near(c[3], d[3]));
                EXPECT_TRUE(bFound) << "circle " << line;
            } else if (kind == 'S') {
                size_t count = 0;
                in >> count;
                std::vector<ON_3dPoint> points(count);
                for (ON_3dPoint& p : points)
                    in >> p.x >> p.y >> p.z;
                bool bFound = false;
                for (const std::vector<ON_3dPoint>& q : curves.splines) {
                    bool bSame = q.size() == points.size();
                    for (size_t i = 0; bSame && i < q.size(); i++)
                        bSame = near(points[i].x, q[i].x) && near(points[i].y, q[i].y) &&
                                near(points[i].z, q[i].z);
                    bFound = bFound || bSame;
                }
                EXPECT_TRUE(bFound) << "spline " << line.substr(0, 200);
            }
        }
    }

    void ConvertAll(const std::filesystem::path& path, std::map<std::wstring, Tally>& tally,
                    Curves& curves, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        acdbHostResetDatabase();
        if (acedCommand(RTSTR, L"_dxfin", RTSTR, path.wstring().c_str(), RTNONE) != RTNORM) {
            std::printf("%s: not imported\n", path.filename().string().c_str());
            return;
        }
        const ON_ClassArray<ON_InstanceDefinition> definitions = Definitions();
        // Readers that cannot fail on what the host holds.
        static const std::set<std::wstring> kNeverFail = {
            L"AcDbPoint",          L"AcDbLine",   L"AcDbRay",     L"AcDbXline",
            L"AcDbCircle",         L"AcDbArc",    L"AcDbEllipse", L"AcDbPolyline",
            L"AcDb3dPolyline",     L"AcDbSpline", L"AcDbFace",    L"AcDbSolid",
            L"AcDbBlockReference", L"AcDbText",
        };
        for (const AcDbObjectId& id : ModelSpace()) {
            AcDbEntity* pEntity = nullptr;
            if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const std::wstring name = pEntity->isA()->name();
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            ON_SimpleArray<ON_Object*> objects;
            objects.Append(new ON_Point());
            const int rc = AcadOnConvert::EntityToObjects(pEntity, objects, definitions);
            Tally& t = tally[name];
            if (rc == 1) {
                t.converted++;
                t.objects += objects.Count() - 1;
                ExpectAgreement(pEntity, objects, 1);
                if (name == L"AcDbCircle" || name == L"AcDbSpline")
                    Record(objects[1], curves);
            } else {
                t.refused++;
                EXPECT_EQ(objects.Count(), 1);
                EXPECT_EQ(kNeverFail.count(name), 0u);
            }
            for (int i = 0; i < objects.Count(); i++) {
                EXPECT_NE(objects[i], nullptr);
                delete objects[i];
            }
            pEntity->close();
        }
    }
};

TEST_F(CorpusCurveTest, EveryEntityGoesThroughTheDispatcher) {
    const std::filesystem::path dir = corpus::Path("dxf");
    SKIP_WITHOUT_CORPUS(dir);
    std::map<std::wstring, Tally> total;
    int nFiles = 0;
    const bool bEzdxf = std::system(TRIVANE_PYTHON3 " -c 'import ezdxf' 2>/dev/null") == 0;
    if (!bEzdxf)
        std::printf(
            "python3-ezdxf is not installed: circles and splines are not compared with its reading\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".dxf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        Curves curves;
        ConvertAll(entry.path(), total, curves);
        expectBalanced();
        if (bEzdxf)
            ExpectAsEzdxfReads(entry.path(), curves);
        nFiles++;
    }
    for (const auto& kv : total)
        std::printf("%ls: %d converted (%d objects), %d refused\n", kv.first.c_str(),
                    kv.second.converted, kv.second.objects, kv.second.refused);
    EXPECT_GT(nFiles, 0);
    EXPECT_GT(total[L"AcDbLine"].converted, 0);
    EXPECT_GT(total[L"AcDbCircle"].converted, 0);
    EXPECT_GT(total[L"AcDbSpline"].converted, 0);
}

}  // namespace
