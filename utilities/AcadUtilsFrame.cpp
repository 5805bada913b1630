// AcadUtilsFrame.cpp: the unit frame, system variables and host release.
#include "AcadUtils.h"

#include <cstdarg>
#include <adslib.h>
#include <windows.h>

CString AcadUtils::m_strError;

const CString AcadUtils::AcadReleaseNames[AcadReleaseNameCount] = {ACAD_RELEASE_NAME_TEXTS};

AcadUtils::AcadUtils() {}

AcadUtils::~AcadUtils() {}

CString AcadUtils::GetError() { return m_strError; }

void AcadUtils::SetError(const CString& strText) { m_strError = strText; }

void AcadUtils::ShowMessage(CString strCaption, UINT nType, const wchar_t* pszFormat, ...) {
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
namespace {

// 1 when the variable is of nType and take() has copied its value out.
template <typename Take>
int ReadSysVar(const CString& strName, int nType, Take take) {
    resbuf* pRb = acutNewRb(nType);
    if (pRb == NULL)
        return 0;
    const bool bRead = acedGetVar(strName, pRb) == RTNORM && pRb->restype == nType;
    if (bRead)
        take(*pRb);
    acutRelRb(pRb);
    return bRead ? 1 : 0;
}

// 1 when the host took the value fill() put in a buffer of nType; fill()
// returns false when it cannot.
template <typename Fill>
int WriteSysVar(const CString& strName, int nType, Fill fill) {
    resbuf* pRb = acutNewRb(nType);
    if (pRb == NULL)
        return 0;
    if (!fill(*pRb)) {
        acutRelRb(pRb);
        return 0;
    }
    const int nStatus = acedSetVar(strName, pRb);
    acutRelRb(pRb);
    return nStatus == RTNORM ? 1 : 0;
}

}  // namespace

int AcadUtils::GetSysVarReal(const CString& strName, double& dValue) {
    return ReadSysVar(strName, RTREAL, [&](const resbuf& rb) { dValue = rb.resval.rreal; });
}

int AcadUtils::GetSysVarInt(const CString& strName, int& nValue) {
    // A short: widened with its sign.
    return ReadSysVar(strName, RTSHORT, [&](const resbuf& rb) { nValue = rb.resval.rint; });
}

int AcadUtils::GetSysVarString(const CString& strName, CString& strValue) {
    return ReadSysVar(strName, RTSTR, [&](const resbuf& rb) {
        strValue = rb.resval.rstring != NULL ? rb.resval.rstring : L"";
    });
}

int AcadUtils::SetSysVarReal(const CString& strName, double dValue) {
    return WriteSysVar(strName, RTREAL, [&](resbuf& rb) {
        rb.resval.rreal = dValue;
        return true;
    });
}

int AcadUtils::SetSysVarInt(const CString& strName, int nValue) {
    return WriteSysVar(strName, RTSHORT, [&](resbuf& rb) {
        rb.resval.rint = static_cast<short>(nValue & 0xFFFF);
        return true;
    });
}

int AcadUtils::SetSysVarString(const CString& strName, const CString& strValue) {
    // The buffer owns its copy: acutRelRb frees it with the buffer.
    return WriteSysVar(strName, RTSTR, [&](resbuf& rb) {
        rb.resval.rstring = NULL;
        acutNewString(strValue, rb.resval.rstring);
        return rb.resval.rstring != NULL;
    });
}

AcadReleaseCode AcadUtils::GetAcadRelease() {
    CString strVersion;
    GetSysVarString(L"_VERNUM", strVersion);
    const wchar_t* pszVersion = strVersion;
    switch (pszVersion[0]) {
        case L'A':
            return 7;
        case L'B':
            return 8;
        case L'C':
            return 9;
        case L'D':
            return 10;
        case L'E':
            return 11;
        case L'F':
            return 12;
        default:
            return 0;
    }
}

int AcadUtils::CheckAcadRelease(AcadReleaseCode nExpected) {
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
