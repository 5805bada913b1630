#pragma once
#include "opennurbs_defines.h"

// A 128-bit universally unique identifier, laid out like a Windows GUID.
struct ON_CLASS ON_UUID {
    unsigned int Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char Data4[8];
};

ON_EXTERN_DECL const ON_UUID ON_nil_uuid;

ON_DECL bool operator==(const ON_UUID& a, const ON_UUID& b);
ON_DECL bool operator!=(const ON_UUID& a, const ON_UUID& b);
// Memberwise order: Data1, Data2, Data3, then Data4 bytes; -1, 0 or 1.
ON_DECL int ON_UuidCompare(const ON_UUID& a, const ON_UUID& b);
ON_DECL bool ON_UuidIsNil(const ON_UUID& id);
ON_DECL bool ON_UuidIsNotNil(const ON_UUID& id);
// A new random (version 4) uuid.
ON_DECL bool ON_CreateUuid(ON_UUID& uuid);
ON_DECL ON_UUID ON_CreateId();
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper case; s must hold 37 chars.
ON_DECL char* ON_UuidToString(const ON_UUID& uuid, char* s);
// Reads that form (with or without braces); false leaves uuid nil.
ON_DECL bool ON_UuidFromString(const char* s, ON_UUID& uuid);
