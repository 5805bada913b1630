// AcadUtilsFrame.cpp: the unit frame, system variables and host release.
#include "AcadUtils.h"

#include <cstdarg>
#include <adslib.h>
#include <windows.h>

CString AcadUtils::m_strError;

const CString AcadUtils::AcadReleaseNames[AcadReleaseNameCount] = { ACAD_RELEASE_NAME_TEXTS };

AcadUtils::AcadUtils()
{
}

AcadUtils::~AcadUtils()
{
}

CString AcadUtils::GetError()
{
    return m_strError;
}

void AcadUtils::SetError(const CString& strText)
{
    m_strError = strText;
}

void AcadUtils::ShowMessage(CString strCaption, UINT nType, const wchar_t* pszFormat, ...)
{
    CString strMessage;
    va_list args;
    va_start(args, pszFormat);
    strMessage.FormatV(pszFormat, args);
    va_end(args);
    MessageBoxW(adsw_acadMainWnd(), strMessage, strCaption, nType);
}

// Every variable call owns one buffer for the length of the call only.
// The host retypes the buffer to the variable's own type; a getter reads only
// the member of the type it asked for, so a variable of another type is a
// failure rather than a misread (a real read as a string pointer).

int AcadUtils::GetSysVarReal(const CString& strName, double& dValue)
{
    resbuf* pRb = acutNewRb(RTREAL);
    if (pRb == NULL)
        return 0;
    const bool bRead = acedGetVar(strName, pRb) == RTNORM && pRb->restype == RTREAL;
    if (bRead)
        dValue = pRb->resval.rreal;
    acutRelRb(pRb);
    return bRead ? 1 : 0;
}

int AcadUtils::GetSysVarInt(const CString& strName, int& nValue)
{
    resbuf* pRb = acutNewRb(RTSHORT);
    if (pRb == NULL)
        return 0;
    const bool bRead = acedGetVar(strName, pRb) == RTNORM && pRb->restype == RTSHORT;
    if (bRead)
        nValue = pRb->resval.rint; // a short: widened with its sign
    acutRelRb(pRb);
    return bRead ? 1 : 0;
}

int AcadUtils::GetSysVarString(const CString& strName, CString& strValue)
{
    resbuf* pRb = acutNewRb(RTSTR);
    if (pRb == NULL)
        return 0;
    const bool bRead = acedGetVar(strName, pRb) == RTNORM && pRb->restype == RTSTR;
    if (bRead)
        strValue = pRb->resval.rstring != NULL ? pRb->resval.rstring : L"";
    acutRelRb(pRb);
    return bRead ? 1 : 0;
}

int AcadUtils::SetSysVarReal(const CString& strName, double dValue)
{
    resbuf* pRb = acutNewRb(RTREAL);
    if (pRb == NULL)
        return 0;
    pRb->resval.rreal = dValue;
    const int nStatus = acedSetVar(strName, pRb);
    acutRelRb(pRb);
    return nStatus == RTNORM ? 1 : 0;
}

int AcadUtils::SetSysVarInt(const CString& strName, int nValue)
{
    resbuf* pRb = acutNewRb(RTSHORT);
    if (pRb == NULL)
        return 0;
    pRb->resval.rint = static_cast<short>(nValue & 0xFFFF);
    const int nStatus = acedSetVar(strName, pRb);
    acutRelRb(pRb);
    return nStatus == RTNORM ? 1 : 0;
}

int AcadUtils::SetSysVarString(const CString& strName, const CString& strValue)
{
    resbuf* pRb = acutNewRb(RTSTR);
    if (pRb == NULL)
        return 0;
    // The buffer owns its copy: acutRelRb frees it with the buffer.
    pRb->resval.rstring = NULL;
    acutNewString(strValue, pRb->resval.rstring);
    if (pRb->resval.rstring == NULL) {
        acutRelRb(pRb);
        return 0;
    }
    const int nStatus = acedSetVar(strName, pRb);
    acutRelRb(pRb);
    return nStatus == RTNORM ? 1 : 0;
}

AcadReleaseCode AcadUtils::GetAcadRelease()
{
    CString strVersion;
    GetSysVarString(L"_VERNUM", strVersion);
    const wchar_t* pszVersion = strVersion;
    switch (pszVersion[0]) {
    case L'A': return 7;
    case L'B': return 8;
    case L'C': return 9;
    case L'D': return 10;
    case L'E': return 11;
    case L'F': return 12;
    default:   return 0;
    }
}

int AcadUtils::CheckAcadRelease(AcadReleaseCode nExpected)
{
    if (GetAcadRelease() == nExpected)
        return 1;
    // A code outside the table names no release: say so rather than read past it.
    const CString strRelease = nExpected >= 0 && nExpected < AcadReleaseNameCount
                                   ? AcadReleaseNames[nExpected]
                                   : AcadReleaseNames[0];
    CString strMessage;
    strMessage.Format(L"This plug-in is designed to work with %s based products only",
                      static_cast<const wchar_t*>(strRelease));
    MessageBoxW(adsw_acadMainWnd(), strMessage, L"Incompatible AutoCAD Version",
                MB_OK | MB_ICONEXCLAMATION);
    return 0;
}
