// Handles and extents.
#include <cwchar>
#include <cwctype>

#include "dbextent.h"
#include "dbhandle.h"
#include "dbsubeid.h"

AcDbHandle::AcDbHandle(const ACHAR* hexStr) : m_value(0) {
    if (hexStr == nullptr)
        return;
    for (const ACHAR* p = hexStr; *p; ++p) {
        wchar_t c = static_cast<wchar_t>(std::towupper(*p));
        int d;
        if (c >= L'0' && c <= L'9')
            d = c - L'0';
        else if (c >= L'A' && c <= L'F')
            d = c - L'A' + 10;
        else {
            m_value = 0;  // not a handle
            return;
        }
        m_value = (m_value << 4) | static_cast<Adesk::UInt64>(d);
    }
}

bool AcDbHandle::getIntoAsciiBuffer(ACHAR* pBuf, size_t nBufLen) const {
    if (pBuf == nullptr || nBufLen == 0)
        return false;
    ACHAR tmp[17];
    int n = 0;
    Adesk::UInt64 v = m_value;
    do {
        tmp[n++] = L"0123456789ABCDEF"[v & 0xF];
        v >>= 4;
    } while (v != 0);
    if (static_cast<size_t>(n) + 1 > nBufLen) {
        pBuf[0] = 0;
        return false;
    }
    for (int i = 0; i < n; ++i)
        pBuf[i] = tmp[n - 1 - i];
    pBuf[n] = 0;
    return true;
}

AcDbExtents::AcDbExtents() : m_minPoint(1e20, 1e20, 1e20), m_maxPoint(-1e20, -1e20, -1e20) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : AcDbExtents() {
    set(min, max);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max) {
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return Acad::eInvalidExtents;
    m_minPoint = min;
    m_maxPoint = max;
    return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& pt) {
    for (unsigned int i = 0; i < 3; ++i) {
        if (pt[i] < m_minPoint[i])
            m_minPoint[i] = pt[i];
        if (pt[i] > m_maxPoint[i])
            m_maxPoint[i] = pt[i];
    }
}

void AcDbExtents::addExt(const AcDbExtents& src) {
    if (src.m_minPoint.x > src.m_maxPoint.x)
        return;  // empty
    addPoint(src.m_minPoint);
    addPoint(src.m_maxPoint);
}

void AcDbExtents::expandBy(const AcGeVector3d& vec) {
    addPoint(m_minPoint + vec);
    addPoint(m_maxPoint + vec);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& mat) {
    if (m_minPoint.x > m_maxPoint.x)
        return;
    AcGePoint3d lo = m_minPoint, hi = m_maxPoint;
    *this = AcDbExtents();
    for (int i = 0; i < 8; ++i) {
        AcGePoint3d c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        addPoint(mat * c);
    }
}

const AcDbSubentId AcDbSubentId::kNull;
const AcDbFullSubentPath AcDbFullSubentPath::kNull;
