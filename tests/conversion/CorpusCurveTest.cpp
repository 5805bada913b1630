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

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "Corpus.h"

namespace
{

struct Tally
{
    int converted = 0;
    int refused = 0;
    int objects = 0;
};

class CorpusCurveTest : public ConversionTest
{
protected:
    // One instance definition per block of the drawing, so that block
    // references find theirs.
    static ON_ClassArray<ON_InstanceDefinition> Definitions()
    {
        ON_ClassArray<ON_InstanceDefinition> definitions;
        AcDbBlockTable* pTable = nullptr;
        if (db()->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk)
            return definitions;
        AcDbBlockTableIterator* pIter = nullptr;
        pTable->newIterator(pIter);
        for (; !pIter->done(); pIter->step())
        {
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
    static void ExpectAgreement(const AcDbEntity* pEntity, const ON_SimpleArray<ON_Object*>& objects, int nFirst)
    {
        const int nNew = objects.Count() - nFirst;
        const ON_Object* pObject = nNew > 0 ? objects[nFirst] : nullptr;
        if (const AcDbCircle* pCircle = AcDbCircle::cast(pEntity))
        {
            const ON_ArcCurve* pCurve = ON_ArcCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            EXPECT_EQ(pCurve->m_arc.Center(), AcadOnConvert::ToOn3dPoint(pCircle->center()));
            EXPECT_DOUBLE_EQ(pCurve->Radius(), pCircle->radius());
            EXPECT_TRUE(pCurve->IsClosed());
        }
        else if (const AcDbArc* pArc = AcDbArc::cast(pEntity))
        {
            const ON_ArcCurve* pCurve = ON_ArcCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            AcGePoint3d start, end;
            pArc->getStartPoint(start);
            pArc->getEndPoint(end);
            const double tol = 1e-9 * (1 + pArc->radius());
            EXPECT_LT(pCurve->PointAtStart().DistanceTo(AcadOnConvert::ToOn3dPoint(start)), tol);
            EXPECT_LT(pCurve->PointAtEnd().DistanceTo(AcadOnConvert::ToOn3dPoint(end)), tol);
        }
        else if (const AcDbLine* pLine = AcDbLine::cast(pEntity))
        {
            const ON_LineCurve* pCurve = ON_LineCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            EXPECT_EQ(pCurve->m_line.from, AcadOnConvert::ToOn3dPoint(pLine->startPoint()));
            EXPECT_EQ(pCurve->m_line.to, AcadOnConvert::ToOn3dPoint(pLine->endPoint()));
        }
        else if (const AcDbSpline* pSpline = AcDbSpline::cast(pEntity))
        {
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
            for (int i = 0; i < points.length(); i++)
            {
                ON_3dPoint cv;
                pCurve->GetCV(i, cv);
                EXPECT_EQ(cv, AcadOnConvert::ToOn3dPoint(points[i])) << "control point " << i;
            }
            if (knots.length() == pCurve->KnotCount() + 2)
                for (int i = 0; i < pCurve->KnotCount(); i++)
                    EXPECT_EQ(pCurve->Knot(i), knots[i + 1]) << "knot " << i;
        }
        else if (const AcDbEllipse* pEllipse = AcDbEllipse::cast(pEntity))
        {
            const ON_NurbsCurve* pCurve = ON_NurbsCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            AcGePoint3d start, end;
            pEllipse->getStartPoint(start);
            pEllipse->getEndPoint(end);
            const double tol = 1e-9 * (1 + pEllipse->majorAxis().length());
            EXPECT_LT(pCurve->PointAtStart().DistanceTo(AcadOnConvert::ToOn3dPoint(start)), tol);
            EXPECT_LT(pCurve->PointAtEnd().DistanceTo(AcadOnConvert::ToOn3dPoint(end)), tol);
        }
        else if (const AcDbPolyline* pPolyline = AcDbPolyline::cast(pEntity))
        {
            const ON_PolylineCurve* pCurve = ON_PolylineCurve::Cast(pObject);
            ASSERT_NE(pCurve, nullptr);
            const int nVerts = static_cast<int>(pPolyline->numVerts());
            EXPECT_EQ(pCurve->PointCount(), nVerts + (pPolyline->isClosed() && nVerts > 0 ? 1 : 0));
        }
        else if (const AcDbPoint* pPoint = AcDbPoint::cast(pEntity))
        {
            const ON_Point* pOn = ON_Point::Cast(pObject);
            ASSERT_NE(pOn, nullptr);
            EXPECT_EQ(pOn->point, AcadOnConvert::ToOn3dPoint(pPoint->position()));
        }
    }

    void ConvertAll(const std::filesystem::path& path, std::map<std::wstring, Tally>& tally)
    {
        acdbHostResetDatabase();
        if (acedCommand(RTSTR, L"_dxfin", RTSTR, path.wstring().c_str(), RTNONE) != RTNORM)
        {
            std::printf("%s: not imported\n", path.filename().string().c_str());
            return;
        }
        const ON_ClassArray<ON_InstanceDefinition> definitions = Definitions();
        // Readers that cannot fail on what the host holds.
        static const std::set<std::wstring> kNeverFail = {
            L"AcDbPoint", L"AcDbLine", L"AcDbRay", L"AcDbXline", L"AcDbCircle", L"AcDbArc",
            L"AcDbEllipse", L"AcDbPolyline", L"AcDb3dPolyline", L"AcDbSpline", L"AcDbFace", L"AcDbSolid",
            L"AcDbBlockReference", L"AcDbText",
        };
        for (const AcDbObjectId& id : ModelSpace())
        {
            AcDbEntity* pEntity = nullptr;
            if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const std::wstring name = pEntity->isA()->name();
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            ON_SimpleArray<ON_Object*> objects;
            objects.Append(new ON_Point());
            const int rc = AcadOnConvert::EntityToObjects(pEntity, objects, definitions);
            Tally& t = tally[name];
            if (rc == 1)
            {
                t.converted++;
                t.objects += objects.Count() - 1;
                ExpectAgreement(pEntity, objects, 1);
            }
            else
            {
                t.refused++;
                EXPECT_EQ(objects.Count(), 1);
                EXPECT_EQ(kNeverFail.count(name), 0u);
            }
            for (int i = 0; i < objects.Count(); i++)
            {
                EXPECT_NE(objects[i], nullptr);
                delete objects[i];
            }
            pEntity->close();
        }
    }
};

TEST_F(CorpusCurveTest, EveryEntityGoesThroughTheDispatcher)
{
    const std::filesystem::path dir = corpus::Path("dxf");
    SKIP_WITHOUT_CORPUS(dir);
    std::map<std::wstring, Tally> total;
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (entry.path().extension() != ".dxf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ConvertAll(entry.path(), total);
        expectBalanced();
        nFiles++;
    }
    for (const auto& kv : total)
        std::printf("%ls: %d converted (%d objects), %d refused\n", kv.first.c_str(), kv.second.converted,
                    kv.second.objects, kv.second.refused);
    EXPECT_GT(nFiles, 0);
    EXPECT_GT(total[L"AcDbLine"].converted, 0);
}

} // namespace
