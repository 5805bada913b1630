// System variables: the host's table and acedGetVar/acedSetVar.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

#include "HostState.h"
#include "acedads.h"

namespace {

const double kNoRange = std::numeric_limits<double>::quiet_NaN();

struct SysVarRow {
    const wchar_t* name;
    short type;
    bool readOnly;
    double minValue, maxValue;  // NaN: any value
    double number;              // default of a short or real
    const wchar_t* text;        // default of a string
};

// The variables the host knows, with their types, defaults and ranges.
const SysVarRow kSysVarTable[] = {
    {L"FACETRES", RTREAL, false, 0.01, 10.0, 0.5, nullptr},
    {L"_VERNUM", RTSTR, true, kNoRange, kNoRange, 0, L"C.56.0 (UNICODE)"},
    {L"ACADVER", RTSTR, true, kNoRange, kNoRange, 0, L"17.2s (LMS Tech)"},
    {L"DWGNAME", RTSTR, true, kNoRange, kNoRange, 0, L"Drawing1.dwg"},
    {L"CLAYER", RTSTR, false, kNoRange, kNoRange, 0, L"0"},
    {L"CECOLOR", RTSTR, false, kNoRange, kNoRange, 0, L"BYLAYER"},
    {L"CMDECHO", RTSHORT, false, 0, 1, 1, nullptr},
    {L"FILEDIA", RTSHORT, false, 0, 1, 1, nullptr},
    {L"CMDDIA", RTSHORT, false, 0, 1, 1, nullptr},
    {L"EXPERT", RTSHORT, false, 0, 5, 0, nullptr},
    {L"OSMODE", RTSHORT, false, 0, 16383, 4133, nullptr},
    {L"PICKBOX", RTSHORT, false, 0, 50, 3, nullptr},
    {L"ISOLINES", RTSHORT, false, 0, 2047, 4, nullptr},
    {L"DISPSILH", RTSHORT, false, 0, 1, 0, nullptr},
    {L"CMDACTIVE", RTSHORT, true, kNoRange, kNoRange, 0, nullptr},
    {L"ELEVATION", RTREAL, false, kNoRange, kNoRange, 0.0, nullptr},
    // Free variables for applications.
    {L"USERI1", RTSHORT, false, kNoRange, kNoRange, 0, nullptr},
    {L"USERI2", RTSHORT, false, kNoRange, kNoRange, 0, nullptr},
    {L"USERI3", RTSHORT, false, kNoRange, kNoRange, 0, nullptr},
    {L"USERI4", RTSHORT, false, kNoRange, kNoRange, 0, nullptr},
    {L"USERI5", RTSHORT, false, kNoRange, kNoRange, 0, nullptr},
    {L"USERR1", RTREAL, false, kNoRange, kNoRange, 0.0, nullptr},
    {L"USERR2", RTREAL, false, kNoRange, kNoRange, 0.0, nullptr},
    {L"USERR3", RTREAL, false, kNoRange, kNoRange, 0.0, nullptr},
    {L"USERR4", RTREAL, false, kNoRange, kNoRange, 0.0, nullptr},
    {L"USERR5", RTREAL, false, kNoRange, kNoRange, 0.0, nullptr},
    {L"USERS1", RTSTR, false, kNoRange, kNoRange, 0, L""},
    {L"USERS2", RTSTR, false, kNoRange, kNoRange, 0, L""},
    {L"USERS3", RTSTR, false, kNoRange, kNoRange, 0, L""},
    {L"USERS4", RTSTR, false, kNoRange, kNoRange, 0, L""},
    {L"USERS5", RTSTR, false, kNoRange, kNoRange, 0, L""},
};

// Rows that other parts of the host added; they survive a reset.
std::vector<std::pair<std::wstring, SysVar>>& definedSysVars() {
    static std::vector<std::pair<std::wstring, SysVar>> defined;
    return defined;
}

ACHAR* duplicate(const std::wstring& text) {
    ACHAR* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr)
        std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool inRange(const SysVar& var, double value) {
    if (std::isnan(var.minReal) || std::isnan(var.maxReal))
        return true;
    return value >= var.minReal && value <= var.maxReal;
}

SysVar* findSysVar(const ACHAR* sym) {
    if (sym == nullptr)
        return nullptr;
    auto& vars = acHostState().sysVars;
    auto found = vars.find(acHostUpper(sym));
    return found != vars.end() ? &found->second : nullptr;
}

}  // namespace

