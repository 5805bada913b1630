// The host command "_dxfin": a DXF file named at its prompt into the working
// database. With FILEDIA 0, and always from scripts and acedCommand, the real
// host asks for the file on the command line; so does this one.
#include "DxfImport.h"
#include "acrxhost.h"
#include "adscodes.h"
#include "dbapserv.h"

namespace {

std::wstring Unquoted(std::wstring name) {
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
        name = name.substr(1, name.size() - 2);
    return name;
}

int DxfInCommand() {
    AcHost& host = AcHost::instance();
    std::wstring answer;
    AcHost::Answer a = host.readAnswer(L"Enter name of drawing to open: ", answer);
    if (a == AcHost::Answer::Cancel)
        return RTCAN;
    std::wstring name = Unquoted(answer);
    if (a == AcHost::Answer::Enter || name.empty())
        return RTCAN;

    dxf::ImportReport report;
    Acad::ErrorStatus es =
        dxf::ImportFile(acdbHostApplicationServices()->workingDatabase(), name, report);
    if (es != Acad::eOk) {
        host.print(report.error + L"\n");
        if (es == Acad::eDxfReadAborted)
            host.print(std::wstring(dxf::kDiscardedMessage) + L"\n");
        return RTERROR;
    }
    for (const std::wstring& line : report.acisRefused)
        host.print(line + L"\n");
    host.print(dxf::Summary(report) + L"\n");
    return RTNORM;
}

struct Registrar {
    Registrar() { AcHost::instance().registerHostCommand(L"_dxfin", DxfInCommand); }
};

const Registrar s_registrar;

}  // namespace
