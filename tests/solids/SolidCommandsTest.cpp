// The host's primitive, layer and colour commands, answered from queued input
// as a script answers them.
#include "SolidFixture.h"
#include "SolidTestUtil.h"

#include "acrxhost.h"
#include "acedsel.h"
#include "adscodes.h"
#include "dbbody.h"
#include "CallSite.h"

using namespace solidtest;

namespace {

// Runs host commands from queued answers as a script would, then reads the transcript and the
// entity the command added; each check names the caller's site when it fails.
class SolidCommands : public SolidHostTest {
protected:
    // Runs the command with its answers; gives the one entity it added.
    AcDbObjectId Run(const std::wstring& command, const std::vector<std::wstring>& answers,
                     int expected = RTNORM, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // The count is taken before the answers are queued, so the entity the command appends is
        // the only difference afterwards.
        const size_t before = ModelSpaceIds().size();
        AcHost::instance().queueInput(answers);
        EXPECT_EQ(expected, AcHost::instance().runCommand(command));
        // Every queued answer must be used up: an answer left over means the command asked fewer
        // questions than the case expected, and its last answers were never read.
        EXPECT_EQ(0u, AcHost::instance().pendingInput());
        std::vector<AcDbObjectId> ids = ModelSpaceIds();
        // Anything but exactly one new entity gives the null id: a cancelled command adds none, so
        // 0 new entities give kNull, which the cancel tests check with isNull. The added entity is
        // taken to be the last in model space.
        if (ids.size() != before + 1)
            return AcDbObjectId::kNull;
        return ids.back();
    }

    bool Said(const std::wstring& text) const {
        // The transcript builds up across commands unless it is cleared, so a prompt found here
        // may come from an earlier run.
        return AcHost::instance().transcript().find(text) != std::wstring::npos;
    }

    void ExpectSolid(AcDbObjectId id, const AcGePoint3d& min, const AcGePoint3d& max,
                     testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // A failed ASSERT only leaves this helper; the test goes on to its next check.
        ASSERT_FALSE(id.isNull());
        AcDb3dSolid* solid = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(solid, id, AcDb::kForRead));
        ExpectExtents(*solid, min, max);
        solid->close();
    }
};

// A 3D other corner at another height makes the box at once.
TEST_F(SolidCommands, BoxFromTwo3dCornersAsksNoHeight) {
    // The second corner's z of 8 differs from the first corner's 3, so no height is asked, and the
    // box spans 1..4, 2..6 and 3..8.
    AcDbObjectId id = Run(L"_BOX", {L"1,2,3", L"4,6,8"});
    ExpectSolid(id, {1, 2, 3}, {4, 6, 8});
    EXPECT_TRUE(Said(L"Specify first corner or [Center]: "));
    EXPECT_TRUE(Said(L"Specify other corner or [Cube/Length]: "));
    EXPECT_FALSE(Said(L"Specify height"));
}

