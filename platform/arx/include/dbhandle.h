#ifndef AC_DBHANDLE_H
#define AC_DBHANDLE_H

#include "adesk.h"

// A database handle: a 64-bit number unique within one database, written
// in hexadecimal in DXF files.
class AcDbHandle {
public:
    AcDbHandle() : mValue(0) {}
    AcDbHandle(int lo, int hi)
        : mValue((static_cast<Adesk::UInt64>(static_cast<Adesk::UInt32>(hi)) << 32)
                 | static_cast<Adesk::UInt32>(lo)) {}
    explicit AcDbHandle(const ACHAR* hexStr);
    AcDbHandle(Adesk::UInt64 value) : mValue(value) {}

    AcDbHandle& operator=(Adesk::UInt64 value) { mValue = value; return *this; }
    operator Adesk::UInt64() const { return mValue; }

    bool isNull() const { return mValue == 0; }
    void setNull() { mValue = 0; }
    Adesk::UInt32 low() const { return static_cast<Adesk::UInt32>(mValue); }
    Adesk::UInt32 high() const { return static_cast<Adesk::UInt32>(mValue >> 32); }
    void setLow(Adesk::UInt32 low) { mValue = (mValue & 0xFFFFFFFF00000000ull) | low; }
    void setHigh(Adesk::UInt32 high) { mValue = (mValue & 0xFFFFFFFFull) | (static_cast<Adesk::UInt64>(high) << 32); }

    // Upper-case hexadecimal without leading zeros; the buffer holds at least 17 characters.
    bool getIntoAsciiBuffer(ACHAR* pBuf, size_t nBufLen = 17) const;

    void increment() { ++mValue; }
    AcDbHandle& operator++() { ++mValue; return *this; }
    AcDbHandle operator++(int) { AcDbHandle old(*this); ++mValue; return old; }
    AcDbHandle operator+(const AcDbHandle& h) const { return AcDbHandle(mValue + h.mValue); }

    bool operator==(const AcDbHandle& h) const { return mValue == h.mValue; }
    bool operator!=(const AcDbHandle& h) const { return mValue != h.mValue; }
    bool operator<(const AcDbHandle& h) const { return mValue < h.mValue; }
    bool operator>(const AcDbHandle& h) const { return mValue > h.mValue; }

private:
    Adesk::UInt64 mValue;
};

#endif
