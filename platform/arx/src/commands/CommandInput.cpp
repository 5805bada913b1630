#include "CommandInput.h"

#include "acrxhost.h"
#include "adscodes.h"
#include "dbapserv.h"
#include "dbmain.h"
#include "dbsymtb.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace hostcmd {

namespace {

// The messages of the host's input prompts.
const wchar_t kPointRequired[] = L"Point or option keyword required.\n";
const wchar_t kDistanceRequired[] = L"Requires numeric distance or second point.\n";
const wchar_t kNonzero[] = L"Value must be nonzero.\n";
const wchar_t kPositive[] = L"Value must be positive and nonzero.\n";
const wchar_t kInvalidKeyword[] = L"Invalid option keyword.\n";

// The standard colours that the command line knows by name.
const wchar_t* const kColorNames[] = {nullptr, L"red",  L"yellow",  L"green",
                                      L"cyan", L"blue", L"magenta", L"white"};

std::wstring Trim(const std::wstring& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::iswspace(s[b]))
        ++b;
    while (e > b && std::iswspace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::wstring Lower(std::wstring s) {
    for (auto& c : s)
        c = std::towlower(c);
    return s;
}

bool ParseNumber(const std::wstring& text, double& value) {
    std::wstring t = Trim(text);
    if (t.empty())
        return false;
    wchar_t* end = nullptr;
    value = std::wcstod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(value);
}

bool ParsePoint(const std::wstring& text, AcGePoint3d& point, bool& hasZ) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(L',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    double v[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!ParseNumber(parts[i], v[i]))
            return false;
    point.set(v[0], v[1], v[2]);
    hasZ = parts.size() == 3;
    return true;
}

Got Read(const std::wstring& prompt, std::wstring& answer) {
    switch (AcHost::instance().readAnswer(prompt, answer)) {
        case AcHost::Answer::Normal:
            return Got::Value;
        case AcHost::Answer::Enter:
            return Got::Enter;
        case AcHost::Answer::Cancel:
            break;
    }
    return Got::Cancel;
}

}  // namespace

void Print(const std::wstring& text) { AcHost::instance().print(text); }

int Cancelled() { return RTCAN; }

std::wstring MatchKeyword(const std::wstring& answer, const std::vector<std::wstring>& keywords) {
    std::wstring typed = Lower(Trim(answer));
    if (!typed.empty() && typed[0] == L'_')
        typed.erase(0, 1);
    if (typed.empty())
        return {};
    for (const auto& kw : keywords) {
        size_t abbrev = 0;
        while (abbrev < kw.size() && !std::iswlower(kw[abbrev]))
            ++abbrev;
        if (typed.size() >= std::max<size_t>(abbrev, 1) && typed.size() <= kw.size() &&
            Lower(kw.substr(0, typed.size())) == typed)
            return kw;
    }
    return {};
}

Got GetPoint(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
             AcGePoint3d& point, bool& hasZ, std::wstring& keyword) {
    for (;;) {
        std::wstring answer;
        Got got = Read(prompt, answer);
        if (got != Got::Value)
            return got;
        if (ParsePoint(answer, point, hasZ))
            return Got::Value;
        keyword = MatchKeyword(answer, keywords);
        if (!keyword.empty())
            return Got::Keyword;
        Print(kPointRequired);
    }
}

Got GetDistance(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
                const AcGePoint3d* base, double& value, std::wstring& keyword) {
    for (;;) {
        std::wstring answer;
        Got got = Read(prompt, answer);
        if (got != Got::Value)
            return got;
        if (ParseNumber(answer, value))
            return Got::Value;
        AcGePoint3d p;
        bool hasZ = false;
        if (base && ParsePoint(answer, p, hasZ)) {
            if (!hasZ)
                p.z = base->z;
            value = base->distanceTo(p);
            return Got::Value;
        }
        keyword = MatchKeyword(answer, keywords);
        if (!keyword.empty())
            return Got::Keyword;
        Print(kDistanceRequired);
    }
}

Got GetNonzeroDistance(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
                       const AcGePoint3d* base, bool positive, double& value,
                       std::wstring& keyword) {
    for (;;) {
        Got got = GetDistance(prompt, keywords, base, value, keyword);
        if (got != Got::Value)
            return got;
        if (positive ? value > 0 : value != 0)
            return got;
        Print(positive ? kPositive : kNonzero);
    }
}

Got GetKeyword(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
               std::wstring& keyword) {
    for (;;) {
        std::wstring answer;
        Got got = Read(prompt, answer);
        if (got != Got::Value)
            return got;
        keyword = MatchKeyword(answer, keywords);
        if (!keyword.empty())
            return Got::Keyword;
        Print(kInvalidKeyword);
    }
}

Got GetText(const std::wstring& prompt, std::wstring& text) {
    Got got = Read(prompt, text);
    if (got == Got::Value)
        text = Trim(text);
    return got;
}

bool ParseColor(const std::wstring& text, bool allowByLayerBlock, AcCmColor& color) {
    std::wstring t = Lower(Trim(text));
    if (allowByLayerBlock && (t == L"bylayer" || t == L"byblock")) {
        color.setColorMethod(t == L"bylayer" ? AcCmEntityColor::kByLayer
                                             : AcCmEntityColor::kByBlock);
        return true;
    }
    for (int i = 1; i <= 7; ++i)
        if (t == kColorNames[i])
            return color.setColorIndex(static_cast<Adesk::UInt16>(i)) == Acad::eOk;
    double v;
    if (!ParseNumber(t, v) || v != std::floor(v) || v < 1 || v > 255)
        return false;
    return color.setColorIndex(static_cast<Adesk::UInt16>(v)) == Acad::eOk;
}

bool ParseRgb(const std::wstring& text, AcCmColor& color) {
    AcGePoint3d rgb;
    bool hasZ = false;
    if (!ParsePoint(text, rgb, hasZ) || !hasZ)
        return false;
    for (double c : {rgb.x, rgb.y, rgb.z})
        if (c != std::floor(c) || c < 0 || c > 255)
            return false;
    return color.setRGB(static_cast<Adesk::UInt8>(rgb.x), static_cast<Adesk::UInt8>(rgb.y),
                        static_cast<Adesk::UInt8>(rgb.z)) == Acad::eOk;
}

std::wstring ColorText(const AcCmColor& color) {
    if (color.isByLayer())
        return L"BYLAYER";
    if (color.isByBlock())
        return L"BYBLOCK";
    if (color.isByColor())
        return std::to_wstring(color.red()) + L"," + std::to_wstring(color.green()) + L"," +
               std::to_wstring(color.blue());
    int index = color.colorIndex();
    std::wstring text = std::to_wstring(index);
    if (index >= 1 && index <= 7)
        text += std::wstring(L" (") + kColorNames[index] + L")";
    return text;
}

bool AppendToModelSpace(AcDbEntity* entity) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
        delete entity;
        return false;
    }
    entity->setDatabaseDefaults(db);
    AcDbObjectId id;
    Acad::ErrorStatus es = space->appendAcDbEntity(id, entity);
    space->close();
    if (es != Acad::eOk) {
        delete entity;
        return false;
    }
    entity->close();
    return true;
}

}  // namespace hostcmd