// A 2D corner, or one at the first corner's height, asks for the height;
// a negative height goes down.
TEST_F(SolidCommands, BoxFromAFlatCornerAsksTheHeight) {
    const struct {
        const char* name;
        std::vector<std::wstring> answers;
        AcGePoint3d min, max;
    } cases[] = {
        {"2D corner", {L"0,0", L"2,3", L"4"}, {0, 0, 0}, {2, 3, 4}},
        {"same z", {L"0,0,5", L"-2,3,5", L"1"}, {-2, 0, 5}, {0, 3, 6}},
        {"negative height", {L"1,1,1", L"2,2", L"-3"}, {1, 1, -2}, {2, 2, 1}},
        {"2Point height", {L"0,0", L"1,1", L"_2Point", L"0,0,0", L"0,0,7"}, {0, 0, 0}, {1, 1, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the height prompt found must have been asked in this case, not in an
        // earlier one.
        AcHost::instance().clearTranscript();
        ExpectSolid(Run(L"_BOX", c.answers), c.min, c.max);
        EXPECT_TRUE(Said(L"Specify height or [2Point]: "));
    }
}

TEST_F(SolidCommands, BoxOptions) {
    const struct {
        const char* name;
        std::vector<std::wstring> answers;
        AcGePoint3d min, max;
    } cases[] = {
        {"cube", {L"1,1,1", L"C", L"2"}, {1, 1, 1}, {3, 3, 3}},
        {"length", {L"0,0,0", L"_Length", L"4", L"2", L"1"}, {0, 0, 0}, {4, 2, 1}},
        {"center", {L"_C", L"0,0,0", L"1,2,3"}, {-1, -2, -3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSolid(Run(L"_BOX", c.answers), c.min, c.max);
    }
}

TEST_F(SolidCommands, RoundPrimitives) {
    const struct {
        const wchar_t* command;
        std::vector<std::wstring> answers;
        AcGePoint3d min, max;
    } cases[] = {
        {L"_SPHERE", {L"5,5,5", L"2"}, {3, 3, 3}, {7, 7, 7}},
        {L"_SPHERE", {L"0,0,0", L"_D", L"3"}, {-1.5, -1.5, -1.5}, {1.5, 1.5, 1.5}},
        {L"_SPHERE", {L"2P", L"0,0,0", L"4,0,0"}, {0, -2, -2}, {4, 2, 2}},
        {L"_SPHERE", {L"3P", L"1,0,0", L"0,1,0", L"-1,0,0"}, {-1, -1, -1}, {1, 1, 1}},
        {L"_CYLINDER", {L"1,1,0", L"1", L"5"}, {0, 0, 0}, {2, 2, 5}},
        {L"_CYLINDER", {L"0,0,10", L"2", L"-4"}, {-2, -2, 6}, {2, 2, 10}},
        {L"_CONE", {L"0,0,0", L"2", L"3"}, {-2, -2, 0}, {2, 2, 3}},
        {L"_CONE", {L"0,0,0", L"1", L"_T", L"3", L"2"}, {-3, -3, 0}, {3, 3, 2}},
        {L"_TORUS", {L"0,0,1", L"5", L"1"}, {-6, -6, 0}, {6, 6, 2}},
        {L"_TORUS", {L"0,0,0", L"4", L"_D", L"2"}, {-5, -5, -1}, {5, 5, 1}},
    };
    for (const auto& c : cases) {
        // The wide command name is narrowed one character at a time, and the answer count tells
        // apart cases that share a command.
        SCOPED_TRACE(testing::Message() << std::string(c.command, c.command + wcslen(c.command))
                                        << " " << c.answers.size());
        ExpectSolid(Run(c.command, c.answers), c.min, c.max);
    }
}

// Answers the prompt cannot take are refused with the host's words and the
// prompt is asked again.
TEST_F(SolidCommands, BadAnswersAreAskedAgain) {
    // Traced: "here" is not a point and is refused; 1,1,1 is the centre; 0 and -2 are refused as
    // not positive; "big" is refused as not a distance; 1 is the radius, so the sphere spans 0..2.
    AcDbObjectId id = Run(L"_SPHERE", {L"here", L"1,1,1", L"0", L"-2", L"big", L"1"});
    ExpectSolid(id, {0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(Said(L"Point or option keyword required."));
    EXPECT_TRUE(Said(L"Value must be positive and nonzero."));
    EXPECT_TRUE(Said(L"Requires numeric distance or second point."));
}

// ^C or the end of the input ends the command with nothing made.
TEST_F(SolidCommands, CancelMakesNothing) {
    // A ^C at the height prompt ends the box with RTCAN, and the cancel must be reported once, not
    // twice.
    EXPECT_TRUE(Run(L"_BOX", {L"0,0", L"1,1", L"^C"}, RTCAN).isNull());
    const std::wstring& text = AcHost::instance().transcript();
    const size_t first = text.find(L"*Cancel*");
    ASSERT_NE(std::wstring::npos, first);
    EXPECT_EQ(std::wstring::npos, text.find(L"*Cancel*", first + 1)) << "said twice";
    // The torus gets only its centre; the input runs out at the radius prompt and the command ends
    // as cancelled.
    EXPECT_TRUE(Run(L"_TORUS", {L"0,0,0"}, RTCAN).isNull());
    // Neither cancelled command may leave an entity behind.
    EXPECT_TRUE(ModelSpaceIds().empty());
}

TEST_F(SolidCommands, TorusTubeMustFitInsideTheRing) {
    // A tube radius of 2 on a ring radius of 1 is refused with RTERROR, and no solid is added.
    EXPECT_TRUE(Run(L"_TORUS", {L"0,0,0", L"1", L"2"}, RTERROR).isNull());
}

// Gives "?" when the variable cannot be read or is not a string; the string returned in the resbuf
// is copied and then freed here.
std::wstring StringVar(const wchar_t* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR)
        return L"?";
    std::wstring text = rb.resval.rstring;
    free(rb.resval.rstring);
    return text;
}

std::wstring LayerOf(AcDbObjectId id) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk)
        return L"?";
    // The name comes back as an allocated copy, released with acutDelString once it has been
    // copied into the std::wstring.
    ACHAR* name = ent->layer();
    std::wstring text = name ? name : L"";
    acutDelString(name);
    ent->close();
    return text;
}

// A default colour is returned when the entity cannot be opened.
AcCmColor ColorOf(AcDbObjectId id) {
    AcDbEntity* ent = nullptr;
    AcCmColor color;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) == Acad::eOk) {
        color = ent->color();
        ent->close();
    }
    return color;
}

// A default colour is returned when the layer is missing; the table is closed either way.
AcCmColor LayerColor(const std::wstring& name, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbLayerTable* table = nullptr;
    AcDbLayerTableRecord* rec = nullptr;
    AcCmColor color;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    EXPECT_EQ(Acad::eOk, db->getLayerTable(table, AcDb::kForRead));
    if (table->getAt(name.c_str(), rec, AcDb::kForRead) == Acad::eOk) {
        color = rec->color();
        rec->close();
    }
    table->close();
    return color;
}

// New solids go on the current layer with the current colour.
TEST_F(SolidCommands, NewSolidsTakeCurrentLayerAndColor) {
    AcDbObjectId plain = Run(L"_SPHERE", {L"0,0,0", L"1"});
    EXPECT_EQ(L"0", LayerOf(plain));
    EXPECT_TRUE(ColorOf(plain).isByLayer());

    // Make creates the layer Red and makes it current, Color sets its colour index to 1, and the
    // empty answer ends the command.
    AcHost::instance().queueInput({L"_Make", L"Red", L"_Color", L"1", L"Red", L""});
    ASSERT_EQ(RTNORM, AcHost::instance().runCommand(L"_-LAYER"));
    EXPECT_EQ(1, LayerColor(L"Red").colorIndex());
    EXPECT_EQ(L"Red", StringVar(L"CLAYER"));
    AcDbObjectId onRed = Run(L"_BOX", {L"0,0,0", L"1,1,1"});
    EXPECT_EQ(L"Red", LayerOf(onRed));
    EXPECT_TRUE(ColorOf(onRed).isByLayer());

    // With CECOLOR set to 3, the cone still goes on the current layer Red but carries colour index
    // 3 rather than ByLayer.
    AcHost::instance().queueInput(std::wstring(L"3"));
    ASSERT_EQ(RTNORM, AcHost::instance().runCommand(L"_COLOR"));
    EXPECT_EQ(L"3", StringVar(L"CECOLOR"));
    AcDbObjectId green = Run(L"_CONE", {L"0,0,0", L"1", L"1"});
    EXPECT_EQ(L"Red", LayerOf(green));
    EXPECT_EQ(3, ColorOf(green).colorIndex());
    EXPECT_FALSE(ColorOf(green).isByLayer());
}

TEST_F(SolidCommands, ColorAnswers) {
    const struct {
        const wchar_t* answer;
        std::function<bool(const AcCmColor&)> check;
    } cases[] = {
        {L"BYBLOCK", [](const AcCmColor& c) { return c.isByBlock(); }},
        {L"bylayer", [](const AcCmColor& c) { return c.isByLayer(); }},
        {L"blue", [](const AcCmColor& c) { return c.isByACI() && c.colorIndex() == 5; }},
        {L"200", [](const AcCmColor& c) { return c.isByACI() && c.colorIndex() == 200; }},
    };
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer, c.answer + wcslen(c.answer)));
        // Colour names are matched without regard to case: "BYBLOCK" and "bylayer" both work, and
        // "blue" becomes index 5.
        AcHost::instance().queueInput(std::wstring(c.answer));
        ASSERT_EQ(RTNORM, AcHost::instance().runCommand(L"_COLOR"));
        EXPECT_TRUE(c.check(db->cecolor()));
    }
    // A true colour, after a value no colour has.
    AcHost::instance().queueInput({L"256x", L"_T", L"10,20,30"});
    ASSERT_EQ(RTNORM, AcHost::instance().runCommand(L"_COLOR"));
    EXPECT_TRUE(Said(L"Invalid color name or number."));
    EXPECT_TRUE(db->cecolor().isByColor());
    EXPECT_EQ(20, db->cecolor().green());
    EXPECT_EQ(L"RGB:10,20,30", StringVar(L"CECOLOR"));
}

