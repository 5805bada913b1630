#include "afx.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>

#include "winplat/strconv.h"

namespace {

const wchar_t kWhitespace[] = L" \t\r\n\v\f";

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int AfxFormatV(CStringW& str, const wchar_t* format, va_list args) {
    str = CStringW(winplat::FormatV(format, args));
    return str.GetLength();
}

CStringW::CStringW(const wchar_t* psz) {
    if (psz && IS_INTRESOURCE(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_str = psz;
}

CStringW::CStringW(const wchar_t* pch, int nLength) {
    if (pch && nLength > 0)
        m_str.assign(pch, nLength);
}

CStringW::CStringW(const char* psz) : m_str(winplat::FromUtf8(psz)) {}

CStringW::CStringW(const char* pch, int nLength) {
    if (pch && nLength > 0)
        m_str = winplat::FromUtf8(std::string(pch, nLength));
}

CStringW::CStringW(wchar_t ch, int nRepeat) {
    if (nRepeat > 0)
        m_str.assign(nRepeat, ch);
}

CStringW& CStringW::operator=(const wchar_t* psz) {
    m_str = psz ? psz : L"";
    return *this;
}

CStringW& CStringW::operator=(const char* psz) {
    m_str = winplat::FromUtf8(psz);
    return *this;
}

CStringW& CStringW::operator=(wchar_t ch) {
    m_str.assign(1, ch);
    return *this;
}

wchar_t CStringW::GetAt(int i) const {
    if (i < 0 || i >= GetLength())
        throw std::out_of_range("CString::GetAt index out of range");
    return m_str[i];
}

void CStringW::SetAt(int i, wchar_t ch) {
    if (i < 0 || i >= GetLength())
        throw std::out_of_range("CString::SetAt index out of range");
    m_str[i] = ch;
}

CStringW& CStringW::operator+=(const CStringW& s) {
    m_str += s.m_str;
    return *this;
}

CStringW& CStringW::operator+=(const wchar_t* psz) {
    if (psz)
        m_str += psz;
    return *this;
}

CStringW& CStringW::operator+=(const char* psz) {
    m_str += winplat::FromUtf8(psz);
    return *this;
}

CStringW& CStringW::operator+=(wchar_t ch) {
    m_str.push_back(ch);
    return *this;
}

int CStringW::Compare(const wchar_t* psz) const {
    return std::wcscmp(m_str.c_str(), psz ? psz : L"");
}

int CStringW::CompareNoCase(const wchar_t* psz) const {
    return _wcsicmp(m_str.c_str(), psz ? psz : L"");
}

int CStringW::Find(wchar_t ch, int iStart) const {
    if (iStart < 0 || iStart >= GetLength())
        return -1;
    const auto pos = m_str.find(ch, iStart);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CStringW::Find(const wchar_t* pszSub, int iStart) const {
    if (!pszSub || iStart < 0 || iStart > GetLength())
        return -1;
    const auto pos = m_str.find(pszSub, iStart);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CStringW::ReverseFind(wchar_t ch) const {
    const auto pos = m_str.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CStringW::FindOneOf(const wchar_t* pszCharSet) const {
    if (!pszCharSet)
        return -1;
    const auto pos = m_str.find_first_of(pszCharSet);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CStringW::Replace(wchar_t chOld, wchar_t chNew) {
    int n = 0;
    for (auto& c : m_str)
        if (c == chOld)
            c = chNew, ++n;
    return n;
}

int CStringW::Replace(const wchar_t* pszOld, const wchar_t* pszNew) {
    if (!pszOld || !*pszOld)
        return 0;
    const std::wstring from(pszOld);
    const std::wstring to(pszNew ? pszNew : L"");
    int n = 0;
    std::wstring out;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = m_str.find(from, pos);
        if (hit == std::wstring::npos)
            break;
        out.append(m_str, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++n;
    }
    if (n) {
        out.append(m_str, pos, std::wstring::npos);
        m_str.swap(out);
    }
    return n;
}

int CStringW::Remove(wchar_t ch) {
    const auto before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CStringW::Insert(int iIndex, wchar_t ch) {
    m_str.insert(m_str.begin() + Clamp(iIndex, 0, GetLength()), ch);
    return GetLength();
}

int CStringW::Insert(int iIndex, const wchar_t* psz) {
    if (psz)
        m_str.insert(Clamp(iIndex, 0, GetLength()), psz);
    return GetLength();
}

int CStringW::Delete(int iIndex, int nCount) {
    iIndex = Clamp(iIndex, 0, GetLength());
    if (nCount > 0)
        m_str.erase(iIndex, std::min(nCount, GetLength() - iIndex));
    return GetLength();
}

CStringW CStringW::Left(int nCount) const {
    return CStringW(m_str.substr(0, Clamp(nCount, 0, GetLength())));
}

CStringW CStringW::Right(int nCount) const {
    nCount = Clamp(nCount, 0, GetLength());
    return CStringW(m_str.substr(GetLength() - nCount));
}

CStringW CStringW::Mid(int iFirst) const { return Mid(iFirst, GetLength()); }

CStringW CStringW::Mid(int iFirst, int nCount) const {
    iFirst = Clamp(iFirst, 0, GetLength());
    nCount = Clamp(nCount, 0, GetLength() - iFirst);
    return CStringW(m_str.substr(iFirst, nCount));
}

CStringW CStringW::SpanIncluding(const wchar_t* pszCharSet) const {
    const auto n = m_str.find_first_not_of(pszCharSet ? pszCharSet : L"");
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

CStringW CStringW::SpanExcluding(const wchar_t* pszCharSet) const {
    const auto n = m_str.find_first_of(pszCharSet ? pszCharSet : L"");
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

CStringW CStringW::Tokenize(const wchar_t* pszTokens, int& iStart) const {
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CStringW();
    }
    const wchar_t* set = pszTokens ? pszTokens : L"";
    const auto from = m_str.find_first_not_of(set, iStart);
    if (from == std::wstring::npos) {
        iStart = -1;
        return CStringW();
    }
    auto to = m_str.find_first_of(set, from);
    if (to == std::wstring::npos)
        to = m_str.size();
    iStart = static_cast<int>(to) + 1;
    return CStringW(m_str.substr(from, to - from));
}

CStringW& CStringW::MakeUpper() {
    for (auto& c : m_str)
        c = static_cast<wchar_t>(std::towupper(c));
    return *this;
}

CStringW& CStringW::MakeLower() {
    for (auto& c : m_str)
        c = static_cast<wchar_t>(std::towlower(c));
    return *this;
}

CStringW& CStringW::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CStringW& CStringW::Trim() { return TrimRight().TrimLeft(); }

CStringW& CStringW::Trim(wchar_t chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }

CStringW& CStringW::Trim(const wchar_t* pszTargets) {
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CStringW& CStringW::TrimLeft() { return TrimLeft(kWhitespace); }

CStringW& CStringW::TrimLeft(wchar_t chTarget) {
    const wchar_t set[2] = {chTarget, 0};
    return TrimLeft(set);
}

CStringW& CStringW::TrimLeft(const wchar_t* pszTargets) {
    if (!pszTargets || !*pszTargets)
        return *this;
    const auto n = m_str.find_first_not_of(pszTargets);
    m_str.erase(0, n == std::wstring::npos ? m_str.size() : n);
    return *this;
}

CStringW& CStringW::TrimRight() { return TrimRight(kWhitespace); }

CStringW& CStringW::TrimRight(wchar_t chTarget) {
    const wchar_t set[2] = {chTarget, 0};
    return TrimRight(set);
}

CStringW& CStringW::TrimRight(const wchar_t* pszTargets) {
    if (!pszTargets || !*pszTargets)
        return *this;
    const auto n = m_str.find_last_not_of(pszTargets);
    m_str.erase(n == std::wstring::npos ? 0 : n + 1);
    return *this;
}

void CStringW::FormatV(const wchar_t* pszFormat, va_list args) {
    m_str = winplat::FormatV(pszFormat, args);
}

void CStringW::AppendFormatV(const wchar_t* pszFormat, va_list args) {
    m_str += winplat::FormatV(pszFormat, args);
}

void CStringW::FormatUnchecked(const wchar_t* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CStringW::AppendFormatUnchecked(const wchar_t* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

wchar_t* CStringW::GetBuffer() { return &m_str[0]; }

wchar_t* CStringW::GetBuffer(int nMinBufferLength) {
    if (nMinBufferLength > GetLength())
        m_str.resize(nMinBufferLength, L'\0');
    return &m_str[0];
}

wchar_t* CStringW::GetBufferSetLength(int nLength) {
    m_str.resize(nLength > 0 ? nLength : 0, L'\0');
    return &m_str[0];
}

void CStringW::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0) {
        const auto n = m_str.find(L'\0');
        if (n != std::wstring::npos)
            m_str.resize(n);
    } else {
        m_str.resize(std::min<std::size_t>(nNewLength, m_str.size()));
    }
}

BOOL CStringW::LoadString(UINT nID) { return LoadString(AfxGetResourceHandle(), nID); }

BOOL CStringW::LoadString(HINSTANCE hInstance, UINT nID) {
    const wchar_t* text = nullptr;
    const int n = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&text), 0);
    if (n <= 0 || !text)
        return FALSE;
    m_str.assign(text, n);
    return TRUE;
}

CStringW operator+(const CStringW& a, const CStringW& b) {
    CStringW r(a);
    r += b;
    return r;
}

CStringW operator+(const CStringW& a, const wchar_t* b) {
    CStringW r(a);
    r += b;
    return r;
}

CStringW operator+(const wchar_t* a, const CStringW& b) {
    CStringW r(a ? a : L"");
    r += b;
    return r;
}

CStringW operator+(const CStringW& a, wchar_t b) {
    CStringW r(a);
    r += b;
    return r;
}

CStringW operator+(wchar_t a, const CStringW& b) {
    CStringW r(a);
    r += b;
    return r;
}

bool operator==(const CStringW& a, const CStringW& b) { return a.str() == b.str(); }
bool operator==(const CStringW& a, const wchar_t* b) { return a.Compare(b) == 0; }
bool operator==(const wchar_t* a, const CStringW& b) { return b.Compare(a) == 0; }
bool operator!=(const CStringW& a, const CStringW& b) { return !(a == b); }
bool operator!=(const CStringW& a, const wchar_t* b) { return !(a == b); }
bool operator!=(const wchar_t* a, const CStringW& b) { return !(a == b); }
bool operator<(const CStringW& a, const CStringW& b) { return a.Compare(b) < 0; }
bool operator<(const CStringW& a, const wchar_t* b) { return a.Compare(b) < 0; }
bool operator<(const wchar_t* a, const CStringW& b) { return b.Compare(a) > 0; }
bool operator>(const CStringW& a, const CStringW& b) { return a.Compare(b) > 0; }
bool operator<=(const CStringW& a, const CStringW& b) { return a.Compare(b) <= 0; }
bool operator>=(const CStringW& a, const CStringW& b) { return a.Compare(b) >= 0; }

// CStringArray

void CStringArray::SetSize(INT_PTR nNewSize, INT_PTR) {
    m_items.resize(nNewSize > 0 ? static_cast<std::size_t>(nNewSize) : 0);
}

const CString& CStringArray::GetAt(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize())
        throw std::out_of_range("CStringArray index out of range");
    return m_items[nIndex];
}

CString& CStringArray::GetAt(INT_PTR nIndex) {
    if (nIndex < 0 || nIndex >= GetSize())
        throw std::out_of_range("CStringArray index out of range");
    return m_items[nIndex];
}

void CStringArray::SetAt(INT_PTR nIndex, const wchar_t* newElement) { GetAt(nIndex) = newElement; }

void CStringArray::SetAtGrow(INT_PTR nIndex, const wchar_t* newElement) {
    if (nIndex < 0)
        throw std::out_of_range("CStringArray index out of range");
    if (nIndex >= GetSize())
        m_items.resize(nIndex + 1);
    m_items[nIndex] = newElement;
}

INT_PTR CStringArray::Add(const CString& newElement) {
    m_items.push_back(newElement);
    return GetSize() - 1;
}

INT_PTR CStringArray::Append(const CStringArray& src) {
    const INT_PTR first = GetSize();
    const std::vector<CString> copy = src.m_items;  // src may be *this
    m_items.insert(m_items.end(), copy.begin(), copy.end());
    return first;
}

void CStringArray::InsertAt(INT_PTR nIndex, const wchar_t* newElement, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0)
        throw std::out_of_range("CStringArray index out of range");
    const CString value(newElement);
    if (nIndex > GetSize())
        m_items.resize(nIndex);  // MFC grows the array to reach the index
    m_items.insert(m_items.begin() + nIndex, static_cast<std::size_t>(nCount), value);
}

void CStringArray::InsertAt(INT_PTR nStartIndex, const CStringArray* pNewArray) {
    if (!pNewArray || nStartIndex < 0)
        throw std::out_of_range("CStringArray index out of range");
    const std::vector<CString> copy = pNewArray->m_items;
    if (nStartIndex > GetSize())
        m_items.resize(nStartIndex);
    m_items.insert(m_items.begin() + nStartIndex, copy.begin(), copy.end());
}

void CStringArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
        throw std::out_of_range("CStringArray index out of range");
    m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
}
