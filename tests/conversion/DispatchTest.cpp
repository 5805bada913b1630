// The dispatcher turns one entity into new openNURBS objects by its exact
// class name; solids, bodies and regions go through their exploded pieces,
// multilines and hatches through their lines.
#include "ConversionFixture.h"
#include "Pieces.h"
#include "CallSite.h"

#include <dbbody.h>
#include <dbelipse.h>
#include <dbhatch.h>
#include <dbmline.h>
#include <dbmtext.h>
#include <dbpl.h>
#include <dbray.h>
#include <dbregion.h>
#include <dbsol3d.h>
#include <dbspline.h>
#include <dbxline.h>

#include <functional>
#include <memory>

namespace {

// The caller's object list: it owns what the dispatcher appends.
struct Objects {
    // Owns every pointer in the list: the destructor deletes each one, so the seed a test appends
    // and everything the dispatcher adds are freed when the Objects goes out of scope.
    ON_SimpleArray<ON_Object*> list;
    // ON_SimpleArray does not delete what its pointers point to, so this loop is what frees the
    // converted objects.
    ~Objects() {
        for (int i = 0; i < list.Count(); i++)
            delete list[i];
    }
    int Count() const { return list.Count(); }
    const ON_Object* operator[](int i) const { return list[i]; }
};

using testsupport::Pieces;

// A body whose explode gives another body like itself, for ever.
class SelfNestingBody : public AcDbBody {
public:
    // Counts explode calls across all instances. It is static, so a test resets it to zero before
    // it counts.
    static int s_nExplodes;
    // Each explode adds a new body of the same kind, so a reader that descends through pieces
    // never reaches a leaf. Only a depth bound in the reader ends the descent.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& pieces) const override {
        s_nExplodes++;
        pieces.append(new SelfNestingBody());
        return Acad::eOk;
    }
};
int SelfNestingBody::s_nExplodes = 0;

// A multiline that cannot be exploded.
class StuckMline : public AcDbMline {
public:
    // Fails and leaves the array empty. The dispatcher is expected to report "Unable to explode
    // MLINE object".
    Acad::ErrorStatus explode(AcDbVoidPtrArray&) const override { return Acad::eNotApplicable; }
};

// A solid whose pieces no row takes.
class TextSolid : public AcDb3dSolid {
public:
    // The explode succeeds, but its two pieces are MText, and MText has no row, so every piece is
    // refused.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& pieces) const override {
        pieces.append(new AcDbMText());
        pieces.append(new AcDbMText());
        return Acad::eOk;
    }
};

