// The host's ACIS file commands. _ACISIN asks for a SAT file (the "Select
// ACIS File" dialog, rendered as a file-name prompt) and brings each of its
// bodies into model space on the current layer; _ACISOUT asks for objects,
// keeps the 3D solids, regions and bodies among them (others are ignored, as
// on the real host), then asks for the file ("Create ACIS File") and writes
// them as one SAT file.
#include "SolidCommands.h"

#include "CommandInput.h"
#include "acdbhostacis.h"
#include "acdbhostacis.h"

#include "acedsel.h"
#include "acestext.h"
#include "acrxhost.h"
#include "adscodes.h"
#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"

#include "winplat/strconv.h"

#include <vector>

namespace hostcmd {

namespace {

std::wstring Unquoted(std::wstring name) {
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
        name = name.substr(1, name.size() - 2);
    return name;
}

// A file name from the command line: RTNORM with a name, RTCAN on Cancel or
// an empty answer.
int AskFile(const std::wstring& title, std::wstring& name) {
    std::wstring answer;
    AcHost::Answer a = AcHost::instance().readAnswer(title + L": ", answer);
    if (a == AcHost::Answer::Cancel)
        return Cancelled();
    name = Unquoted(answer);
    return a == AcHost::Answer::Enter || name.empty() ? RTCAN : RTNORM;
}

bool HasExtension(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::size_t dot = path.find_last_of(L'.');
    return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
}

// A status without a reason in words is named by its enumerator.
std::wstring StatusWords(Acad::ErrorStatus es) {
    const ACHAR* name = acadErrorStatusText(es);
    return *name ? std::wstring(L"status ") + name
                 : L"status " + std::to_wstring(static_cast<int>(es));
}

}  // namespace

int AcisInCommand() {
    std::wstring name;
    if (int rc = AskFile(L"Select ACIS File", name); rc != RTNORM)
        return rc;
    AcDbVoidPtrArray entities;
    std::string why;
    Acad::ErrorStatus es = acis::ReadAcisFile(name.c_str(), entities, &why);
    if (es != Acad::eOk) {
        Print(L"Unable to read the ACIS file \"" + name + L"\": " +
              (why.empty() ? StatusWords(es) : winplat::FromUtf8(why)) + L".\n");
        return RTERROR;
    }
    int added = 0;
    for (int i = 0; i < entities.length(); ++i)
        added += AppendToModelSpace(static_cast<AcDbEntity*>(entities[i])) ? 1 : 0;
    if (added != entities.length())
        return RTERROR;
    if (added == 0)
        Print(L"The ACIS file holds no body.\n");
    return RTNORM;
}

int AcisOutCommand() {
    ads_name ss;
    const int got = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (got == RTCAN)
        return RTCAN;
    std::vector<AcDbObjectId> ids;
    if (got == RTNORM) {
        Adesk::Int32 n = 0;
        acedSSLength(ss, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name ent;
            AcDbObjectId id;
            if (acedSSName(ss, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk)
                continue;
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (AcDb3dSolid::cast(e) || AcDbBody::cast(e) || AcDbRegion::cast(e))
                ids.push_back(id);
            e->close();
        }
        acedSSFree(ss);
    }
    if (ids.empty()) {
        Print(L"No solids, regions or bodies selected.\n");
        return RTNORM;
    }
    std::wstring name;
    if (int rc = AskFile(L"Create ACIS File", name); rc != RTNORM)
        return rc;
    if (name.back() == L'/' || name.back() == L'\\') {
        // Adding the extension would write a hidden ".sat" into the folder.
        Print(L"Unable to write the ACIS file \"" + name +
              L"\": the name is a folder, not a file.\n");
        return RTERROR;
    }
    if (!HasExtension(name))
        name += L".sat";
    // The entities stay open for read until the file is written.
    std::vector<AcDbEntity*> open;
    AcDbVoidPtrArray list;
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) == Acad::eOk) {
            open.push_back(e);
            list.append(e);
        }
    }
    std::string why;
    Acad::ErrorStatus es = acis::WriteAcisFile(name.c_str(), list, &why);
    for (AcDbEntity* e : open)
        e->close();
    if (es != Acad::eOk) {
        Print(L"Unable to write the ACIS file \"" + name + L"\": " +
              (why.empty() ? StatusWords(es) : winplat::FromUtf8(why)) + L".\n");
        return RTERROR;
    }
    return RTNORM;
}

}  // namespace hostcmd
