#ifndef AC_ACARRAY_H
#define AC_ACARRAY_H

// The host's growable array. The reallocator argument is kept for source
// compatibility; storage is a std::vector underneath.

#include <algorithm>
#include <cassert>
#include <vector>

template <class T>
class AcArrayMemCopyReallocator {};
template <class T>
class AcArrayObjectCopyReallocator {};

template <class T, class R = AcArrayMemCopyReallocator<T> >
class AcArray {
public:
    AcArray(int initPhysicalLength = 0, int initGrowLength = 8)
        : m_growLen(initGrowLength > 0 ? initGrowLength : 8) {
        if (initPhysicalLength > 0)
            m_data.reserve(static_cast<size_t>(initPhysicalLength));
    }
    AcArray(const AcArray& src) = default;
    AcArray& operator=(const AcArray& src) = default;
    ~AcArray() = default;

    bool operator==(const AcArray& cpr) const { return m_data == cpr.m_data; }

    T& operator[](int i) {
        assert(isValid(i));
        return m_data[static_cast<size_t>(i)];
    }
    const T& operator[](int i) const {
        assert(isValid(i));
        return m_data[static_cast<size_t>(i)];
    }
    T& at(int i) {
        assert(isValid(i));
        return m_data[static_cast<size_t>(i)];
    }
    const T& at(int i) const {
        assert(isValid(i));
        return m_data[static_cast<size_t>(i)];
    }
    AcArray& setAt(int i, const T& value) {
        at(i) = value;
        return *this;
    }
    AcArray& setAll(const T& value) {
        std::fill(m_data.begin(), m_data.end(), value);
        return *this;
    }
    T& first() { return at(0); }
    const T& first() const { return at(0); }
    T& last() { return at(length() - 1); }
    const T& last() const { return at(length() - 1); }

    int append(const T& value) {
        m_data.push_back(value);
        return length() - 1;
    }
    AcArray& append(const AcArray& array) {
        m_data.insert(m_data.end(), array.m_data.begin(), array.m_data.end());
        return *this;
    }
    AcArray& insertAt(int index, const T& value) {
        assert(index >= 0 && index <= length());
        m_data.insert(m_data.begin() + index, value);
        return *this;
    }
    AcArray& removeAt(int index) {
        assert(isValid(index));
        m_data.erase(m_data.begin() + index);
        return *this;
    }
    bool remove(const T& value, int start = 0) {
        int i = -1;
        if (!find(value, i, start))
            return false;
        removeAt(i);
        return true;
    }
    AcArray& removeFirst() { return removeAt(0); }
    AcArray& removeLast() { return removeAt(length() - 1); }
    AcArray& removeAll() {
        m_data.clear();
        return *this;
    }
    AcArray& removeSubArray(int startIndex, int endIndex) {
        assert(isValid(startIndex) && isValid(endIndex) && startIndex <= endIndex);
        m_data.erase(m_data.begin() + startIndex, m_data.begin() + endIndex + 1);
        return *this;
    }

    bool contains(const T& value, int start = 0) const {
        int i = -1;
        return find(value, i, start);
    }
    bool find(const T& value, int& foundAt, int start = 0) const {
        for (int i = start < 0 ? 0 : start; i < length(); ++i) {
            if (m_data[static_cast<size_t>(i)] == value) {
                foundAt = i;
                return true;
            }
        }
        return false;
    }
    int find(const T& value) const {
        int i = -1;
        return find(value, i, 0) ? i : -1;
    }
    int findFrom(const T& value, int start) const {
        int i = -1;
        return find(value, i, start) ? i : -1;
    }

    int length() const { return static_cast<int>(m_data.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return m_data.empty(); }
    AcArray& setLogicalLength(int n) {
        m_data.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return *this;
    }
    int physicalLength() const { return static_cast<int>(m_data.capacity()); }
    AcArray& setPhysicalLength(int n) {
        if (n < length())
            m_data.resize(n > 0 ? static_cast<size_t>(n) : 0);
        m_data.reserve(n > 0 ? static_cast<size_t>(n) : 0);
        return *this;
    }
    int growLength() const { return m_growLen; }
    AcArray& setGrowLength(int n) {
        if (n > 0)
            m_growLen = n;
        return *this;
    }
    AcArray& reverse() {
        std::reverse(m_data.begin(), m_data.end());
        return *this;
    }
    AcArray& swap(int i1, int i2) {
        std::swap(at(i1), at(i2));
        return *this;
    }

    const T* asArrayPtr() const { return m_data.data(); }
    T* asArrayPtr() { return m_data.data(); }

    bool isValid(int i) const { return i >= 0 && i < length(); }

private:
    std::vector<T> m_data;
    int m_growLen;
};

#endif
