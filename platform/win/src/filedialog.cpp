// CFileDialog: the name comes from the UI sink; the checks are the dialog's own.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "afxdlgs.h"
#include "winplat/strconv.h"
#include "winplat/uisink.h"

namespace {

bool IsSep(wchar_t c) { return c == L'/' || c == L'\\'; }

std::size_t NameStart(const std::wstring& path) {
    const auto sep = path.find_last_of(L"\\/");
    return sep == std::wstring::npos ? (path.size() >= 2 && path[1] == L':' ? 2 : 0) : sep + 1;
}

bool IsAbsolute(const std::wstring& path) {
    return (!path.empty() && IsSep(path[0])) ||
           (path.size() >= 3 && path[1] == L':' && IsSep(path[2]));
}

std::wstring CurrentFolder() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? winplat::FromNativeText(buf) : std::wstring(L".");
}

// Only so many answers are taken before the dialog gives up as cancelled,
// so a sink that repeats itself cannot hang the caller.
const int kMaxAttempts = 100;

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName,
                         DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd),
      m_ofn(),
      m_bOpenFileDialog(bOpenFileDialog),
      m_szFileName(),
      m_szFileTitle() {
    m_strFilter = lpszFilter ? lpszFilter : L"";
    m_strDefExt = lpszDefExt ? lpszDefExt : L"";
    if (lpszFileName)
        wcsncpy_s(m_szFileName, _MAX_PATH, lpszFileName, _MAX_PATH - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_ofn.lpstrFilter = m_strFilter.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = _MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = _MAX_FNAME + _MAX_EXT;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    winplat::UiSink* sink = winplat::GetUiSink();
    if (!sink)
        return IDCANCEL;
    winplat::FileDialogRequest request;
    request.open = m_bOpenFileDialog != FALSE;
    request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (request.open ? L"Open" : L"Save As");
    request.defaultExt = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : L"";
    request.fileName = m_ofn.lpstrFile ? m_ofn.lpstrFile : L"";
    request.filter = m_strFilter;
    request.flags = m_ofn.Flags;
    const HWND owner = m_ofn.hwndOwner;

    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::wstring typed;
        if (!sink->ShowFileDialog(request, typed))
            return IDCANCEL;
        while (!typed.empty() && (typed.back() == L' ' || typed.back() == L'\t'))
            typed.pop_back();
        if (typed.empty() || IsSep(typed.back()))
            continue;  // no name: the dialog stays open
        std::wstring path = typed;
        if (!IsAbsolute(path)) {
            std::wstring base = m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir
                                    ? m_ofn.lpstrInitialDir
                                    : CurrentFolder();
            if (!IsSep(base.back()))
                base += L'/';
            path = base + path;
        }
        const std::size_t nameAt = NameStart(path);
        if (!request.defaultExt.empty() && path.find(L'.', nameAt) == std::wstring::npos) {
            path += L'.';
            path +=
                request.defaultExt[0] == L'.' ? request.defaultExt.substr(1) : request.defaultExt;
        }
        const std::wstring name = path.substr(nameAt);
        const std::string native = winplat::ToNativePath(path);
        const std::string folder = winplat::ToNativePath(path.substr(0, nameAt));
        struct stat st {};
        const bool exists = stat(native.c_str(), &st) == 0;
        struct stat dst {};
        const bool folderExists =
            folder.empty() || (stat(folder.c_str(), &dst) == 0 && S_ISDIR(dst.st_mode));
        const std::wstring caption = request.title;
        if (exists && S_ISDIR(st.st_mode)) {
            // A folder typed as the name: the real dialog opens it; ask again.
            request.fileName = L"";
            continue;
        }
        if ((m_ofn.Flags & OFN_PATHMUSTEXIST || !request.open) && !folderExists) {
            ::MessageBoxW(
                owner,
                (path.substr(0, nameAt) + L"\nPath does not exist.\nCheck the path and try again.")
                    .c_str(),
                caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
            request.fileName = typed;
            continue;
        }
        if (request.open && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
            ::MessageBoxW(owner,
                          (name + L"\nFile not found.\nCheck the file name and try again.").c_str(),
                          caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
            request.fileName = typed;
            continue;
        }
        if (!request.open && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists) {
            const int answer = ::MessageBoxW(
                owner, (name + L" already exists.\nDo you want to replace it?").c_str(),
                L"Confirm Save As", MB_YESNO | MB_ICONEXCLAMATION);
            if (answer != IDYES) {
                request.fileName = typed;
                continue;
            }
        }
        if (path.size() >= m_ofn.nMaxFile || !m_ofn.lpstrFile) {
            ::MessageBoxW(owner, L"The file name is too long.", caption.c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        wcscpy_s(m_ofn.lpstrFile, m_ofn.nMaxFile, path.c_str());
        m_ofn.nFileOffset = static_cast<WORD>(nameAt);
        const auto dot = path.rfind(L'.');
        m_ofn.nFileExtension =
            static_cast<WORD>(dot != std::wstring::npos && dot >= nameAt ? dot + 1 : 0);
        if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle)
            wcsncpy_s(m_ofn.lpstrFileTitle, m_ofn.nMaxFileTitle, name.c_str(),
                      m_ofn.nMaxFileTitle - 1);
        return IDOK;
    }
    return IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const {
    const std::wstring path = m_ofn.lpstrFile ? m_ofn.lpstrFile : L"";
    return CString(path.substr(NameStart(path)));
}

CString CFileDialog::GetFileExt() const {
    const std::wstring name = GetFileName().GetString();
    const auto dot = name.rfind(L'.');
    return dot == std::wstring::npos ? CString() : CString(name.substr(dot + 1));
}

CString CFileDialog::GetFileTitle() const {
    const std::wstring name = GetFileName().GetString();
    const auto dot = name.rfind(L'.');
    return CString(dot == std::wstring::npos ? name : name.substr(0, dot));
}

CString CFileDialog::GetFolderPath() const {
    const std::wstring path = m_ofn.lpstrFile ? m_ofn.lpstrFile : L"";
    const std::size_t at = NameStart(path);
    return CString(path.substr(0, at > 1 ? at - 1 : at));
}
