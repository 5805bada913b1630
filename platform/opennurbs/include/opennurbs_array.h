#pragma once
#include "opennurbs_point.h"

#include <utility>

// Dynamic array of plain data: elements are moved with memcpy and never
// constructed or destroyed, so T must be memcpy-able (points, faces, ints).
template <class T>
class ON_SimpleArray {
public:
    ON_SimpleArray() : m_a(nullptr), m_count(0), m_capacity(0) {}
    explicit ON_SimpleArray(int initial_capacity) : m_a(nullptr), m_count(0), m_capacity(0) {
        if (initial_capacity > 0)
            SetCapacity(initial_capacity);
    }
    ON_SimpleArray(const ON_SimpleArray<T>& src) : m_a(nullptr), m_count(0), m_capacity(0) {
        *this = src;
    }
    // Takes the block; the source is left empty.
    ON_SimpleArray(ON_SimpleArray<T>&& src) noexcept
        : m_a(src.m_a), m_count(src.m_count), m_capacity(src.m_capacity) {
        src.m_a = nullptr;
        src.m_count = 0;
        src.m_capacity = 0;
    }
    virtual ~ON_SimpleArray() { SetCapacity(0); }

    ON_SimpleArray<T>& operator=(ON_SimpleArray<T>&& src) noexcept {
        if (this != &src) {
            free(m_a);
            m_a = src.m_a;
            m_count = src.m_count;
            m_capacity = src.m_capacity;
            src.m_a = nullptr;
            src.m_count = 0;
            src.m_capacity = 0;
        }
        return *this;
    }

    ON_SimpleArray<T>& operator=(const ON_SimpleArray<T>& src) {
        if (this != &src) {
            if (src.m_count <= 0)
                m_count = 0;
            else {
                if (m_capacity < src.m_count)
                    SetCapacity(src.m_count);
                if (m_a) {
                    m_count = src.m_count;
                    memcpy((void*)m_a, (const void*)src.m_a, m_count * sizeof(T));
                }
            }
        }
        return *this;
    }

    T& operator[](int i) { return m_a[i]; }
    const T& operator[](int i) const { return m_a[i]; }
    operator T*() { return m_count > 0 ? m_a : nullptr; }
    operator const T*() const { return m_count > 0 ? m_a : nullptr; }

    T* Array() { return m_a; }
    const T* Array() const { return m_a; }
    T* First() { return m_count > 0 ? m_a : nullptr; }
    const T* First() const { return m_count > 0 ? m_a : nullptr; }
    T* Last() { return m_count > 0 ? m_a + (m_count - 1) : nullptr; }
    const T* Last() const { return m_count > 0 ? m_a + (m_count - 1) : nullptr; }
    T* At(int i) { return (i >= 0 && i < m_count) ? m_a + i : nullptr; }
    const T* At(int i) const { return (i >= 0 && i < m_count) ? m_a + i : nullptr; }

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    unsigned int SizeOfArray() const { return (unsigned int)(m_capacity * sizeof(T)); }
    unsigned int SizeOfElement() const { return (unsigned int)sizeof(T); }

    T& AppendNew() {
        if (m_count == m_capacity)
            Reserve(NewCapacity());
        memset((void*)(m_a + m_count), 0, sizeof(T));
        return m_a[m_count++];
    }

    void Append(const T& x) {
        if (m_count == m_capacity) {
            // x may live in this array: copy it before the block moves.
            const T tmp = x;
            Reserve(NewCapacity());
            m_a[m_count++] = tmp;
            return;
        }
        m_a[m_count++] = x;
    }

    void Append(int count, const T* p) {
        if (count <= 0 || !p)
            return;
        if (m_count + count > m_capacity) {
            int newcap = NewCapacity();
            if (newcap < m_count + count)
                newcap = m_count + count;
            if (p >= m_a && p < m_a + m_capacity) {
                ON_SimpleArray<T> tmp(count);
                tmp.Append(count, p);
                Reserve(newcap);
                memcpy((void*)(m_a + m_count), (const void*)tmp.m_a, count * sizeof(T));
                m_count += count;
                return;
            }
            Reserve(newcap);
        }
        memcpy((void*)(m_a + m_count), (const void*)p, count * sizeof(T));
        m_count += count;
    }

    void Insert(int i, const T& x) {
        if (i < 0 || i > m_count)
            return;
        const T tmp = x;
        if (m_count == m_capacity)
            Reserve(NewCapacity());
        if (i < m_count)
            memmove((void*)(m_a + i + 1), (const void*)(m_a + i), (m_count - i) * sizeof(T));
        m_a[i] = tmp;
        m_count++;
    }

