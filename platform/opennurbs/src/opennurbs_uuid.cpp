#include "opennurbs_uuid.h"

#include <random>

const ON_UUID ON_nil_uuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool operator==(const ON_UUID& a, const ON_UUID& b) { return ON_UuidCompare(a, b) == 0; }

bool operator!=(const ON_UUID& a, const ON_UUID& b) { return ON_UuidCompare(a, b) != 0; }

int ON_UuidCompare(const ON_UUID& a, const ON_UUID& b) {
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1 ? -1 : 1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2 ? -1 : 1;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3 ? -1 : 1;
    for (int i = 0; i < 8; i++)
        if (a.Data4[i] != b.Data4[i])
            return a.Data4[i] < b.Data4[i] ? -1 : 1;
    return 0;
}

bool ON_UuidIsNil(const ON_UUID& id) { return ON_UuidCompare(id, ON_nil_uuid) == 0; }

bool ON_UuidIsNotNil(const ON_UUID& id) { return !ON_UuidIsNil(id); }

bool ON_CreateUuid(ON_UUID& uuid) {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    const unsigned long long a = engine(), b = engine();
    uuid.Data1 = (unsigned int)(a >> 32);
    uuid.Data2 = (unsigned short)(a >> 16);
    uuid.Data3 = (unsigned short)((a & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 8; i++)
        uuid.Data4[i] = (unsigned char)(b >> (8 * i));
    uuid.Data4[0] = (unsigned char)((uuid.Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
    return true;
}

ON_UUID ON_CreateId() {
    ON_UUID id;
    ON_CreateUuid(id);
    return id;
}

char* ON_UuidToString(const ON_UUID& u, char* s) {
    if (!s)
        return nullptr;
    snprintf(s, 37, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", u.Data1, u.Data2, u.Data3,
             u.Data4[0], u.Data4[1], u.Data4[2], u.Data4[3], u.Data4[4], u.Data4[5], u.Data4[6],
             u.Data4[7]);
    return s;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ON_UuidFromString(const char* s, ON_UUID& uuid) {
    uuid = ON_nil_uuid;
    if (!s)
        return false;
    const bool braced = (*s == '{');
    if (braced)
        s++;
    // 8-4-4-4-12 hex digits
    static const int dash_at[] = {8, 13, 18, 23};
    unsigned char bytes[16] = {};
    int digits = 0;
    for (int i = 0; i < 36; i++) {
        if (i == dash_at[0] || i == dash_at[1] || i == dash_at[2] || i == dash_at[3]) {
            if (s[i] != '-')
                return false;
            continue;
        }
        const int d = HexDigit(s[i]);
        if (d < 0)
            return false;
        bytes[digits / 2] = (unsigned char)(bytes[digits / 2] * 16 + d);
        digits++;
    }
    if (braced ? (s[36] != '}' || s[37] != 0) : s[36] != 0)
        return false;
    ON_UUID r;
    r.Data1 = ((unsigned int)bytes[0] << 24) | ((unsigned int)bytes[1] << 16) |
              ((unsigned int)bytes[2] << 8) | bytes[3];
    r.Data2 = (unsigned short)((bytes[4] << 8) | bytes[5]);
    r.Data3 = (unsigned short)((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; i++)
        r.Data4[i] = bytes[8 + i];
    uuid = r;
    return true;
}
