// The "Trivane" command end to end: drawing, selection, dialogs, STL file,
// read back by an independent reader.
#include "ModuleFixture.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "Drawing.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "dbsol3d.h"
#include "acedads.h"
#include "winplat/uisink.h"

namespace fs = std::filesystem;
using namespace trivane_test;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Export : public ModuleTest {
protected:
    // ALL, Enter, the file name, then the options dialog's actions.
    void ExportAll(const fs::path& stl,
                   const std::vector<std::wstring>& more = {L"Binary", L"OK"}) {
        std::vector<std::wstring> answers = {L"ALL", L"", FromUtf8(stl.string())};
        answers.insert(answers.end(), more.begin(), more.end());
        Run(L"Trivane", answers);
    }

    void MakeBox(const wchar_t* corner1, const wchar_t* corner2) {
        Run(L"_BOX", {corner1, corner2});
    }

    bool Said(const std::wstring& text) const {
        return Transcript().find(text) != std::wstring::npos;
    }
};

TEST_F(Export, FacesMeshesAndASolidBecomeOneFileWithOneMeshEach) {
    AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0), AcGePoint3d(0, 4, 0));
    AddPolyFaceCube(AcGePoint3d(10, 0, 0), 2);
    AddPolygonGrid(AcGePoint3d(20, 0, 0), 3, 4);
    MakeBox(L"30,0,0", L"33,3,3");

    const fs::path stl = m_dir / "parts.stl";
    ExportAll(stl);
    EXPECT_TRUE(Said(L"Successfully exported 4 meshes to a STL file\n")) << ToUtf8(Transcript());

    const StlReport report = ReadWithAdmesh(stl);
    ASSERT_TRUE(report.read);
    // Quad face 2, cube 12, 3 x 4 grid 12, box 12: every quad split in two.
    EXPECT_EQ(report.facets, 38);
    const double min[3] = {0, 0, 0}, max[3] = {33, 4, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(report.min[i], min[i], 1e-5) << i;
        EXPECT_NEAR(report.max[i], max[i], 1e-5) << i;
    }
}

TEST_F(Export, ASolidBelowTheOriginComesBackWhereItWasAndClosed) {
    MakeBox(L"-5,-6,-7", L"1,2,3");
    const fs::path stl = m_dir / "box.stl";
    ExportAll(stl, {L"ASCII", L"OK"});
    EXPECT_TRUE(Said(L"Successfully exported 1 meshes to a STL file\n")) << ToUtf8(Transcript());
    EXPECT_EQ(ReadAll(stl).rfind("solid", 0), 0u);

    const StlReport report = ReadWithAdmesh(stl);
    ASSERT_TRUE(report.read);
    EXPECT_EQ(report.disconnected, 0);
    EXPECT_EQ(report.parts, 1);
    const double min[3] = {-5, -6, -7}, max[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(report.min[i], min[i], 1e-5) << i;
        EXPECT_NEAR(report.max[i], max[i], 1e-5) << i;
    }
    // The shifted copy that the host tessellated is gone again.
    AcHost::instance().clearTranscript();
    Run(L"Trivane", {L"ALL", L"", L"^C"});
    EXPECT_TRUE(Said(L"1 found")) << ToUtf8(Transcript());
}

TEST_F(Export, EscapeAtTheSelectionShowsNoDialog) {
    AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0));
    Run(L"Trivane", {L"^C"});
    EXPECT_TRUE(Said(L"Failure [No entities selected]\n")) << ToUtf8(Transcript());
    EXPECT_TRUE(UiEvents(AcHost::UiKind::FileDialog).empty());
    EXPECT_TRUE(UiEvents(AcHost::UiKind::Dialog).empty());
}

TEST_F(Export, CancelInEitherDialogEndsWithoutAFile) {
    AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0));
    const fs::path stl = m_dir / "never.stl";

    Run(L"Trivane", {L"ALL", L"", L"^C"});
    EXPECT_TRUE(Said(L"Failure [Command cancelled]\n")) << ToUtf8(Transcript());
    EXPECT_TRUE(UiEvents(AcHost::UiKind::Dialog).empty());

    AcHost::instance().clearTranscript();
    ExportAll(stl, {L"^C"});
    EXPECT_TRUE(Said(L"Failure [Command cancelled]\n")) << ToUtf8(Transcript());
    EXPECT_EQ(UiEvents(AcHost::UiKind::Dialog).size(), 1u);
    EXPECT_FALSE(fs::exists(stl));
}