    void Remove() { Remove(m_count - 1); }
    void Remove(int i) {
        if (i < 0 || i >= m_count)
            return;
        if (i < m_count - 1)
            memmove((void*)(m_a + i), (const void*)(m_a + i + 1), (m_count - 1 - i) * sizeof(T));
        m_count--;
    }

    void Empty() { m_count = 0; }
    void Zero() {
        if (m_a && m_capacity > 0)
            memset((void*)m_a, 0, m_capacity * sizeof(T));
    }
    void Reverse() {
        for (int i = 0, j = m_count - 1; i < j; i++, j--)
            std::swap(m_a[i], m_a[j]);
    }
    void Swap(int i, int j) {
        if (i != j && i >= 0 && j >= 0 && i < m_count && j < m_count)
            std::swap(m_a[i], m_a[j]);
    }

    // Grows the capacity, never shrinks it.
    void Reserve(int newcap) {
        if (m_capacity < newcap)
            SetCapacity(newcap);
    }
    void Shrink() { SetCapacity(m_count); }
    void Destroy() { SetCapacity(0); }

    // New elements past the old count are left as they were (not zeroed).
    void SetCount(int count) {
        if (count >= 0) {
            Reserve(count);
            if (count <= m_capacity)
                m_count = count;
        }
    }

    void SetCapacity(int capacity) {
        if (capacity == m_capacity)
            return;
        if (capacity <= 0) {
            free(m_a);
            m_a = nullptr;
            m_count = 0;
            m_capacity = 0;
            return;
        }
        T* a = (T*)realloc((void*)m_a, (size_t)capacity * sizeof(T));
        if (!a)
            throw std::bad_alloc();
        m_a = a;
        m_capacity = capacity;
        if (m_count > m_capacity)
            m_count = m_capacity;
    }

    // Hands the block to the caller, who frees it with free().
    T* KeepArray() {
        T* a = m_a;
        m_a = nullptr;
        m_count = 0;
        m_capacity = 0;
        return a;
    }

    int NewCapacity() const {
        // Double while small, then grow by a fixed step so huge arrays do not
        // reserve twice their size.
        const size_t cap_size = 32 * 1024 * 1024;
        if (m_count * sizeof(T) <= cap_size || m_count < 8)
            return (m_count <= 2) ? 4 : 2 * m_count;
        int delta = (int)(8 + cap_size / sizeof(T));
        if (delta > m_count)
            delta = m_count;
        return m_count + delta;
    }

protected:
    T* m_a;
    int m_count;
    int m_capacity;
};

// Dynamic array of classes: live elements are constructed and destroyed;
// copies use the element's copy constructor and assignment.
template <class T>
class ON_ClassArray {
public:
    ON_ClassArray() : m_a(nullptr), m_count(0), m_capacity(0) {}
    explicit ON_ClassArray(int initial_capacity) : m_a(nullptr), m_count(0), m_capacity(0) {
        if (initial_capacity > 0)
            SetCapacity(initial_capacity);
    }
    ON_ClassArray(const ON_ClassArray<T>& src) : m_a(nullptr), m_count(0), m_capacity(0) {
        *this = src;
    }
    // Takes the elements; the source is left empty.
    ON_ClassArray(ON_ClassArray<T>&& src) noexcept
        : m_a(src.m_a), m_count(src.m_count), m_capacity(src.m_capacity) {
        src.m_a = nullptr;
        src.m_count = 0;
        src.m_capacity = 0;
    }
    virtual ~ON_ClassArray() { SetCapacity(0); }

    ON_ClassArray<T>& operator=(ON_ClassArray<T>&& src) noexcept {
        if (this != &src) {
            SetCapacity(0);
            m_a = src.m_a;
            m_count = src.m_count;
            m_capacity = src.m_capacity;
            src.m_a = nullptr;
            src.m_count = 0;
            src.m_capacity = 0;
        }
        return *this;
    }

    ON_ClassArray<T>& operator=(const ON_ClassArray<T>& src) {
        if (this != &src) {
            Empty();
            Reserve(src.m_count);
            for (int i = 0; i < src.m_count; i++)
                new ((void*)(m_a + i)) T(src.m_a[i]);
            m_count = src.m_count;
        }
        return *this;
    }

    T& operator[](int i) { return m_a[i]; }
    const T& operator[](int i) const { return m_a[i]; }
    operator T*() { return m_count > 0 ? m_a : nullptr; }
    operator const T*() const { return m_count > 0 ? m_a : nullptr; }

