// Resource tables of a module, as the resource compiler (wrc) emits them.
// Generated code registers them at static-initialisation time under the
// module's own HINSTANCE; FindResourceW/LoadStringW and CDialog look them up
// under the handle they are given, so a lookup under the wrong module fails.
#ifndef WINPLAT_RESOURCES_H
#define WINPLAT_RESOURCES_H

#include "windows.h"

namespace winplat {

struct DialogItemTemplate {
    const wchar_t* className;  // "BUTTON", "STATIC", "EDIT", "msctls_trackbar32" ...
    const wchar_t* text;
    int id;
    DWORD style;  // includes WS_CHILD | WS_VISIBLE as the compiler adds them
    DWORD exStyle;
    short x, y, cx, cy;  // dialog units
};

struct DialogTemplate {
    UINT id;
    const wchar_t* caption;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    WORD pointSize;
    WORD weight;
    BYTE italic;
    const wchar_t* faceName;
    const DialogItemTemplate* items;
    int itemCount;
};

struct StringTableEntry {
    UINT id;
    const wchar_t* text;
};

struct VersionValue {
    const wchar_t* name;
    const wchar_t* value;
};

struct VersionInfoTemplate {
    WORD fileVersion[4];
    WORD productVersion[4];
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
    const wchar_t* blockName;  // "040904b0"
    const VersionValue* values;
    int valueCount;
    WORD translationLanguage;
    WORD translationCodePage;
};

struct ModuleResources {
    const DialogTemplate* dialogs;
    int dialogCount;
    const StringTableEntry* strings;
    int stringCount;
    const VersionInfoTemplate* version;  // may be null
};

// The handle of the shared object (or program) that contains address.
HINSTANCE ModuleHandleFromAddress(const void* address);

void RegisterModuleResources(HINSTANCE module, const ModuleResources* resources);
void UnregisterModuleResources(HINSTANCE module);

const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id);
const VersionInfoTemplate* FindVersionInfo(HINSTANCE module);

}  // namespace winplat

#endif
