#ifndef AC_DBHANDLE_H
#define AC_DBHANDLE_H

#include "adesk.h"

// A database handle: a 64-bit number unique within one database, written
// in hexadecimal in DXF files.
class AcDbHandle {
public:
    AcDbHandle() : m_value(0) {}
    AcDbHandle(int lo, int hi)
        : m_value((static_cast<Adesk::UInt64>(static_cast<Adesk::UInt32>(hi)) << 32) |
                  static_cast<Adesk::UInt32>(lo)) {}
    explicit AcDbHandle(const ACHAR* hexStr);
    AcDbHandle(Adesk::UInt64 value) : m_value(value) {}

    AcDbHandle& operator=(Adesk::UInt64 value) {
        m_value = value;
        return *this;
    }
    operator Adesk::UInt64() const { return m_value; }

    bool isNull() const { return m_value == 0; }
    void setNull() { m_value = 0; }
    Adesk::UInt32 low() const { return static_cast<Adesk::UInt32>(m_value); }
    Adesk::UInt32 high() const { return static_cast<Adesk::UInt32>(m_value >> 32); }
    void setLow(Adesk::UInt32 low) { m_value = (m_value & 0xFFFFFFFF00000000ull) | low; }
    void setHigh(Adesk::UInt32 high) {
        m_value = (m_value & 0xFFFFFFFFull) | (static_cast<Adesk::UInt64>(high) << 32);
    }

    // Upper-case hexadecimal without leading zeros; the buffer holds at least 17 characters.
    bool getIntoAsciiBuffer(ACHAR* pBuf, size_t nBufLen = 17) const;

    void increment() { ++m_value; }
    AcDbHandle& operator++() {
        ++m_value;
        return *this;
    }
    AcDbHandle operator++(int) {
        AcDbHandle old(*this);
        ++m_value;
        return old;
    }
    AcDbHandle operator+(const AcDbHandle& h) const { return AcDbHandle(m_value + h.m_value); }

    bool operator==(const AcDbHandle& h) const { return m_value == h.m_value; }
    bool operator!=(const AcDbHandle& h) const { return m_value != h.m_value; }
    bool operator<(const AcDbHandle& h) const { return m_value < h.m_value; }
    bool operator>(const AcDbHandle& h) const { return m_value > h.m_value; }

private:
    Adesk::UInt64 m_value;
};

#endif