class DispatchTest : public ConversionTest {
protected:
    // Opens the entity for read, converts it, and closes it whatever the result. It returns the
    // reader's code: 1 for converted, 0 for refused. It returns -1 only when the entity cannot be
    // opened, so that case cannot be mistaken for either result. The default empty definitions are
    // enough for every class except block references.
    static int Dispatch(const AcDbObjectId& id, Objects& objects,
                        const ON_ClassArray<ON_InstanceDefinition>& definitions =
                            ON_ClassArray<ON_InstanceDefinition>()) {
        AcDbEntity* pEntity = nullptr;
        if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) {
            ADD_FAILURE() << "cannot open the entity";
            return -1;
        }
        const int rc = AcadOnConvert::EntityToObjects(pEntity, objects.list, definitions);
        // Closing here keeps the entity from staying open into later checks that open the same id
        // again.
        pEntity->close();
        return rc;
    }

    // Runs a solid-making command and gives the id of what it made.
    static AcDbObjectId Command(const std::wstring& name, const std::vector<std::wstring>& answers,
                                testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // The model-space count is taken before the command runs, so exactly one new entity can be
        // checked for afterwards.
        const size_t before = ModelSpace().size();
        // The answers are queued before the command runs, so its prompts can take them in order.
        queue(answers);
        EXPECT_EQ(host().runCommand(name), RTNORM);
        const std::vector<AcDbObjectId> ids = ModelSpace();
        EXPECT_EQ(ids.size(), before + 1);
        // Takes the last id as the new entity. An empty model space gives a null id instead of
        // indexing into nothing.
        return ids.empty() ? AcDbObjectId() : ids.back();
    }

    // Builds a two-element multiline with elements at offsets +0.5 and -0.5. It has three vertices
    // and so two segments, (0,0)→(10,0)→(10,5). The number of lines it explodes into is measured
    // by the tests, not assumed.
    static AcDbObjectId AddMline() {
        AcDbMlineStyle style;
        style.initMlineStyle();
        int n = 0;
        // n receives the index of the element just added.
        style.addElement(n, 0.5, AcCmColor(), AcDbObjectId());
        style.addElement(n, -0.5, AcCmColor(), AcDbObjectId());
        AcDbMline* pMline = new AcDbMline();
        pMline->setStyleData(style);
        pMline->appendSeg(AcGePoint3d(0, 0, 0));
        pMline->appendSeg(AcGePoint3d(10, 0, 0));
        pMline->appendSeg(AcGePoint3d(10, 5, 0));
        return Add(pMline);
    }

    // A solid hatch uses the predefined SOLID pattern and gives no pattern lines. Otherwise the
    // hatch uses a user-defined pattern with spacing 1.0 over a 4×4 square, so its explode gives
    // lines.
    static AcDbHatch* Hatch(bool bSolid) {
        AcDbHatch* pHatch = new AcDbHatch();
        if (bSolid)
            pHatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
        else {
            pHatch->setPattern(AcDbHatch::kUserDefined, L"_USER");
            pHatch->setPatternSpace(1.0);
        }
        AcGePoint2dArray square;
        for (const AcGePoint2d& p :
             {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 4), AcGePoint2d(0, 4)})
            square.append(p);
        AcGeDoubleArray bulges;
        // One zero bulge per vertex keeps all four sides of the square straight.
        for (int i = 0; i < 4; i++)
            bulges.append(0.0);
        pHatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, square, bulges);
        // The pattern is evaluated here so that the later explode has lines to return.
        pHatch->evaluateHatch();
        return pHatch;
    }

    // The lines the host makes of the entity, in explode order.
    static std::vector<ON_Line> ExplodedLines(const AcDbObjectId& id,
                                              testsupport::CallSite at = {}) {
        // Explodes through the host and keeps only the AcDbLine pieces, in order, converted with
        // ToOn3dPoint. Arcs and other pieces are dropped, as the multiline and hatch readers are
        // expected to drop them.
        TRACE_CALL_SITE(at);
        std::vector<ON_Line> lines;
        With<AcDbEntity>(id, [&](AcDbEntity* pEntity) {
            Pieces pieces;
            // An ASSERT inside the lambda only leaves the lambda. The caller still receives
            // whatever lines were gathered.
            ASSERT_EQ(pEntity->explode(pieces.items), Acad::eOk);
            for (int i = 0; i < pieces.items.length(); i++)
                if (AcDbLine* pLine = AcDbLine::cast(pieces.at(i)))
                    lines.push_back(ON_Line(AcadOnConvert::ToOn3dPoint(pLine->startPoint()),
                                            AcadOnConvert::ToOn3dPoint(pLine->endPoint())));
        });
        return lines;
    }

    // Checks the count first, then each object from nFirst on. Each must be an ON_LineCurve equal
    // to the expected line at the same index, so order matters as well as content.
    static void ExpectLines(const Objects& objects, int nFirst, const std::vector<ON_Line>& lines,
                            testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // With nFirst = 1 and 24 lines, the list must hold exactly 25 objects.
        ASSERT_EQ(objects.Count(), nFirst + static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size(); i++) {
            const ON_LineCurve* pCurve = ON_LineCurve::Cast(objects[nFirst + static_cast<int>(i)]);
            ASSERT_NE(pCurve, nullptr) << i;
            EXPECT_EQ(pCurve->m_line, lines[i]) << i;
        }
    }
};

using IsA = std::function<bool(const ON_Object*)>;
template <class T>
IsA Is() {
    // Uses dynamic_cast, so an object of a class derived from T also passes.
    return [](const ON_Object* p) { return dynamic_cast<const T*>(p) != nullptr; };
}

