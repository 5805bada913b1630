// Module handles: a shared object's HINSTANCE is its load base address.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "winplat/resources.h"
#include "winplat/strconv.h"

namespace winplat {

HINSTANCE ModuleHandleFromAddress(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fbase)
        return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

}  // namespace winplat

namespace {

struct FindByBase {
    const void* base;
    std::string path;
    bool found;
};

// The main program is the first object dl_iterate_phdr reports.
int VisitObject(struct dl_phdr_info* info, size_t, void* data) {
    auto* find = static_cast<FindByBase*>(data);
    // The load base is the address of the first PT_LOAD segment minus its offset.
    const void* base = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            base = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr -
                                                 info->dlpi_phdr[i].p_offset);
            break;
        }
    }
    if (base == find->base) {
        find->path = info->dlpi_name ? info->dlpi_name : "";
        find->found = true;
        return 1;
    }
    return 0;
}

std::string MainProgramPath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, n) : std::string();
}

HINSTANCE MainProgramHandle() {
    // The main program's handle: the base holding one of its symbols is not
    // reachable from a library, so take the first object dl_iterate_phdr reports.
    struct First {
        const void* base = nullptr;
    } first;
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) -> int {
            auto* f = static_cast<First*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    f->base = reinterpret_cast<const void*>(
                        info->dlpi_addr + info->dlpi_phdr[i].p_vaddr - info->dlpi_phdr[i].p_offset);
                    break;
                }
            }
            return 1;
        },
        &first);
    return static_cast<HINSTANCE>(const_cast<void*>(first.base));
}

}  // namespace

extern "C" HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
    if (!lpModuleName)
        return MainProgramHandle();
    // A loaded object by file name (with or without folder).
    const std::string wanted = winplat::ToNativePath(lpModuleName);
    struct Search {
        std::string wanted;
        const void* base = nullptr;
    } search{wanted};
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.empty())
                return 0;
            const auto slash = name.rfind('/');
            const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
            if (name != s->wanted && leaf != s->wanted)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    s->base = reinterpret_cast<const void*>(
                        info->dlpi_addr + info->dlpi_phdr[i].p_vaddr - info->dlpi_phdr[i].p_offset);
                    return 1;
                }
            }
            return 0;
        },
        &search);
    if (!search.base)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return static_cast<HMODULE>(const_cast<void*>(search.base));
}

extern "C" DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    std::string path;
    if (!hModule || hModule == MainProgramHandle()) {
        path = MainProgramPath();
    } else {
        FindByBase find{hModule, std::string(), false};
        dl_iterate_phdr(VisitObject, &find);
        if (!find.found) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            if (lpFilename && nSize)
                lpFilename[0] = 0;
            return 0;
        }
        path = find.path;
        // Windows always names the full path; dlopen keeps the name it was given.
        if (!path.empty() && path[0] != '/') {
            char full[PATH_MAX];
            if (realpath(path.c_str(), full))
                path = full;
        }
    }
    const std::wstring wide = winplat::FromNativeText(path);
    if (!lpFilename || !nSize)
        return 0;
    // Truncated: the buffer is filled, terminated, and the error says so.
    if (wide.size() >= nSize) {
        std::wmemcpy(lpFilename, wide.data(), nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::wmemcpy(lpFilename, wide.c_str(), wide.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}
