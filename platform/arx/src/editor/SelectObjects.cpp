// acedSSGet: the host's "Select objects" dialogue and its direct modes.
#include <algorithm>
#include <unordered_set>

#include "SelectInternal.h"
#include "acrxhost.h"
#include "core/HostState.h"

bool acHostMatchKeyword(const std::wstring& keywordList, const std::wstring& input,
                        std::wstring& keyword);

namespace {

const wchar_t kSelectPrompt[] = L"Select objects: ";
const wchar_t kRemovePrompt[] = L"Remove objects: ";
const wchar_t kFirstCorner[] = L"Specify first corner: ";
const wchar_t kOppositeCorner[] = L"Specify opposite corner: ";
const wchar_t kInvalidSelection[] =
    L"*Invalid selection*\n"
    L"Expects a point or\n"
    L"Window/Last/Crossing/ALL/Add/Remove/Previous\n";
const wchar_t kPointRequired[] = L"Point or option keyword required.\n";

std::vector<AcDbObjectId> lastEntity() {
    std::vector<AcDbObjectId> all = acedSelectableEntities();
    std::vector<AcDbObjectId> out;
    if (!all.empty())
        out.push_back(all.back());
    return out;
}

std::vector<AcDbObjectId> livePrevious() {
    std::vector<AcDbObjectId> out;
    std::vector<AcDbObjectId> all = acedSelectableEntities(AcedReach::Everything);
    const std::unordered_set<AcDbObjectId> live(all.begin(), all.end());
    for (const AcDbObjectId& id : acedPreviousSelection())
        if (live.count(id) != 0)
            out.push_back(id);
    return out;
}

bool isKeyword(const std::wstring& upper, const wchar_t* abbrev, const wchar_t* full) {
    return upper == abbrev || upper == full;
}

// One corner: Normal with a point, or Cancel. Bad input asks again.
AcHost::Answer readCorner(const wchar_t* prompt, AcGePoint3d& pt) {
    AcHost& host = AcHost::instance();
    for (;;) {
        std::wstring answer;
        AcHost::Answer a = host.readAnswer(prompt, answer);
        if (a == AcHost::Answer::Cancel)
            return a;
        if (a == AcHost::Answer::Normal && acedParsePoint(answer, pt))
            return a;
        host.print(kPointRequired);
    }
}

class Selection {
public:
    explicit Selection(const AcedSelFilter& filter) : m_filter(filter) {}

    // Adds or removes the candidates and reports as the host does.
    void apply(const std::vector<AcDbObjectId>& candidates, bool removing) {
        AcHost& host = AcHost::instance();
        int found = 0, filtered = 0, duplicates = 0, removed = 0;
        if (!removing)
            m_members.reserve(m_members.size() + candidates.size());
        for (const AcDbObjectId& id : candidates) {
            ++found;
            if (!m_filter.accepts(id)) {
                ++filtered;
                continue;
            }
            if (removing) {
                if (m_members.erase(id) != 0)
                    ++removed;
            } else if (!m_members.insert(id).second) {
                ++duplicates;
            } else {
                m_ids.push_back(id);
            }
        }
        if (removed > 0)
            m_ids.erase(
                std::remove_if(m_ids.begin(), m_ids.end(),
                               [this](const AcDbObjectId& id) { return m_members.count(id) == 0; }),
                m_ids.end());
        std::wstring line = std::to_wstring(found) + L" found";
        if (removing)
            line += L", " + std::to_wstring(removed) + L" removed";
        else if (duplicates > 0)
            line += L" (" + std::to_wstring(duplicates) + L" duplicate)";
        if (m_answers > 0)
            line += L", " + std::to_wstring(m_ids.size()) + L" total";
        host.print(line + L"\n");
        if (filtered > 0)
            host.print(std::to_wstring(filtered) + L" were filtered out.\n");
        ++m_answers;
    }

    // Without prompting: the filtered candidates in order.
    void take(const std::vector<AcDbObjectId>& candidates) {
        m_members.reserve(m_members.size() + candidates.size());
        for (const AcDbObjectId& id : candidates)
            if (m_filter.accepts(id) && m_members.insert(id).second)
                m_ids.push_back(id);
    }

