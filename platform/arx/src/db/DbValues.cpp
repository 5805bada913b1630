// Handles and extents.
#include <cwchar>
#include <cwctype>

#include "dbextent.h"
#include "dbhandle.h"
#include "dbsubeid.h"

AcDbHandle::AcDbHandle(const ACHAR* hexStr) : mValue(0)
{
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
            mValue = 0;  // not a handle
            return;
        }
        mValue = (mValue << 4) | static_cast<Adesk::UInt64>(d);
    }
}

bool AcDbHandle::getIntoAsciiBuffer(ACHAR* pBuf, size_t nBufLen) const
{
    if (pBuf == nullptr || nBufLen == 0)
        return false;
    ACHAR tmp[17];
    int n = 0;
    Adesk::UInt64 v = mValue;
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

AcDbExtents::AcDbExtents() : mMinPoint(1e20, 1e20, 1e20), mMaxPoint(-1e20, -1e20, -1e20) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : AcDbExtents() { set(min, max); }

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max)
{
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return Acad::eInvalidExtents;
    mMinPoint = min;
    mMaxPoint = max;
    return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& pt)
{
    for (unsigned int i = 0; i < 3; ++i) {
        if (pt[i] < mMinPoint[i])
            mMinPoint[i] = pt[i];
        if (pt[i] > mMaxPoint[i])
            mMaxPoint[i] = pt[i];
    }
}

void AcDbExtents::addExt(const AcDbExtents& src)
{
    if (src.mMinPoint.x > src.mMaxPoint.x)
        return;  // empty
    addPoint(src.mMinPoint);
    addPoint(src.mMaxPoint);
}

void AcDbExtents::expandBy(const AcGeVector3d& vec)
{
    addPoint(mMinPoint + vec);
    addPoint(mMaxPoint + vec);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& mat)
{
    if (mMinPoint.x > mMaxPoint.x)
        return;
    AcGePoint3d lo = mMinPoint, hi = mMaxPoint;
    *this = AcDbExtents();
    for (int i = 0; i < 8; ++i) {
        AcGePoint3d c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        addPoint(mat * c);
    }
}

const AcDbSubentId AcDbSubentId::kNull;
const AcDbFullSubentPath AcDbFullSubentPath::kNull;