TEST_F(Export, OnlyLinesSelectedWritesAnEmptyFile) {
    AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
    AddLine(AcGePoint3d(0, 5, 0), AcGePoint3d(5, 0, 0));
    const fs::path stl = m_dir / "lines.stl";
    ExportAll(stl);
    EXPECT_TRUE(Said(L"Successfully exported 0 meshes to a STL file\n")) << ToUtf8(Transcript());
    EXPECT_EQ(fs::file_size(stl), 84u);
}

// A solid that notes the FACETRES at which the host is asked to facet it.
class FacetResWitness : public AcDb3dSolid {
public:
    explicit FacetResWitness(double& seen) : m_seen(seen) {}
    Acad::ErrorStatus stlOut(const ACHAR* fileName, Adesk::Boolean asciiFormat,
                             double maxSurfaceDeviation) const override {
        resbuf rb;
        rb.restype = RTREAL;
        m_seen = acedGetVar(L"FACETRES", &rb) == RTNORM ? rb.resval.rreal : -1.0;
        return AcDb3dSolid::stlOut(fileName, asciiFormat, maxSurfaceDeviation);
    }

private:
    double& m_seen;
};

double UserFacetRes() {
    resbuf rb;
    rb.restype = RTREAL;
    return acedGetVar(L"FACETRES", &rb) == RTNORM ? rb.resval.rreal : -1.0;
}

// The slider runs the host's FACETRES from 0.01 to 10 in steps of 0.0999; the
// user's own value is back once the solid is faceted.
TEST_F(Export, SliderPositionSetsTheFacetResolution) {
    resbuf rb;
    rb.restype = RTREAL;
    rb.resval.rreal = 2.0;
    ASSERT_EQ(RTNORM, acedSetVar(L"FACETRES", &rb));
    double seen = 0.0;
    FacetResWitness* solid = new FacetResWitness(seen);
    ASSERT_EQ(Acad::eOk, solid->createSphere(1.0));
    solid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(2, 2, 2)));
    AddEntity(solid);

    const struct {
        const wchar_t* position;
        double facetRes;
    } cases[] = {{L"0", 0.01}, {L"1", 0.1099}, {L"50", 5.005}, {L"100", 10.0}};
    for (const auto& c : cases) {
        seen = 0.0;
        AcHost::instance().clearTranscript();
        const fs::path stl = m_dir / (ToUtf8(c.position) + ".stl");
        ExportAll(stl, {L"Binary", L"Resolution", c.position, L"OK"});
        EXPECT_TRUE(Said(L"Successfully exported 1 meshes to a STL file\n"))
            << ToUtf8(Transcript());
        EXPECT_NEAR(c.facetRes, seen, 1e-12) << ToUtf8(c.position);
        EXPECT_EQ(2.0, UserFacetRes()) << ToUtf8(c.position);
    }
}

TEST_F(Export, ANameWithoutExtensionGetsStl) {
    AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0));
    ExportAll(m_dir / "noext");
    EXPECT_TRUE(fs::exists(m_dir / "noext.stl"));
}

// Passes everything to the host's own UI, but changes the file system while
// the options dialog is open: the Save As dialog has accepted the path by then.
class ChangeDuringOptions : public winplat::UiSink {
public:
    explicit ChangeDuringOptions(std::function<void()> change)
        : m_inner(winplat::GetUiSink()), m_change(std::move(change)) {
        winplat::SetUiSink(this);
    }
    ~ChangeDuringOptions() override { winplat::SetUiSink(m_inner); }

    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                       UINT type) override {
        return m_inner->ShowMessageBox(owner, text, caption, type);
    }
    void RunModalDialog(winplat::DialogDriver& dialog) override {
        m_change();
        m_inner->RunModalDialog(dialog);
    }
    bool ShowFileDialog(const winplat::FileDialogRequest& request, std::wstring& chosen) override {
        return m_inner->ShowFileDialog(request, chosen);
    }
    void NotifyShellOpen(const std::wstring& verb, const std::wstring& path) override {
        m_inner->NotifyShellOpen(verb, path);
    }