    T* Array() { return m_a; }
    const T* Array() const { return m_a; }
    T* First() { return m_count > 0 ? m_a : nullptr; }
    const T* First() const { return m_count > 0 ? m_a : nullptr; }
    T* Last() { return m_count > 0 ? m_a + (m_count - 1) : nullptr; }
    const T* Last() const { return m_count > 0 ? m_a + (m_count - 1) : nullptr; }
    T* At(int i) { return (i >= 0 && i < m_count) ? m_a + i : nullptr; }
    const T* At(int i) const { return (i >= 0 && i < m_count) ? m_a + i : nullptr; }

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }

    T& AppendNew() {
        if (m_count == m_capacity)
            Reserve(NewCapacity());
        new ((void*)(m_a + m_count)) T();
        return m_a[m_count++];
    }

    void Append(const T& x) {
        if (m_count == m_capacity) {
            // x may live in this array: copy it before the block moves.
            T tmp(x);
            Reserve(NewCapacity());
            new ((void*)(m_a + m_count)) T(std::move(tmp));
        } else
            new ((void*)(m_a + m_count)) T(x);
        m_count++;
    }

    void Insert(int i, const T& x) {
        if (i < 0 || i > m_count)
            return;
        T tmp(x);
        if (m_count == m_capacity)
            Reserve(NewCapacity());
        new ((void*)(m_a + m_count)) T();
        for (int j = m_count; j > i; j--)
            m_a[j] = std::move(m_a[j - 1]);
        m_a[i] = std::move(tmp);
        m_count++;
    }

    void Remove() { Remove(m_count - 1); }
    void Remove(int i) {
        if (i < 0 || i >= m_count)
            return;
        for (int j = i; j < m_count - 1; j++)
            m_a[j] = std::move(m_a[j + 1]);
        m_a[m_count - 1].~T();
        m_count--;
    }

    // Destroys the elements and keeps the storage.
    void Empty() {
        for (int i = m_count - 1; i >= 0; i--)
            m_a[i].~T();
        m_count = 0;
    }

    void Reverse() {
        for (int i = 0, j = m_count - 1; i < j; i++, j--)
            std::swap(m_a[i], m_a[j]);
    }
    void Swap(int i, int j) {
        if (i != j && i >= 0 && j >= 0 && i < m_count && j < m_count)
            std::swap(m_a[i], m_a[j]);
    }

    void Reserve(int newcap) {
        if (m_capacity < newcap)
            SetCapacity(newcap);
    }
    void Shrink() { SetCapacity(m_count); }
    void Destroy() { SetCapacity(0); }

    void SetCount(int count) {
        if (count < 0)
            return;
        Reserve(count);
        while (m_count < count)
            new ((void*)(m_a + m_count++)) T();
        while (m_count > count)
            m_a[--m_count].~T();
    }

    // 0 destroys every element and frees the storage.
    void SetCapacity(int capacity) {
        if (capacity == m_capacity)
            return;
        if (capacity < 0)
            capacity = 0;
        while (m_count > capacity)
            m_a[--m_count].~T();
        T* a = nullptr;
        if (capacity > 0) {
            a = (T*)malloc((size_t)capacity * sizeof(T));
            if (!a)
                throw std::bad_alloc();
            for (int i = 0; i < m_count; i++) {
                new ((void*)(a + i)) T(std::move(m_a[i]));
                m_a[i].~T();
            }
        }
        free(m_a);
        m_a = a;
        m_capacity = capacity;
    }

    int NewCapacity() const { return (m_count <= 2) ? 4 : 2 * m_count; }

protected:
    T* m_a;
    int m_count;
    int m_capacity;
};

class ON_CLASS ON_3dPointArray : public ON_SimpleArray<ON_3dPoint> {
public:
    ON_3dPointArray() {}
    explicit ON_3dPointArray(int capacity) : ON_SimpleArray<ON_3dPoint>(capacity) {}
    void Append(const ON_3dPoint& p) { ON_SimpleArray<ON_3dPoint>::Append(p); }
    void Append(int count, const ON_3dPoint* p) { ON_SimpleArray<ON_3dPoint>::Append(count, p); }
    void Append(double x, double y, double z) {
        ON_SimpleArray<ON_3dPoint>::Append(ON_3dPoint(x, y, z));
    }
};

class ON_CLASS ON_3fPointArray : public ON_SimpleArray<ON_3fPoint> {
public:
    ON_3fPointArray() {}
    explicit ON_3fPointArray(int capacity) : ON_SimpleArray<ON_3fPoint>(capacity) {}
};

class ON_CLASS ON_3fVectorArray : public ON_SimpleArray<ON_3fVector> {
public:
    ON_3fVectorArray() {}
    explicit ON_3fVectorArray(int capacity) : ON_SimpleArray<ON_3fVector>(capacity) {}
};
