// AcadSolidConvertFrame.cpp: the unit frame.
#include "AcadSolidConvert.h"

// Built in this order at load: the names, then the text.
const CString AcadSolidConvert::AcadReleaseNames[AcadReleaseNameCount] = {ACAD_RELEASE_NAME_TEXTS};
CString AcadSolidConvert::m_strError;

AcadSolidConvert::AcadSolidConvert() {}

AcadSolidConvert::~AcadSolidConvert() {}

CString AcadSolidConvert::GetError() { return m_strError; }

void AcadSolidConvert::SetError(const CString& strText) { m_strError = strText; }