    int finish(ads_name ss) {
        if (m_ids.empty())
            return RTERROR;
        if (!acedNewSelectionSet(m_ids, ss))
            return RTERROR;
        acedSetPreviousSelection(m_ids);
        return RTNORM;
    }

private:
    const AcedSelFilter& m_filter;
    std::vector<AcDbObjectId> m_ids;  // in the order they were picked
    std::unordered_set<AcDbObjectId>
        m_members;  // the same ids, for lookups that "ALL" makes by the thousand
    int m_answers = 0;
};

int interactive(const wchar_t* selectPrompt, const wchar_t* removePrompt, Selection& sel,
                ads_name ss) {
    AcHost& host = AcHost::instance();
    bool removing = false;
    for (;;) {
        std::wstring answer;
        AcHost::Answer a = host.readAnswer(removing ? removePrompt : selectPrompt, answer);
        if (a == AcHost::Answer::Cancel)
            return RTCAN;
        if (a == AcHost::Answer::Enter)
            return sel.finish(ss);
        const std::wstring kw = acedUpper(acedTrim(answer));
        AcGePoint3d pt;
        if (kw == L"ALL") {
            sel.apply(acedSelectableEntities(AcedReach::Thawed), removing);
        } else if (isKeyword(kw, L"L", L"LAST")) {
            sel.apply(lastEntity(), removing);
        } else if (isKeyword(kw, L"P", L"PREVIOUS")) {
            sel.apply(livePrevious(), removing);
        } else if (isKeyword(kw, L"W", L"WINDOW") || isKeyword(kw, L"C", L"CROSSING")) {
            AcGePoint3d c1, c2;
            if (readCorner(kFirstCorner, c1) == AcHost::Answer::Cancel ||
                readCorner(kOppositeCorner, c2) == AcHost::Answer::Cancel)
                return RTCAN;
            sel.apply(acedEntitiesInRect(c1, c2, kw[0] == L'C'), removing);
        } else if (isKeyword(kw, L"R", L"REMOVE")) {
            removing = true;
        } else if (isKeyword(kw, L"A", L"ADD")) {
            removing = false;
        } else if (acedParsePoint(answer, pt)) {
            std::vector<AcDbObjectId> hit;
            AcDbObjectId id = acedPickAt(pt);
            if (!id.isNull())
                hit.push_back(id);
            sel.apply(hit, removing);
        } else {
            host.print(kInvalidSelection);
        }
    }
}

bool readPoint(const void* p, AcGePoint3d& pt) {
    if (p == nullptr)
        return false;
    const ads_real* v = static_cast<const ads_real*>(p);
    pt.set(v[0], v[1], v[2]);
    return true;
}

}  // namespace

int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const struct resbuf* filter,
              ads_name ss) {
    if (ss == nullptr)
        return RTERROR;
    AcedSelFilter compiled(filter);
    if (!compiled.isValid())
        return RTERROR;
    Selection sel(compiled);
    const std::wstring mode = str ? acedUpper(str) : std::wstring();

    if (mode.empty())
        return interactive(kSelectPrompt, kRemovePrompt, sel, ss);
    if (mode == L":$") {
        const ACHAR* const* prompts = static_cast<const ACHAR* const*>(pt1);
        const wchar_t* select = (prompts && prompts[0]) ? prompts[0] : kSelectPrompt;
        const wchar_t* remove = (prompts && prompts[1]) ? prompts[1] : kRemovePrompt;
        return interactive(select, remove, sel, ss);
    }
    if (mode == L"A" || mode == L"X") {
        sel.take(acedSelectableEntities(mode == L"X" ? AcedReach::Everything : AcedReach::Thawed));
    } else if (mode == L"L") {
        sel.take(lastEntity());
    } else if (mode == L"P") {
        sel.take(livePrevious());
    } else if (mode == L"W" || mode == L"C") {
        AcGePoint3d c1, c2;
        if (!readPoint(pt1, c1) || !readPoint(pt2, c2))
            return RTERROR;
        sel.take(acedEntitiesInRect(c1, c2, mode == L"C"));
    } else {
        return RTERROR;
    }
    return sel.finish(ss);
}

int acedEntSel(const ACHAR* str, ads_name entres, ads_point ptres) {
    AcHost& host = AcHost::instance();
    // acedInitGet's keywords apply to this pick, and only to it.
    AcHost::State& state = acHostState();
    const std::wstring keywords = state.initGetKeywords;
    state.initGetBits = 0;
    state.initGetKeywords.clear();

    std::wstring answer;
    AcHost::Answer a = host.readAnswer(str ? str : L"Select object: ", answer);
    if (a == AcHost::Answer::Cancel)
        return RTCAN;
    AcGePoint3d pt;
    if (a == AcHost::Answer::Enter)
        return RTERROR;
    if (!acedParsePoint(answer, pt)) {
        std::wstring keyword;
        if (!keywords.empty() && acHostMatchKeyword(keywords, acedTrim(answer), keyword)) {
            state.lastKeyword = keyword;
            return RTKWORD;
        }
        return RTERROR;
    }
    AcDbObjectId id = acedPickAt(pt);
    if (id.isNull() || entres == nullptr)
        return RTERROR;
    if (acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), id) != Acad::eOk)
        return RTERROR;
    if (ptres != nullptr) {
        ptres[0] = pt.x;
        ptres[1] = pt.y;
        ptres[2] = pt.z;
    }
    return RTNORM;
}

int acdbEntLast(ads_name result) {
    std::vector<AcDbObjectId> all = acedSelectableEntities(AcedReach::Everything);
    if (all.empty() || result == nullptr)
        return RTERROR;
    return acdbGetAdsName(*reinterpret_cast<ads_name*>(result), all.back()) == Acad::eOk ? RTNORM
                                                                                         : RTERROR;
}

int acdbEntNext(const ads_name ent, ads_name result) {
    std::vector<AcDbObjectId> all = acedSelectableEntities(AcedReach::Everything);
    if (result == nullptr)
        return RTERROR;
    size_t next = 0;
    if (ent != nullptr && !(ent[0] == 0 && ent[1] == 0)) {
        AcDbObjectId id;
        if (acdbGetObjectId(id, ent) != Acad::eOk)
            return RTERROR;
        auto it = std::find(all.begin(), all.end(), id);
        if (it == all.end())
            return RTERROR;
        next = static_cast<size_t>(it - all.begin()) + 1;
    }
    if (next >= all.size())
        return RTERROR;
    return acdbGetAdsName(*reinterpret_cast<ads_name*>(result), all[next]) == Acad::eOk ? RTNORM
                                                                                        : RTERROR;
}
