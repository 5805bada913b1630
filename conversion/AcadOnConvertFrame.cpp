// AcadOnConvertFrame.cpp: the unit frame and the value conversions.
#include "AcadOnConvert.h"

// Built in this order at load: the names, then the text.
const CString AcadOnConvert::AcadReleaseNames[AcadReleaseNameCount] = {ACAD_RELEASE_NAME_TEXTS};
CString AcadOnConvert::m_strError;

AcadOnConvert::AcadOnConvert() {}

AcadOnConvert::~AcadOnConvert() {}

CString AcadOnConvert::GetError() { return m_strError; }

void AcadOnConvert::SetError(const CString& strText) { m_strError = strText; }

AcGePoint3d AcadOnConvert::ToAcGePoint3d(const ON_3dPoint& point) {
    return AcGePoint3d(point.x, point.y, point.z);
}

AcGeVector3d AcadOnConvert::ToAcGeVector3d(const ON_3dVector& vector) {
    return AcGeVector3d(vector.x, vector.y, vector.z);
}

// Both keep row-major 4x4 matrices with the translation in column 3, so the
// elements copy straight across, the perspective row included.
AcGeMatrix3d AcadOnConvert::ToAcGeMatrix3d(const ON_Xform& xform) {
    AcGeMatrix3d matrix;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            matrix.entry[i][j] = xform.m_xform[i][j];
    return matrix;
}

AcCmColor AcadOnConvert::ToAcCmColor(const ON_3dmObjectAttributes& attributes) {
    AcCmColor color;
    switch (attributes.ColorSource()) {
        case ON::color_from_layer:
        case ON::color_from_material:
            color.setColorMethod(AcCmEntityColor::kByLayer);
            break;
        case ON::color_from_object:
            color.setColorMethod(AcCmEntityColor::kByColor);
            color.setRGB((Adesk::UInt8)attributes.m_color.Red(),
                         (Adesk::UInt8)attributes.m_color.Green(),
                         (Adesk::UInt8)attributes.m_color.Blue());
            break;
        case ON::color_from_parent:
            break;
    }
    return color;
}

ON_3dPoint AcadOnConvert::ToOn3dPoint(const AcGePoint3d& point) {
    return ON_3dPoint(point.x, point.y, point.z);
}

ON_3dVector AcadOnConvert::ToOn3dVector(const AcGeVector3d& vector) {
    return ON_3dVector(vector.x, vector.y, vector.z);
}

ON_Xform AcadOnConvert::ToOnXform(const AcGeMatrix3d& matrix) {
    ON_Xform xform;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            xform.m_xform[i][j] = matrix.entry[i][j];
    return xform;
}