// Every row: its class name, what it appends, and how many.
TEST_F(DispatchTest, EveryRowMakesItsObjects) {
    // A block for the reference row, with a definition of the same name.
    AcDbBlockTable* pTable = nullptr;
    // Adds a block named "Bolt" to the drawing. Below, a definition of the same name is added to
    // the array the dispatcher receives.
    ASSERT_EQ(db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
    AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord();
    pBlock->setName(L"Bolt");
    AcDbObjectId blockId;
    ASSERT_EQ(pTable->add(blockId, pBlock), Acad::eOk);
    pBlock->close();
    pTable->close();
    ON_ClassArray<ON_InstanceDefinition> definitions;
    ON_InstanceDefinition bolt;
    bolt.SetName(L"Bolt");
    // Each definition gets a fresh uuid from ON_CreateId.
    bolt.SetUuid(ON_CreateId());
    definitions.Append(bolt);

    // Makes a 4×3×2 box. It supplies the 3D solid row and is the source of the body and the
    // region.
    const AcDbObjectId boxId = Command(L"_BOX", {L"0,0,0", L"4,3,2"});
    AcDbBody* pBody = new AcDbBody();
    AcDbRegion* pRegion = nullptr;
    With<AcDb3dSolid>(boxId, [&](AcDb3dSolid* pSolid) {
        // The body takes the box's geometry, so it explodes like the box does: 24 edges.
        ASSERT_EQ(pBody->setBody(pSolid->body()), Acad::eOk);
        Pieces faces;
        ASSERT_EQ(pSolid->explode(faces.items), Acad::eOk);
        // The first piece of the box's explode is taken to be a face region. A clone is made so
        // the region added to the drawing is a separate object from the explode's pieces.
        pRegion = static_cast<AcDbRegion*>(faces.at(0)->clone());
    });
    // The ASSERTs inside the lambda only leave the lambda, so the region is checked again here
    // before use.
    ASSERT_NE(pRegion, nullptr);

    AcDbRay* pRay = new AcDbRay();
    // The ray keeps its default base point and points along +Y. The xline below runs along +X.
    pRay->setUnitDir(AcGeVector3d(0, 1, 0));
    AcDbXline* pXline = new AcDbXline();
    pXline->setUnitDir(AcGeVector3d(1, 0, 0));
    AcDbPolyline* pLight = new AcDbPolyline();
    pLight->addVertexAt(0, AcGePoint2d(0, 0));
    pLight->addVertexAt(1, AcGePoint2d(1, 1));
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 2, 3));
    points.append(AcGePoint3d(2, 0, 1));
    // Copied points become the spline's fit points.
    AcGePoint3dArray fit = points;
    AcGePoint3dArray grid;
    // Makes a 2×2 grid: (0,0,0), (1,0,0.1), (0,1,0.2), (1,1,0.3).
    for (int i = 0; i < 4; i++)
        grid.append(AcGePoint3d(i % 2, i / 2, i * 0.1));

    const AcDbObjectId mlineId = AddMline();
    const AcDbObjectId hatchId = Add(Hatch(false));
    // The multiline and hatch rows expect exactly as many lines as the host's own explode gives.
    const size_t nMline = ExplodedLines(mlineId).size();
    const size_t nHatch = ExplodedLines(hatchId).size();
    ASSERT_GT(nMline, 0u);
    ASSERT_GT(nHatch, 0u);

    struct Row {
        const wchar_t* name;
        AcDbObjectId id;
        IsA is;
        int count;
    };
    // Each row adds its entity to the drawing as the table is built. The arc row spans 0 to 1
    // radian with radius 2, and the ellipse has major axis (3,0,0) and radius ratio 0.5.
    const Row rows[] = {
        {L"AcDbPoint", Add(new AcDbPoint(AcGePoint3d(1, 2, 3))), Is<ON_Point>(), 1},
        {L"AcDbLine", Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))),
         Is<ON_LineCurve>(), 1},
        {L"AcDbRay", Add(pRay), Is<ON_LineCurve>(), 1},
        {L"AcDbXline", Add(pXline), Is<ON_LineCurve>(), 1},
        {L"AcDbMline", mlineId, Is<ON_LineCurve>(), static_cast<int>(nMline)},
        {L"AcDbCircle", Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2)),
         Is<ON_ArcCurve>(), 1},
        {L"AcDbArc", Add(new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, 1)), Is<ON_ArcCurve>(), 1},
        {L"AcDbEllipse",
         Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0),
                             0.5)),
         Is<ON_NurbsCurve>(), 1},
        {L"AcDbPolyline", Add(pLight), Is<ON_PolylineCurve>(), 1},
        {L"AcDb3dPolyline", Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, points)),
         Is<ON_PolylineCurve>(), 1},
        {L"AcDbSpline", Add(new AcDbSpline(fit)), Is<ON_NurbsCurve>(), 1},
        {L"AcDbFace", Add(new AcDbFace(points[0], points[1], points[2])), Is<ON_Mesh>(), 1},
        {L"AcDbPolyFaceMesh", AddPolyFace({points[0], points[1], points[2]}, {{{1, 2, 3, 0}}}),
         Is<ON_Mesh>(), 1},
        {L"AcDbPolygonMesh",
         Add(new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, grid, Adesk::kFalse, Adesk::kFalse)),
         Is<ON_Mesh>(), 1},
        {L"AcDbSolid", Add(new AcDbSolid(points[0], points[1], points[2])), Is<ON_NurbsSurface>(),
         1},
        {L"AcDbHatch", hatchId, Is<ON_LineCurve>(), static_cast<int>(nHatch)},
        {L"AcDb3dSolid", boxId, Is<ON_LineCurve>(), 24},  // 6 faces of 4 edges
        {L"AcDbBody", Add(pBody), Is<ON_LineCurve>(), 24},
        {L"AcDbRegion", Add(pRegion), Is<ON_LineCurve>(), 4},
        {L"AcDbBlockReference", Add(new AcDbBlockReference(AcGePoint3d(5, 5, 0), blockId)),
         Is<ON_InstanceRef>(), 1},
        {L"AcDbText", Add(new AcDbText(AcGePoint3d(1, 1, 0), L"Label")), Is<ON_TextEntity2>(), 1},
    };
    // Guards the table size, so a row that is dropped or added shows up here.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), 21u);
    for (const Row& row : rows) {
        // Copies each wide character into a narrow string, which is enough for these ASCII class
        // names.
        SCOPED_TRACE(std::string(row.name, row.name + std::wcslen(row.name)));
        With<AcDbEntity>(
            row.id, [&](AcDbEntity* pEntity) { EXPECT_STREQ(pEntity->isA()->name(), row.name); });
        Objects objects;
        // A seed at (9,9,9) shows that the dispatcher appends after what the list holds instead of
        // clearing it.
        ON_Point* pBefore = new ON_Point(ON_3dPoint(9, 9, 9));
        objects.list.Append(pBefore);
        ASSERT_EQ(Dispatch(row.id, objects, definitions), 1);
        ASSERT_EQ(objects.Count(), 1 + row.count);
        EXPECT_EQ(objects[0], pBefore);  // what was there stays in front
        for (int i = 1; i < objects.Count(); i++)
            EXPECT_TRUE(row.is(objects[i])) << "object " << i;
    }
}

