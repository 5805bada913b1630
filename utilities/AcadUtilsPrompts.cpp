// AcadUtilsPrompts.cpp: picking one entity, keyword questions and list search.
#include "AcadUtils.h"

#include <cwchar>

#include <acedads.h>

namespace {

// The host's keyword answer buffer: 19 characters and the terminator.
const size_t kKeywordBufferSize = 20;

// A keyword longer than the answer buffer could overflow it when the user
// picks it, so such a list is refused before the question is asked.
bool KeywordsFitAnswer(const CString& strKeywords) {
    size_t nRun = 0;
    for (const wchar_t* p = strKeywords; *p != L'\0'; ++p) {
        nRun = (*p == L' ') ? 0 : nRun + 1;
        if (nRun > kKeywordBufferSize - 1)
            return false;
    }
    return true;
}

}  // namespace

int AcadUtils::PickEntity(const CString& strPrompt, BOOL bHighlight, AcDbObjectId& id,
                          AcGePoint3d& pickPoint) {
    const CString strShown = strPrompt.IsEmpty() ? CString(L"Select an object:") : strPrompt;
    for (;;) {
        ads_name ename;
        ads_point point;
        const int nStatus = acedEntSel(strShown, ename, point);
        if (nStatus == RTERROR) {
            acutPrintf(L"\nObject not selected\n");
            continue;
        }
        if (nStatus != RTNORM) {
            // Anything but a pick or a miss (a cancel, Enter alone...) ends the pick.
            m_strError = L"Object selection cancelled";
            return 0;
        }
        acdbGetObjectId(id, ename);
        pickPoint.set(point[0], point[1], point[2]);
        if (bHighlight == 1)
            HighlightEntity(id);
        return 1;
    }
}

int AcadUtils::PickEntity(const CString& strPrompt, BOOL bHighlight, AcDbObjectId& id) {
    AcGePoint3d pickPoint;
    return PickEntity(strPrompt, bHighlight, id, pickPoint);
}

int AcadUtils::PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CStringArray& classNames, AcDbObjectId& id,
                                 AcGePoint3d& pickPoint) {
    if (!PickEntity(strPrompt, FALSE, id, pickPoint))
        return 0;
    while (FindString(classNames, GetEntityClassName(id)) < 0) {
        acutPrintf(L"\nObject was filtered out\n");
        if (!PickEntity(strPrompt, FALSE, id, pickPoint))
            return 0;
    }
    if (bHighlight == 1)
        HighlightEntity(id);
    return 1;
}

int AcadUtils::PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CStringArray& classNames, AcDbObjectId& id) {
    AcGePoint3d pickPoint;
    return PickEntityOfClass(strPrompt, bHighlight, classNames, id, pickPoint);
}

int AcadUtils::PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CString& strClassName, AcDbObjectId& id,
                                 AcGePoint3d& pickPoint) {
    CStringArray classNames;
    classNames.Add(strClassName);
    return PickEntityOfClass(strPrompt, bHighlight, classNames, id, pickPoint);
}

int AcadUtils::PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CString& strClassName, AcDbObjectId& id) {
    AcGePoint3d pickPoint;
    return PickEntityOfClass(strPrompt, bHighlight, strClassName, id, pickPoint);
}

int AcadUtils::GetYesNo(const CString& strPrompt, BOOL& bAnswer) {
    if (acedInitGet(0, L"Yes No") != RTNORM)
        return 0;
    CString strText;
    strText.Format(L"%s [Yes/No] <%s>: ", static_cast<const wchar_t*>(strPrompt),
                   bAnswer ? L"Yes" : L"No");
    wchar_t szAnswer[kKeywordBufferSize] = L"";
    const int nStatus = acedGetKword(strText, szAnswer);
    if (nStatus == RTNONE)
        return 1;  // Enter alone takes the default
    if (nStatus != RTNORM)
        return 0;
    const CString strAnswer(szAnswer);
    if (strAnswer == L"Yes" || strAnswer == L"YES" || strAnswer == L"Y") {
        bAnswer = TRUE;
        return 1;
    }
    if (strAnswer == L"No" || strAnswer == L"NO" || strAnswer == L"N") {
        bAnswer = FALSE;
        return 1;
    }
    return 0;
}

int AcadUtils::GetKeyword(const CString& strPrompt, const CString& strKeywords, CString& strResult,
                          const CString& strDefaultKeyword) {
    if (!KeywordsFitAnswer(strKeywords))
        return 0;
    if (acedInitGet(0, strKeywords) != RTNORM)
        return 0;
    CString strShown = strKeywords;
    strShown.Replace(L" ", L"/");
    CString strText;
    strText.Format(L"%s [%s] ", static_cast<const wchar_t*>(strPrompt),
                   static_cast<const wchar_t*>(strShown));
    if (!strDefaultKeyword.IsEmpty()) {
        CString strWithDefault;
        strWithDefault.Format(L"%s<%s>", static_cast<const wchar_t*>(strText),
                              static_cast<const wchar_t*>(strDefaultKeyword));
        strText = strWithDefault;
    }
    strText += L": ";

    wchar_t szAnswer[kKeywordBufferSize] = L"";
    const int nStatus = acedGetKword(strText, szAnswer);
    if (nStatus == RTNORM) {
        strResult = szAnswer;
        return 1;
    }
    if (nStatus == RTNONE && !strDefaultKeyword.IsEmpty()) {
        strResult = strDefaultKeyword;
        return 1;
    }
    return 0;
}

int AcadUtils::FindString(const CStringArray& list, CString strValue) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list.GetAt(i) == strValue)
            return static_cast<int>(i);
    }
    return -1;
}
