// MFC core: CString (wide), CStringArray, CObject and the diagnostic macros.
#ifndef WINPLAT_AFX_H
#define WINPLAT_AFX_H

#include <cassert>
#include <cstdarg>
#include <string>
#include <vector>

#include "windows.h"
#include "winplat/format.h"

#define AFX_EXT_CLASS
#define AFX_EXT_API
#define AFX_EXT_DATA
#define AFXAPI
#define AFX_CDECL
#define AFX_MANAGE_STATE(p)
#define AFX_STATIC_DATA static

#define ASSERT(f) assert(f)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define TRACE(...) ((void)0)
#define UNUSED_ALWAYS(x) ((void)(x))

class CStringW;
typedef CStringW CString;

// The module whose resources are searched first (MFC's resource handle).
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AFXAPI AfxGetInstanceHandle();

// Formats with the Windows wide conventions into str; returns the new length.
int AfxFormatV(CStringW& str, const wchar_t* format, va_list args);

class CStringW {
public:
    typedef wchar_t XCHAR;
    typedef const wchar_t* PCXSTR;
    typedef wchar_t* PXSTR;

    CStringW() = default;
    CStringW(const CStringW&) = default;
    CStringW(CStringW&&) noexcept = default;
    // A MAKEINTRESOURCE pointer loads that string from the resources, as MFC does.
    CStringW(const wchar_t* psz);
    CStringW(const wchar_t* pch, int nLength);
    // Narrow text is taken as UTF-8.
    CStringW(const char* psz);
    CStringW(const char* pch, int nLength);
    explicit CStringW(wchar_t ch, int nRepeat = 1);
    CStringW(const std::wstring& s) : m_str(s) {}