TEST_F(DispatchTest, TextComesInItsDefaultState) {
    Objects objects;
    // Gives the text a position of (3,4,5), the string "Label", height 2.5 and rotation 0.3. The
    // checks below expect an empty string and the plane of a default-built ON_TextEntity2.
    ASSERT_EQ(Dispatch(Add(new AcDbText(AcGePoint3d(3, 4, 5), L"Label", AcDbObjectId(), 2.5, 0.3)),
                       objects),
              1);
    ASSERT_EQ(objects.Count(), 1);
    const ON_TextEntity2* pText = ON_TextEntity2::Cast(objects[0]);
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(pText->TextValue(), L"");
    EXPECT_TRUE(pText->Plane() == ON_TextEntity2().Plane());
}

// Classes without a row give 0 and touch nothing: not the list, not the
// last-error text. A 2D polyline among them, though a reader takes it.
TEST_F(DispatchTest, ClassesWithoutARowAreRefused) {
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 1, 0));
    AcDbMText* pMText = new AcDbMText();
    pMText->setContents(L"Notes");
    // A 2D polyline, an MText and an attribute: none of these classes has a row.
    const AcDbObjectId ids[] = {
        Add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points)),
        Add(pMText),
        Add(new AcDbAttribute(AcGePoint3d(0, 0, 0), L"12", L"PARTNO")),
    };
    for (const AcDbObjectId& id : ids) {
        Objects objects;
        objects.list.Append(new ON_Point());
        // Setting "before" makes any write to the error text show up in the check below.
        AcadOnConvert::SetError(L"before");
        EXPECT_EQ(Dispatch(id, objects), 0);
        EXPECT_EQ(objects.Count(), 1);
        EXPECT_EQ(AcadOnConvert::GetError(), CString(L"before"));
    }
}

