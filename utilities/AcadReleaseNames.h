// AcadReleaseNames.h: the release names, indexed by release code.
#pragma once

// The one list of texts. Each unit that names releases builds its own
// table from it: const CString AcadReleaseNames[AcadReleaseNameCount] =
// { ACAD_RELEASE_NAME_TEXTS };
#define ACAD_RELEASE_NAME_TEXTS                                                              \
    L"AutoCAD ????", L"AutoCAD 2000", L"AutoCAD 2000i", L"AutoCAD 2002", L"AutoCAD 2004",    \
        L"AutoCAD 2005", L"AutoCAD 2006", L"AutoCAD 2007", L"AutoCAD 2008", L"AutoCAD 2009", \
        L"AutoCAD 2010", L"AutoCAD 2011", L"AutoCAD 2012"

const int AcadReleaseNameCount = 13;
