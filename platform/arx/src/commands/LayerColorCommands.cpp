// _-LAYER (Make, Set, New, Color) and _COLOR: the current layer and colour
// that new entities take.
#include "SolidCommands.h"

#include "CommandInput.h"

#include "adscodes.h"
#include "adslib.h"
#include "dbapserv.h"
#include "dbmain.h"
#include "dbsymtb.h"

namespace hostcmd {

namespace {

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

void SetStringVar(const wchar_t* name, const std::wstring& value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<ACHAR*>(value.c_str());
    acedSetVar(name, &rb);
}

// The database keeps the current layer and colour that new entities take;
// CLAYER and CECOLOR show them to the rest of the host.
void MakeCurrentLayer(AcDbObjectId id, const std::wstring& name) {
    WorkingDb()->setClayer(id);
    SetStringVar(L"CLAYER", name);
}

void MakeCurrentColor(const AcCmColor& color) {
    WorkingDb()->setCecolor(color);
    std::wstring text;
    if (color.isByColor())
        text = L"RGB:" + ColorText(color);
    else if (color.isByACI())
        text = std::to_wstring(color.colorIndex());
    else
        text = ColorText(color);
    SetStringVar(L"CECOLOR", text);
}

std::wstring LayerName(AcDbObjectId id) {
    AcDbLayerTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk)
        return {};
    const ACHAR* name = nullptr;
    std::wstring text;
    if (rec->getName(name) == Acad::eOk && name)
        text = name;
    rec->close();
    return text;
}

std::vector<std::wstring> SplitNames(const std::wstring& list) {
    std::vector<std::wstring> names;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(L',', start);
        std::wstring name = list.substr(start, comma - start);
        while (!name.empty() && name.front() == L' ')
            name.erase(0, 1);
        while (!name.empty() && name.back() == L' ')
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
        if (comma == std::wstring::npos)
            return names;
        start = comma + 1;
    }
}

AcDbObjectId FindLayer(const std::wstring& name) {
    AcDbLayerTable* table = nullptr;
    AcDbObjectId id;
    if (WorkingDb()->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return id;
    table->getAt(name.c_str(), id);
    table->close();
    return id;
}

// A new layer, white and continuous as the record starts out.
AcDbObjectId AddLayer(const std::wstring& name) {
    AcDbLayerTable* table = nullptr;
    AcDbObjectId id;
    if (WorkingDb()->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return id;
    auto* rec = new AcDbLayerTableRecord;
    if (rec->setName(name.c_str()) != Acad::eOk || table->add(id, rec) != Acad::eOk) {
        delete rec;
        id = AcDbObjectId::kNull;
    } else {
        rec->close();
    }
    table->close();
    if (id.isNull())
        Print(L"Invalid layer name.\n");
    return id;
}

void CannotFind(const std::wstring& name) { Print(L"Cannot find layer \"" + name + L"\".\n"); }

Got LayerMake() {
    std::wstring current = LayerName(WorkingDb()->clayer());
    std::wstring name;
    Got got =
        GetText(L"Enter name for new layer (becomes the current layer) <" + current + L">: ", name);
    if (got != Got::Value)
        return got == Got::Enter ? Got::Value : got;
    AcDbObjectId id = FindLayer(name);
    if (id.isNull())
        id = AddLayer(name);
    if (!id.isNull())
        MakeCurrentLayer(id, LayerName(id));
    return Got::Value;
}

Got LayerSet() {
    std::wstring name;
    Got got = GetText(L"Enter layer name to make current or <select object>: ", name);
    if (got != Got::Value)
        return got == Got::Enter ? Got::Value : got;
    AcDbObjectId id = FindLayer(name);
    if (id.isNull())
        CannotFind(name);
    else
        MakeCurrentLayer(id, LayerName(id));
    return Got::Value;
}

Got LayerNew() {
    std::wstring list;
    Got got = GetText(L"Enter name list for new layer(s): ", list);
    if (got != Got::Value)
        return got == Got::Enter ? Got::Value : got;
    for (const auto& name : SplitNames(list))
        if (FindLayer(name).isNull())
            AddLayer(name);
    return Got::Value;
}

// Layers take an index or a true colour, never BYLAYER or BYBLOCK.
Got GetLayerColor(AcCmColor& color) {
    for (;;) {
        std::wstring answer;
        Got got = GetText(L"Enter color name or number (1-255) or [Truecolor/COlorbook]: ", answer);
        if (got != Got::Value)
            return got;
        if (ParseColor(answer, false, color))
            return got;
        if (MatchKeyword(answer, {L"Truecolor"}) == L"Truecolor") {
            got = GetText(L"Red, Green, Blue: ", answer);
            if (got != Got::Value)
                return got;
            if (ParseRgb(answer, color))
                return Got::Value;
        }
        Print(L"Invalid color name or number.\n");
    }
}

Got LayerColor() {
    AcCmColor color;
    Got got = GetLayerColor(color);
    if (got != Got::Value)
        return got == Got::Enter ? Got::Value : got;
    std::wstring current = LayerName(WorkingDb()->clayer());
    std::wstring list;
    got = GetText(
        L"Enter name list of layer(s) for color " + ColorText(color) + L" <" + current + L">: ",
        list);
    if (got == Got::Cancel)
        return got;
    if (got == Got::Enter)
        list = current;
    for (const auto& name : SplitNames(list)) {
        AcDbObjectId id = FindLayer(name);
        AcDbLayerTableRecord* rec = nullptr;
        if (id.isNull() || acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk) {
            CannotFind(name);
            continue;
        }
        rec->setColor(color);
        rec->close();
    }
    return Got::Value;
}

}  // namespace

int LayerCommand() {
    Print(L"Current layer:  \"" + LayerName(WorkingDb()->clayer()) + L"\"\n");
    for (;;) {
        std::wstring kw;
        Got got = GetKeyword(L"Enter an option [Make/Set/New/Color]: ",
                             {L"Make", L"Set", L"New", L"Color"}, kw);
        if (got == Got::Enter)
            return RTNORM;
        if (got == Got::Cancel)
            return Cancelled();
        if (kw == L"Make")
            got = LayerMake();
        else if (kw == L"Set")
            got = LayerSet();
        else if (kw == L"New")
            got = LayerNew();
        else
            got = LayerColor();
        if (got == Got::Cancel)
            return Cancelled();
    }
}

int ColorCommand() {
    for (;;) {
        std::wstring answer;
        Got got = GetText(L"Enter default object color [Truecolor/COlorbook] <" +
                              ColorText(WorkingDb()->cecolor()) + L">: ",
                          answer);
        if (got == Got::Enter)
            return RTNORM;
        if (got == Got::Cancel)
            return Cancelled();
        AcCmColor color;
        if (ParseColor(answer, true, color)) {
            MakeCurrentColor(color);
            return RTNORM;
        }
        if (MatchKeyword(answer, {L"Truecolor"}) == L"Truecolor") {
            got = GetText(L"Red, Green, Blue: ", answer);
            if (got == Got::Cancel)
                return Cancelled();
            if (got == Got::Value && ParseRgb(answer, color)) {
                MakeCurrentColor(color);
                return RTNORM;
            }
        }
        Print(L"Invalid color name or number.\n");
    }
}

}  // namespace hostcmd
