// _wsplitpath and _wmakepath: '\' and '/' both separate folders.
#include <cerrno>
#include <string>

#include "windows.h"

namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

struct Parts {
    std::wstring drive, dir, fname, ext;
};

Parts Split(const wchar_t* path) {
    Parts p;
    std::wstring s(path);
    std::size_t pos = 0;
    if (s.size() >= 2 && s[1] == L':') {
        p.drive = s.substr(0, 2);
        pos = 2;
    }
    std::size_t lastSep = std::wstring::npos;
    for (std::size_t i = pos; i < s.size(); ++i)
        if (IsSep(s[i]))
            lastSep = i;
    std::size_t nameStart = pos;
    if (lastSep != std::wstring::npos) {
        p.dir = s.substr(pos, lastSep + 1 - pos);
        nameStart = lastSep + 1;
    }
    const std::wstring name = s.substr(nameStart);
    const auto dot = name.rfind(L'.');
    if (dot == std::wstring::npos) {
        p.fname = name;
    } else {
        p.fname = name.substr(0, dot);
        p.ext = name.substr(dot);
    }
    return p;
}

// Copies at most size-1 characters; returns false when the part did not fit.
bool Put(wchar_t* out, std::size_t size, const std::wstring& part) {
    if (!out)
        return true;
    const bool fits = part.size() < size;
    const std::size_t n = fits ? part.size() : size - 1;
    std::wmemcpy(out, part.data(), n);
    out[n] = 0;
    return fits;
}

}  // namespace

extern "C" void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname,
                            wchar_t* ext) {
    const Parts p = Split(path ? path : L"");
    // The unchecked form cuts each part to the CRT's limits rather than overrun.
    Put(drive, _MAX_DRIVE, p.drive);
    Put(dir, _MAX_DIR, p.dir);
    Put(fname, _MAX_FNAME, p.fname);
    Put(ext, _MAX_EXT, p.ext);
}

extern "C" errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, std::size_t driveSize,
                                 wchar_t* dir, std::size_t dirSize, wchar_t* fname,
                                 std::size_t fnameSize, wchar_t* ext, std::size_t extSize) {
    auto clear = [&] {
        if (drive && driveSize)
            drive[0] = 0;
        if (dir && dirSize)
            dir[0] = 0;
        if (fname && fnameSize)
            fname[0] = 0;
        if (ext && extSize)
            ext[0] = 0;
    };
    if (!path || (drive && !driveSize) || (!drive && driveSize) || (dir && !dirSize) ||
        (!dir && dirSize) || (fname && !fnameSize) || (!fname && fnameSize) || (ext && !extSize) ||
        (!ext && extSize)) {
        clear();
        return EINVAL;
    }
    const Parts p = Split(path);
    if ((drive && p.drive.size() >= driveSize) || (dir && p.dir.size() >= dirSize) ||
        (fname && p.fname.size() >= fnameSize) || (ext && p.ext.size() >= extSize)) {
        clear();
        return ERANGE;
    }
    Put(drive, driveSize, p.drive);
    Put(dir, dirSize, p.dir);
    Put(fname, fnameSize, p.fname);
    Put(ext, extSize, p.ext);
    return 0;
}

extern "C" void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir,
                           const wchar_t* fname, const wchar_t* ext) {
    if (!path)
        return;
    std::wstring s;
    if (drive && *drive) {
        s += drive[0];
        s += L':';
    }
    if (dir && *dir) {
        s += dir;
        if (!IsSep(s.back())) {
            const std::wstring d(dir);
            s += d.find(L'/') != std::wstring::npos && d.find(L'\\') == std::wstring::npos ? L'/'
                                                                                           : L'\\';
        }
    }
    if (fname)
        s += fname;
    if (ext && *ext) {
        if (*ext != L'.')
            s += L'.';
        s += ext;
    }
    Put(path, _MAX_PATH, s);
}