// A failing reader leaves the list as it was and its text behind.
TEST_F(DispatchTest, FailingReadersLeaveTheListAsItWas) {
    AcDbBlockTable* pTable = nullptr;
    ASSERT_EQ(db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
    AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord();
    // "Nut" has no definition, and Dispatch is called with the default empty array, so the
    // reference has nothing to resolve to.
    pBlock->setName(L"Nut");
    AcDbObjectId blockId;
    ASSERT_EQ(pTable->add(blockId, pBlock), Acad::eOk);
    pBlock->close();
    pTable->close();

    struct Case {
        const char* name;
        AcDbObjectId id;
        const wchar_t* text;
    };
    // Each case expects 0 and an unchanged list. A case that reports a fault expects its own text;
    // a case that refuses quietly expects "before" to remain.
    const Case cases[] = {
        // Vertices and no face: nothing is left once the unused go.
        {"polyface without faces", AddPolyFace({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}),
         L"Invalid mesh"},
        {"block without definition", Add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId)),
         L"before"},
        {"null 3D solid", Add(new AcDb3dSolid()), L"before"},
        {"solid-filled hatch", Add(Hatch(true)), L"before"},
        {"multiline that does not explode", Add(new StuckMline()),
         L"Unable to explode MLINE object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects objects;
        // The seed must be the only object left after each case.
        objects.list.Append(new ON_Point());
        AcadOnConvert::SetError(L"before");
        EXPECT_EQ(Dispatch(c.id, objects), 0);
        EXPECT_EQ(objects.Count(), 1);
        EXPECT_EQ(AcadOnConvert::GetError(), CString(c.text));
    }
}