TEST_F(SolidCommands, LayerSetNewAndUnknownNames) {
    // New makes both layers from one comma list, trimming the space before Roof; Set with Attic
    // fails; Set with "roof" finds Roof regardless of case; the empty answer ends the command.
    AcHost::instance().queueInput(
        {L"_New", L"Wall, Roof", L"_Set", L"Attic", L"_Set", L"roof", L""});
    ASSERT_EQ(RTNORM, AcHost::instance().runCommand(L"_-LAYER"));
    EXPECT_TRUE(Said(L"Current layer:  \"0\""));
    EXPECT_TRUE(Said(L"Cannot find layer \"Attic\"."));
    // A layer made with New takes colour index 7.
    EXPECT_EQ(7, LayerColor(L"Wall").colorIndex());
    AcDbObjectId id = Run(L"_SPHERE", {L"0,0,0", L"1"});
    EXPECT_EQ(L"Roof", LayerOf(id));
}

// Selection filters know solids and bodies by their DXF names.
TEST_F(SolidCommands, SelectionFiltersNameSolidsAndBodies) {
    // The sphere comes from the command; the body is appended straight to the current space so
    // that each type is there exactly once.
    AcDbObjectId sphere = Run(L"_SPHERE", {L"0,0,0", L"1"});
    AcDb3dSolid box;
    ASSERT_EQ(Acad::eOk, box.createBox(1, 1, 1));
    AcDbBody* pBody = new AcDbBody;
    ASSERT_EQ(Acad::eOk, pBody->setBody(box.body()));
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(space, db()->currentSpaceId(), AcDb::kForWrite));
    AcDbObjectId body;
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(body, pBody));
    space->close();
    // Once appended, the body is owned by the database, so it is closed rather than deleted.
    pBody->close();

    const struct {
        const wchar_t* type;
        AcDbObjectId expected;
    } cases[] = {{L"3DSOLID", sphere}, {L"BODY", body}};
    for (const auto& c : cases) {
        resbuf filter{};
        // Group code 0 filters by entity type name, and "X" searches the whole drawing, so each
        // name must pick out exactly its one entity.
        filter.restype = 0;
        filter.resval.rstring = const_cast<ACHAR*>(c.type);
        ads_name ss;
        ASSERT_EQ(RTNORM, acedSSGet(L"X", nullptr, nullptr, &filter, ss));
        Adesk::Int32 n = 0;
        acedSSLength(ss, &n);
        EXPECT_EQ(1, n);
        ads_name ent;
        AcDbObjectId id;
        ASSERT_EQ(RTNORM, acedSSName(ss, 0, ent));
        ASSERT_EQ(Acad::eOk, acdbGetObjectId(id, ent));
        EXPECT_EQ(c.expected, id);
        // The selection set is freed on each pass, so the next type starts from a new set.
        acedSSFree(ss);
    }
}

}  // namespace
