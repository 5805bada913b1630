// AcadUtilsSelection.cpp: selection sets gathered into id or point lists.
#include "AcadUtils.h"

#include <cwchar>

#include <acedads.h>

namespace {

// The host's prompt buffers hold 255 characters with the terminator.
const size_t kPromptBufferSize = 255;

// Copies a prompt into a host prompt buffer; a longer one is cut to fit.
void CopyPrompt(wchar_t (&szBuffer)[kPromptBufferSize], const wchar_t* pszPrompt) {
    wcsncpy(szBuffer, pszPrompt, kPromptBufferSize - 1);
    szBuffer[kPromptBufferSize - 1] = L'\0';
}

// The selection prompt with the host's own "Remove objects" beside it.
struct PromptPair {
    wchar_t szSelect[kPromptBufferSize];
    wchar_t szRemove[kPromptBufferSize];
    const wchar_t* apszPrompts[2];

    explicit PromptPair(const wchar_t* pszPrompt) {
        CopyPrompt(szSelect, pszPrompt);
        CopyPrompt(szRemove, L"Remove objects");
        apszPrompts[0] = szSelect;
        apszPrompts[1] = szRemove;
    }
};

// "Select objects" with the caller's words, or the host's own when there are none.
int GetSelection(const CString& strPrompt, ads_name ss) {
    if (strPrompt.IsEmpty())
        return acedSSGet(NULL, NULL, NULL, NULL, ss);
    PromptPair prompts(strPrompt);
    return acedSSGet(L":$", prompts.apszPrompts, NULL, NULL, ss);
}

long SelectionLength(const ads_name ss) {
    Adesk::Int32 nLength = 0;
    if (acedSSLength(ss, &nLength) != RTNORM)
        return 0;
    return nLength;
}

// The id of member i; false for a member whose name or id cannot be had.
bool MemberId(const ads_name ss, long i, AcDbObjectId& id) {
    ads_name ename;
    if (acedSSName(ss, i, ename) != RTNORM)
        return false;
    return acdbGetObjectId(id, ename) == Acad::eOk;
}

// Calls visit(id) for the first nLength members, in order, skipping a member
// whose id cannot be had.
template <typename Visit>
void WalkMembers(const ads_name ss, long nLength, Visit visit) {
    for (long i = 0; i < nLength; ++i) {
        AcDbObjectId id;
        if (MemberId(ss, i, id))
            visit(id);
    }
}

// The same for the members that open for read: visit(id, pEntity), each
// closed again after.
template <typename Visit>
void WalkMemberEntities(const ads_name ss, long nLength, Visit visit) {
    WalkMembers(ss, nLength, [&](const AcDbObjectId& id) {
        AcDbEntity* pEntity = NULL;
        if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
            return;
        visit(id, pEntity);
        pEntity->close();
    });
}

}  // namespace

int AcadUtils::SelectEntities(const CString& strPrompt, BOOL bHighlight, AcDbObjectIdArray& ids) {
    ads_name ss;
    if (GetSelection(strPrompt, ss) != RTNORM) {
        m_strError = L"No entities selected";
        return 0;
    }
    const long nLength = SelectionLength(ss);
    // Room for every member at once: "ALL" on a large drawing would otherwise
    // regrow the list many times over.
    if (ids.length() + nLength > ids.physicalLength())
        ids.setPhysicalLength(ids.length() + static_cast<int>(nLength));
    WalkMembers(ss, nLength, [&](const AcDbObjectId& id) {
        ids.append(id);
        if (bHighlight)
            HighlightEntity(id);
    });
    acedSSFree(ss);
    if (ids.isEmpty()) {
        m_strError = L"No objects selected";
        return 0;
    }
    return 1;
}

int AcadUtils::SelectEntitiesOfClass(const CString& strPrompt, BOOL bHighlight,
                                     const CStringArray& classNames, AcDbObjectIdArray& ids) {
    ads_name ss;
    if (GetSelection(strPrompt, ss) != RTNORM) {
        m_strError = L"No entities selected";
        return 0;
    }
    int nFiltered = 0;
    WalkMemberEntities(ss, SelectionLength(ss), [&](const AcDbObjectId& id, AcDbEntity* pEntity) {
        if (FindString(classNames, pEntity->isA()->name()) < 0) {
            ++nFiltered;
        } else {
            ids.append(id);
            if (bHighlight)
                pEntity->highlight(NullSubentPath, false);
        }
    });
    acedSSFree(ss);
    if (nFiltered > 0)
        acutPrintf(L"%d object(s) were filtered out\n", nFiltered);
    if (ids.isEmpty()) {
        m_strError = L"No valid objects selected";
        return 0;
    }
    return 1;
}

int AcadUtils::SelectAll(AcDbObjectIdArray& ids) {
    ads_name ss;
    if (acedSSGet(L"A", NULL, NULL, NULL, ss) != RTNORM) {
        m_strError = L"Drawing empty";
        return 0;
    }
    ids.setLogicalLength(0);
    WalkMembers(ss, SelectionLength(ss), [&](const AcDbObjectId& id) { ids.append(id); });
    acedSSFree(ss);
    return 1;
}

int AcadUtils::SelectPoints(AcGePoint3dArray& points) {
    PromptPair prompts(L"Select points: ");
    wchar_t szPointType[] = L"POINT";
    resbuf filter;
    filter.rbnext = NULL;
    filter.restype = 0;  // group code 0: the entity type
    filter.resval.rstring = szPointType;

    ads_name ss;
    if (acedSSGet(L":$", prompts.apszPrompts, NULL, &filter, ss) != RTNORM) {
        m_strError = L"No entities selected";
        return 0;
    }
    WalkMemberEntities(ss, SelectionLength(ss), [&](const AcDbObjectId&, AcDbEntity* pEntity) {
        if (CString(pEntity->isA()->name()) == L"AcDbPoint")
            points.append(static_cast<AcDbPoint*>(pEntity)->position());
    });
    acedSSFree(ss);
    return 1;
}