// A box's faces come out one after the other, each face's edges together:
// depth first, in the order of the pieces.
TEST_F(DispatchTest, SolidsComeOutDepthFirst) {
    // The box spans 4×3×2 from (1,1,1). The expected lines are built from the host's own two-level
    // explode: faces, then each face's edges.
    const AcDbObjectId boxId = Command(L"_BOX", {L"1,1,1", L"5,4,3"});
    std::vector<ON_Line> expected;
    With<AcDb3dSolid>(boxId, [&](AcDb3dSolid* pSolid) {
        Pieces faces;
        ASSERT_EQ(pSolid->explode(faces.items), Acad::eOk);
        for (int f = 0; f < faces.items.length(); f++) {
            Pieces edges;
            ASSERT_EQ(faces.at(f)->explode(edges.items), Acad::eOk);
            for (int e = 0; e < edges.items.length(); e++) {
                AcDbLine* pLine = AcDbLine::cast(edges.at(e));
                // Each edge of a box face is taken to be a straight line. Anything else stops the
                // lambda.
                ASSERT_NE(pLine, nullptr);
                expected.push_back(ON_Line(AcadOnConvert::ToOn3dPoint(pLine->startPoint()),
                                           AcadOnConvert::ToOn3dPoint(pLine->endPoint())));
            }
        }
    });
    Objects objects;
    With<AcDb3dSolid>(boxId, [&](AcDb3dSolid* pSolid) {
        // Calls the solid reader directly, not through the dispatcher, on the same solid.
        ASSERT_EQ(AcadOnConvert::Explode3dSolidToObjects(pSolid, objects.list), 1);
    });
    // Six faces of four edges each.
    ASSERT_EQ(expected.size(), 24u);
    ExpectLines(objects, 0, expected);

    // A sphere: a body of one face, whose seam is a half circle.
    const AcDbObjectId sphereId = Command(L"_SPHERE", {L"0,0,0", L"2"});
    Objects sphere;
    // The seam is the only object the sphere gives.
    ASSERT_EQ(Dispatch(sphereId, sphere), 1);
    ASSERT_EQ(sphere.Count(), 1);
    const ON_ArcCurve* pSeam = ON_ArcCurve::Cast(sphere[0]);
    ASSERT_NE(pSeam, nullptr);
    EXPECT_NEAR(pSeam->Radius(), 2.0, 1e-9);
    EXPECT_NEAR(pSeam->PointAtStart().DistanceTo(pSeam->PointAtEnd()), 4.0, 1e-9);
}

TEST_F(DispatchTest, BodiesAndRegionsExplodeThroughTheDispatcher) {
    const AcDbObjectId boxId = Command(L"_BOX", {L"0,0,0", L"2,2,2"});
    With<AcDb3dSolid>(boxId, [&](AcDb3dSolid* pSolid) {
        // The body lives on the stack and is not added to the drawing. The reader works on it
        // directly.
        AcDbBody body;
        ASSERT_EQ(body.setBody(pSolid->body()), Acad::eOk);
        Objects objects;
        // The body takes the box's geometry, so the result matches the box: 6 faces × 4 edges = 24
        // lines.
        ASSERT_EQ(AcadOnConvert::ExplodeBodyToObjects(&body, objects.list), 1);
        EXPECT_EQ(objects.Count(), 24);

        Pieces faces;
        ASSERT_EQ(pSolid->explode(faces.items), Acad::eOk);
        Objects edges;
        // The first face region of the box gives its four edges.
        ASSERT_EQ(AcadOnConvert::ExplodeRegionToObjects(AcDbRegion::cast(faces.at(0)), edges.list),
                  1);
        EXPECT_EQ(edges.Count(), 4);
        // A region does not explode without a body.
        AcDbRegion empty;
        Objects none;
        EXPECT_EQ(AcadOnConvert::ExplodeRegionToObjects(&empty, none.list), 0);
        EXPECT_EQ(none.Count(), 0);
    });
}

// Pieces that no row takes add nothing; the explode itself succeeded.
TEST_F(DispatchTest, SolidWhosePiecesAllFailGivesOneAndNothing) {
    // The solid is not in any drawing. The reader only calls its explode.
    TextSolid solid;
    Objects objects;
    // Returns 1 because the explode itself succeeded, even though every piece was refused.
    EXPECT_EQ(AcadOnConvert::Explode3dSolidToObjects(&solid, objects.list), 1);
    EXPECT_EQ(objects.Count(), 0);
}

// A piece that explodes into itself does not recurse without end.
TEST_F(DispatchTest, SelfNestingPiecesStopAtABoundedDepth) {
    // Resets the static counter, so this count is not affected by earlier uses.
    SelfNestingBody::s_nExplodes = 0;
    SelfNestingBody body;
    Objects objects;
    const ON_ClassArray<ON_InstanceDefinition> none;
    // Nothing is appended, because every level yields only another body. A count above 1 shows the
    // reader did descend; at most 16 shows it stopped.
    EXPECT_EQ(AcadOnConvert::EntityToObjects(&body, objects.list, none), 1);
    EXPECT_EQ(objects.Count(), 0);
    EXPECT_GT(SelfNestingBody::s_nExplodes, 1);
    EXPECT_LE(SelfNestingBody::s_nExplodes, 16);
    // The bound is per call: the next one goes as deep again.
    const int nFirst = SelfNestingBody::s_nExplodes;
    SelfNestingBody::s_nExplodes = 0;
    // Reuses the same body and list. An equal count shows that the depth limit starts fresh for
    // each call instead of running down across calls.
    EXPECT_EQ(AcadOnConvert::ExplodeBodyToObjects(&body, objects.list), 1);
    EXPECT_EQ(SelfNestingBody::s_nExplodes, nFirst);
}