    CStringW& operator=(const CStringW&) = default;
    CStringW& operator=(CStringW&&) noexcept = default;
    CStringW& operator=(const wchar_t* psz);
    CStringW& operator=(const char* psz);
    CStringW& operator=(wchar_t ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    const wchar_t* GetString() const { return m_str.c_str(); }
    operator const wchar_t*() const { return m_str.c_str(); }
    const std::wstring& str() const { return m_str; }

    wchar_t GetAt(int i) const;
    wchar_t operator[](int i) const { return GetAt(i); }
    void SetAt(int i, wchar_t ch);

    CStringW& operator+=(const CStringW& s);
    CStringW& operator+=(const wchar_t* psz);
    CStringW& operator+=(const char* psz);
    CStringW& operator+=(wchar_t ch);
    void Append(const wchar_t* psz) { *this += psz; }
    void Append(const CStringW& s) { *this += s; }
    void AppendChar(wchar_t ch) { m_str.push_back(ch); }

    int Compare(const wchar_t* psz) const;
    int CompareNoCase(const wchar_t* psz) const;

    int Find(wchar_t ch, int iStart = 0) const;
    int Find(const wchar_t* pszSub, int iStart = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* pszCharSet) const;

    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(const wchar_t* pszOld, const wchar_t* pszNew);
    int Remove(wchar_t ch);
    int Insert(int iIndex, wchar_t ch);
    int Insert(int iIndex, const wchar_t* psz);
    int Delete(int iIndex, int nCount = 1);

    CStringW Left(int nCount) const;
    CStringW Right(int nCount) const;
    CStringW Mid(int iFirst) const;
    CStringW Mid(int iFirst, int nCount) const;
    CStringW SpanIncluding(const wchar_t* pszCharSet) const;
    CStringW SpanExcluding(const wchar_t* pszCharSet) const;
    CStringW Tokenize(const wchar_t* pszTokens, int& iStart) const;

    CStringW& MakeUpper();
    CStringW& MakeLower();
    CStringW& MakeReverse();
    CStringW& Trim();
    CStringW& Trim(wchar_t chTarget);
    CStringW& Trim(const wchar_t* pszTargets);
    CStringW& TrimLeft();
    CStringW& TrimLeft(wchar_t chTarget);
    CStringW& TrimLeft(const wchar_t* pszTargets);
    CStringW& TrimRight();
    CStringW& TrimRight(wchar_t chTarget);
    CStringW& TrimRight(const wchar_t* pszTargets);

    // Format and AppendFormat refuse, at compile time, arguments that cannot
    // pass through '...' (a CString must go as GetString()).
    template <typename... Args>
    void Format(const wchar_t* pszFormat, Args... args) {
        WINPLAT_CHECK_FORMAT_ARGS(Args);
        FormatUnchecked(pszFormat, args...);
    }
    template <typename... Args>
    void Format(UINT nFormatID, Args... args) {
        WINPLAT_CHECK_FORMAT_ARGS(Args);
        CStringW format;
        if (format.LoadString(nFormatID))
            FormatUnchecked(format.GetString(), args...);
        else
            Empty();
    }
    template <typename... Args>
    void AppendFormat(const wchar_t* pszFormat, Args... args) {
        WINPLAT_CHECK_FORMAT_ARGS(Args);
        AppendFormatUnchecked(pszFormat, args...);
    }
    void FormatV(const wchar_t* pszFormat, va_list args);
    void AppendFormatV(const wchar_t* pszFormat, va_list args);

    // The buffer holds at least nMinBufferLength characters plus a terminator;
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    wchar_t* GetBuffer();
    wchar_t* GetBuffer(int nMinBufferLength);
    wchar_t* GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    void Preallocate(int nLength) { m_str.reserve(nLength > 0 ? nLength : 0); }

    // Loads string nID from the current resource handle; FALSE when absent.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

private:
    void FormatUnchecked(const wchar_t* pszFormat, ...);
    void AppendFormatUnchecked(const wchar_t* pszFormat, ...);

    std::wstring m_str;
};

CStringW operator+(const CStringW& a, const CStringW& b);
CStringW operator+(const CStringW& a, const wchar_t* b);
CStringW operator+(const wchar_t* a, const CStringW& b);
CStringW operator+(const CStringW& a, wchar_t b);
CStringW operator+(wchar_t a, const CStringW& b);

bool operator==(const CStringW& a, const CStringW& b);
bool operator==(const CStringW& a, const wchar_t* b);
bool operator==(const wchar_t* a, const CStringW& b);
bool operator!=(const CStringW& a, const CStringW& b);
bool operator!=(const CStringW& a, const wchar_t* b);
bool operator!=(const wchar_t* a, const CStringW& b);
bool operator<(const CStringW& a, const CStringW& b);
bool operator<(const CStringW& a, const wchar_t* b);
bool operator<(const wchar_t* a, const CStringW& b);
bool operator>(const CStringW& a, const CStringW& b);
bool operator<=(const CStringW& a, const CStringW& b);
bool operator>=(const CStringW& a, const CStringW& b);

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
};

#define DECLARE_DYNAMIC(class_name)
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)
#define DECLARE_DYNCREATE(class_name)
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)

// A growable array of CStrings. An index out of range throws std::out_of_range
// where MFC would assert and corrupt memory.
class CStringArray : public CObject {
public:
    CStringArray() = default;
    CStringArray(const CStringArray&) = default;
    CStringArray& operator=(const CStringArray&) = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

    const CString& GetAt(INT_PTR nIndex) const;
    CString& GetAt(INT_PTR nIndex);
    CString& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const CString& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    CString& operator[](INT_PTR nIndex) { return GetAt(nIndex); }
    void SetAt(INT_PTR nIndex, const wchar_t* newElement);
    void SetAtGrow(INT_PTR nIndex, const wchar_t* newElement);
    const CString* GetData() const { return m_items.data(); }
    CString* GetData() { return m_items.data(); }

    INT_PTR Add(const CString& newElement);
    INT_PTR Add(const wchar_t* newElement) { return Add(CString(newElement)); }
    INT_PTR Append(const CStringArray& src);
    void Copy(const CStringArray& src) { m_items = src.m_items; }
    void InsertAt(INT_PTR nIndex, const wchar_t* newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CStringArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
    void RemoveAll() { m_items.clear(); }
    void FreeExtra() { m_items.shrink_to_fit(); }

private:
    std::vector<CString> m_items;
};

#endif