void acHostResetSysVars(AcHost::State& state) {
    state.sysVars.clear();
    for (const SysVarRow& row : kSysVarTable) {
        SysVar var{};
        var.type = row.type;
        var.readOnly = row.readOnly;
        var.minReal = row.minValue;
        var.maxReal = row.maxValue;
        var.shortValue = static_cast<short>(row.number);
        var.realValue = row.number;
        var.stringValue = row.text != nullptr ? row.text : L"";
        state.sysVars[row.name] = var;
    }
    for (const auto& defined : definedSysVars())
        state.sysVars[defined.first] = defined.second;
}

void AcHost::setVerNum(const std::wstring& verNum) {
    m_state->sysVars[L"_VERNUM"].stringValue = verNum;
}

void AcHost::defineSysVar(const std::wstring& name, const resbuf& value, bool readOnly) {
    SysVar var{};
    var.type = value.restype;
    var.readOnly = readOnly;
    var.minReal = var.maxReal = kNoRange;
    switch (value.restype) {
        case RTSHORT:
            var.shortValue = value.resval.rint;
            break;
        case RTREAL:
            var.realValue = value.resval.rreal;
            break;
        case RTSTR:
            var.stringValue = value.resval.rstring != nullptr ? value.resval.rstring : L"";
            break;
        case RTPOINT:
        case RT3DPOINT:
            std::memcpy(var.point, value.resval.rpoint, sizeof var.point);
            break;
        default:
            return;
    }
    std::wstring key = acHostUpper(name);
    auto& defined = definedSysVars();
    for (auto& row : defined) {
        if (row.first == key) {
            row.second = var;
            m_state->sysVars[key] = var;
            return;
        }
    }
    defined.emplace_back(key, var);
    m_state->sysVars[key] = var;
}

int acedGetVar(const ACHAR* sym, struct resbuf* result) {
    SysVar* var = findSysVar(sym);
    if (var == nullptr || result == nullptr)
        return RTERROR;
    result->restype = var->type;
    switch (var->type) {
        case RTSHORT:
            result->resval.rint = var->shortValue;
            if (acHostUpper(sym) == L"CMDACTIVE")
                result->resval.rint = acHostState().activeCommands.empty() ? 0 : 1;
            break;
        case RTREAL:
            result->resval.rreal = var->realValue;
            break;
        case RTSTR:
            // The caller owns the copy; acutRelRb frees it.
            result->resval.rstring = duplicate(var->stringValue);
            if (result->resval.rstring == nullptr)
                return RTERROR;
            break;
        case RTPOINT:
        case RT3DPOINT:
            std::memcpy(result->resval.rpoint, var->point, sizeof var->point);
            break;
    }
    return RTNORM;
}

// Every refusal (unknown or read-only variable, a value of the wrong type or
// out of range) answers RTREJ and keeps the old value.
int acedSetVar(const ACHAR* sym, const struct resbuf* val) {
    SysVar* var = findSysVar(sym);
    if (var == nullptr || val == nullptr || var->readOnly)
        return RTREJ;
    switch (var->type) {
        case RTREAL: {
            double value;
            if (val->restype == RTREAL || val->restype == RTANG)
                value = val->resval.rreal;
            else if (val->restype == RTSHORT)
                value = val->resval.rint;
            else if (val->restype == RTLONG)
                value = val->resval.rlong;
            else
                return RTREJ;
            if (!std::isfinite(value) || !inRange(*var, value))
                return RTREJ;
            var->realValue = value;
            return RTNORM;
        }
        case RTSHORT: {
            long value;
            if (val->restype == RTSHORT)
                value = val->resval.rint;
            else if (val->restype == RTLONG)
                value = val->resval.rlong;
            else
                return RTREJ;
            if (value < -32768 || value > 32767 || !inRange(*var, static_cast<double>(value)))
                return RTREJ;
            var->shortValue = static_cast<short>(value);
            return RTNORM;
        }
        case RTSTR:
            if (val->restype != RTSTR || val->resval.rstring == nullptr)
                return RTREJ;
            var->stringValue = val->resval.rstring;
            return RTNORM;
        case RTPOINT:
        case RT3DPOINT:
            if (val->restype != RTPOINT && val->restype != RT3DPOINT)
                return RTREJ;
            var->point[0] = val->resval.rpoint[0];
            var->point[1] = val->resval.rpoint[1];
            var->point[2] = val->restype == RT3DPOINT ? val->resval.rpoint[2] : 0.0;
            return RTNORM;
    }
    return RTREJ;
}