// The multiline and hatch readers append the host's line pieces, after
// what the list holds; the round caps' arcs are not lines.
TEST_F(DispatchTest, MultilineAndHatchGiveTheirLines) {
    // Elements at offsets ±1 with round caps at both ends, over one segment from (0,0,0) to
    // (6,0,0).
    AcDbMlineStyle style;
    style.initMlineStyle();
    int n = 0;
    style.addElement(n, 1.0, AcCmColor(), AcDbObjectId());
    style.addElement(n, -1.0, AcCmColor(), AcDbObjectId());
    style.setStartRoundCap(true);
    style.setEndRoundCap(true);
    AcDbMline* pMline = new AcDbMline();
    pMline->setStyleData(style);
    pMline->appendSeg(AcGePoint3d(0, 0, 0));
    pMline->appendSeg(AcGePoint3d(6, 0, 0));
    const AcDbObjectId mlineId = Add(pMline);
    const std::vector<ON_Line> mlineLines = ExplodedLines(mlineId);
    // At least one line per element.
    ASSERT_GE(mlineLines.size(), 2u);
    With<AcDbMline>(mlineId, [](AcDbMline* p) {
        Pieces pieces;
        ASSERT_EQ(p->explode(pieces.items), Acad::eOk);
        int nArcs = 0;
        for (int i = 0; i < pieces.items.length(); i++)
            nArcs += AcDbArc::cast(pieces.at(i)) != nullptr;
        EXPECT_EQ(nArcs, 2);  // the caps, which the reader skips
    });

    const AcDbObjectId hatchId = Add(Hatch(false));
    const std::vector<ON_Line> hatchLines = ExplodedLines(hatchId);
    ASSERT_FALSE(hatchLines.empty());

    // The array is seeded with a line from (9,9,9) to (8,8,8). Both readers append to this same
    // array, so the multiline's lines must follow the seed and the hatch's lines must follow
    // those.
    ON_ClassArray<ON_LineCurve> lines;
    lines.Append(ON_LineCurve(ON_3dPoint(9, 9, 9), ON_3dPoint(8, 8, 8)));
    With<AcDbMline>(mlineId, [&](AcDbMline* p) {
        ASSERT_EQ(AcadOnConvert::AcDbMlineToLineCurves(p, lines), 1);
    });
    With<AcDbHatch>(hatchId, [&](AcDbHatch* p) {
        ASSERT_EQ(AcadOnConvert::AcDbHatchToLineCurves(p, lines), 1);
    });
    // The count must be exactly 1 + multiline lines + hatch lines. No cap arcs may be included.
    ASSERT_EQ(lines.Count(), static_cast<int>(1 + mlineLines.size() + hatchLines.size()));
    EXPECT_EQ(lines[0].m_line.from, ON_3dPoint(9, 9, 9));
    for (size_t i = 0; i < mlineLines.size(); i++)
        EXPECT_EQ(lines[1 + static_cast<int>(i)].m_line, mlineLines[i]) << i;
    for (size_t i = 0; i < hatchLines.size(); i++)
        EXPECT_EQ(lines[1 + static_cast<int>(mlineLines.size() + i)].m_line, hatchLines[i]) << i;
    // Hatch lines lie inside the boundary.
    for (const ON_Line& l : hatchLines)
        for (const ON_3dPoint& p : {l.from, l.to}) {
            // The square spans 0 to 4 on x and y. A slack of 1e-9 allows for rounding at the
            // boundary.
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 4 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 4 + 1e-9);
        }
}

}  // namespace
