// The registry of module resource tables and the Win32 resource calls over it.
// LockResource on a dialog gives a winplat::DialogTemplate, on RT_VERSION a
// winplat::VersionInfoTemplate: the tables themselves, not the binary layout.
#include "winplat/resources.h"

#include <map>
#include <mutex>

namespace winplat {

namespace {

std::mutex g_mutex;

std::map<HINSTANCE, const ModuleResources*>& Modules() {
    static std::map<HINSTANCE, const ModuleResources*> modules;
    return modules;
}

const ModuleResources* Lookup(HINSTANCE module) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Modules().find(module);
    return it == Modules().end() ? nullptr : it->second;
}

// A found resource: the table entry it points to and its kind.
struct ResourceRecord {
    const void* data;
    DWORD size;
};

}  // namespace

void RegisterModuleResources(HINSTANCE module, const ModuleResources* resources) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Modules()[module] = resources;
}

void UnregisterModuleResources(HINSTANCE module) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Modules().erase(module);
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id) {
    const ModuleResources* res = Lookup(module);
    if (!res)
        return nullptr;
    for (int i = 0; i < res->dialogCount; ++i)
        if (res->dialogs[i].id == id)
            return &res->dialogs[i];
    return nullptr;
}

const VersionInfoTemplate* FindVersionInfo(HINSTANCE module) {
    const ModuleResources* res = Lookup(module);
    return res ? res->version : nullptr;
}

static const StringTableEntry* FindString(HINSTANCE module, UINT id) {
    const ModuleResources* res = Lookup(module);
    if (!res)
        return nullptr;
    for (int i = 0; i < res->stringCount; ++i)
        if (res->strings[i].id == id)
            return &res->strings[i];
    return nullptr;
}

}  // namespace winplat

using namespace winplat;

extern "C" HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    if (!Lookup(hModule)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (!IS_INTRESOURCE(lpName) || !IS_INTRESOURCE(lpType)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpName));
    const void* data = nullptr;
    DWORD size = 0;
    if (lpType == RT_DIALOG) {
        data = FindDialogTemplate(hModule, id);
        size = sizeof(DialogTemplate);
    } else if (lpType == RT_VERSION) {
        data = id == 1 ? FindVersionInfo(hModule) : nullptr;
        size = sizeof(VersionInfoTemplate);
    } else if (lpType == RT_STRING) {
        // String resources come in blocks of 16: block n holds ids 16(n-1) .. 16n-1.
        for (UINT s = (id - 1) * 16; s < id * 16 && !data; ++s)
            data = FindString(hModule, s);
        size = sizeof(StringTableEntry);
    } else {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Records live as long as the process, as a loaded module's resources do.
    static std::mutex recordsMutex;
    static std::map<const void*, ResourceRecord> records;
    std::lock_guard<std::mutex> lock(recordsMutex);
    auto& rec = records[data];
    rec.data = data;
    rec.size = size;
    return reinterpret_cast<HRSRC>(&rec);
}

extern "C" HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<void*>(reinterpret_cast<const ResourceRecord*>(hResInfo)->data);
}

extern "C" LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

extern "C" DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
    return hResInfo ? reinterpret_cast<const ResourceRecord*>(hResInfo)->size : 0;
}

extern "C" BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

extern "C" int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer,
                                  int cchBufferMax) {
    const StringTableEntry* entry = FindString(hInstance, uID);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        if (lpBuffer && cchBufferMax > 0)
            lpBuffer[0] = 0;
        return 0;
    }
    const int length = static_cast<int>(std::wcslen(entry->text));
    if (!lpBuffer)
        return 0;
    if (cchBufferMax == 0) {
        *reinterpret_cast<const wchar_t**>(lpBuffer) = entry->text;
        return length;
    }
    const int n = length < cchBufferMax - 1 ? length : cchBufferMax - 1;
    std::wmemcpy(lpBuffer, entry->text, n);
    lpBuffer[n] = 0;
    return n;
}