private:
    winplat::UiSink* m_inner;
    std::function<void()> m_change;
};

// A file the writer cannot make: its own text under the product title, the
// command line silent, nothing left behind.
TEST_F(Export, WriterFailuresShowTheWritersTextAndLoseNothing) {
    AcHost::instance().setVerNum(L"B.18.0 (UNICODE)");
    AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0));
    const fs::path folder = m_dir / "sub";
    const fs::path target = folder / "out.stl";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"folder removed", [&] { fs::remove_all(folder); }},
        {"folder replaced by a file",
         [&] {
             fs::remove_all(folder);
             std::ofstream(folder) << "not a folder";
         }},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder);
        AcHost::instance().clearUiLog();
        AcHost::instance().clearTranscript();
        {
            ChangeDuringOptions sink(c.change);
            ExportAll(target);
        }
        const auto boxes = UiEvents(AcHost::UiKind::Message);
        ASSERT_EQ(boxes.size(), 1u) << c.what << "\n" << ToUtf8(Transcript());
        EXPECT_EQ(boxes[0].caption, L"Trivane for AutoCAD 2008 version 1.0") << c.what;
        EXPECT_NE(boxes[0].text.find(L"out.stl"), std::wstring::npos) << ToUtf8(boxes[0].text);
        EXPECT_FALSE(Said(L"Successfully")) << c.what;
        EXPECT_FALSE(Said(L"Failure")) << c.what;
        EXPECT_FALSE(fs::exists(target)) << c.what;
    }
    EXPECT_EQ(ReadAll(folder), "not a folder");
}

TEST_F(Export, AFailedExportLeavesAnEarlierFileAsItWas) {
    AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0));
    const fs::path stl = m_dir / "kept.stl";
    ExportAll(stl);
    const std::string before = ReadAll(stl);
    ASSERT_FALSE(before.empty());

    StoreOption(L"Type", 7);  // a file type the writer refuses
    AcHost::instance().clearUiLog();
    ExportAll(stl, {L"Yes", L"OK"});
    EXPECT_EQ(UiEvents(AcHost::UiKind::Message).size(), 2u);  // replace? and the failure
    EXPECT_EQ(ReadAll(stl), before);
}

// The Save As dialog gives every name the extension "stl", so the device is
// reached through a link that the user picked.
TEST_F(Export, WritingToDevFullFailsAndLeavesTheDevice) {
    AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0));
    const fs::path link = m_dir / "full.stl";
    fs::create_symlink("/dev/full", link);
    ExportAll(link, {L"Yes", L"Binary", L"OK"});
    const auto boxes = UiEvents(AcHost::UiKind::Message);
    ASSERT_EQ(boxes.size(), 2u) << ToUtf8(Transcript());  // replace? and the failure
    EXPECT_FALSE(boxes[1].text.empty());
    EXPECT_FALSE(Said(L"Successfully")) << ToUtf8(Transcript());
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(link));
}

// The host will not erase an object on a locked layer; the copy of a solid
// that the export makes must not stay behind in the drawing all the same.
TEST_F(Export, ASolidBelowTheOriginOnALockedLayerLeavesNoCopyBehind) {
    Run(L"_-LAYER", {L"_Make", L"Frozen parts", L""});
    MakeBox(L"-4,-4,-4", L"4,4,4");
    {
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(
            acdbHostApplicationServices()->workingDatabase()->getLayerTable(layers, AcDb::kForRead),
            Acad::eOk);
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(layers->getAt(L"Frozen parts", layer, AcDb::kForWrite), Acad::eOk);
        layers->close();
        layer->setIsLocked(true);
        layer->close();
    }
    const fs::path stl = m_dir / "locked.stl";
    ExportAll(stl);
    EXPECT_TRUE(Said(L"Successfully exported 1 meshes to a STL file\n")) << ToUtf8(Transcript());
    AcHost::instance().clearTranscript();
    Run(L"Trivane", {L"ALL", L"", L"^C"});
    EXPECT_TRUE(Said(L"1 found")) << ToUtf8(Transcript());
}

}  // namespace
