// Result buffers and the acut string helpers.
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "acutads.h"

namespace {

enum class Payload { None, String, Binary, Real, Point, Short, Long, Int64, Name };

// What a buffer of this type carries: an RT type or a DXF group code.
Payload payloadOf(int type) {
    switch (type) {
        case RTREAL:
        case RTANG:
        case RTORINT:
            return Payload::Real;
        case RTPOINT:
        case RT3DPOINT:
            return Payload::Point;
        case RTSHORT:
            return Payload::Short;
        case RTLONG:
            return Payload::Long;
        case RTSTR:
            return Payload::String;
        case RTENAME:
        case RTPICKS:
            return Payload::Name;
        case RTLONG_PTR:
        case RTINT64:
            return Payload::Int64;
        case RTLB:
        case RTLE:
        case RTDOTE:
        case RTNIL:
        case RTT:
        case RTVOID:
        case RTNONE:
            return Payload::None;
        default:
            break;
    }
    if (type == -1 || type == -2)
        return Payload::Name;
    if (type == -3)
        return Payload::None;
    if (type == -4 || (type >= 0 && type <= 9) || (type >= 100 && type <= 109) ||
        (type >= 300 && type <= 309) || (type >= 320 && type <= 329) ||
        (type >= 390 && type <= 399) || (type >= 410 && type <= 419) ||
        (type >= 430 && type <= 439) || (type >= 470 && type <= 481) || type == 999 ||
        (type >= 1000 && type <= 1003) || (type >= 1005 && type <= 1009))
        return Payload::String;
    if ((type >= 310 && type <= 319) || type == 1004)
        return Payload::Binary;
    if ((type >= 10 && type <= 39) || (type >= 110 && type <= 139) ||
        (type >= 210 && type <= 239) || (type >= 1010 && type <= 1039))
        return Payload::Point;
    if ((type >= 40 && type <= 59) || (type >= 140 && type <= 149) ||
        (type >= 460 && type <= 469) || (type >= 1040 && type <= 1059))
        return Payload::Real;
    if ((type >= 60 && type <= 79) || (type >= 170 && type <= 179) ||
        (type >= 270 && type <= 299) || (type >= 370 && type <= 389) ||
        (type >= 400 && type <= 409) || (type >= 1060 && type <= 1070))
        return Payload::Short;
    if ((type >= 90 && type <= 99) || (type >= 420 && type <= 429) ||
        (type >= 440 && type <= 459) || type == 1071)
        return Payload::Long;
    if (type >= 160 && type <= 169)
        return Payload::Int64;
    if (type >= 330 && type <= 369)
        return Payload::Name;
    return Payload::None;
}

ACHAR* duplicate(const ACHAR* text) {
    if (text == nullptr)
        return nullptr;
    size_t length = std::wcslen(text);
    ACHAR* copy = static_cast<ACHAR*>(std::malloc((length + 1) * sizeof(ACHAR)));
    if (copy != nullptr)
        std::wmemcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

struct resbuf* acutNewRb(int type) {
    resbuf* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (rb != nullptr)
        rb->restype = static_cast<short>(type);
    return rb;
}

int acutRelRb(struct resbuf* rb) {
    while (rb != nullptr) {
        resbuf* next = rb->rbnext;
        Payload payload = payloadOf(rb->restype);
        if (payload == Payload::String)
            std::free(rb->resval.rstring);
        else if (payload == Payload::Binary)
            std::free(rb->resval.rbinary.buf);
        std::free(rb);
        rb = next;
    }
    return RTNORM;
}

struct resbuf* acutBuildList(int rtype, ...) {
    va_list args;
    va_start(args, rtype);
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (int type = rtype; type != 0; type = va_arg(args, int)) {
        // RTDXF0 stands for group 0, which the list's terminator cannot be.
        resbuf* rb = acutNewRb(type == RTDXF0 ? 0 : type);
        if (rb == nullptr) {
            acutRelRb(head);
            va_end(args);
            return nullptr;
        }
        switch (type == RTDXF0 ? Payload::String : payloadOf(type)) {
            case Payload::String:
                rb->resval.rstring = duplicate(va_arg(args, const ACHAR*));
                break;
            case Payload::Binary: {
                // A binary chunk is passed as a pointer to its ads_binary.
                const ads_binary* chunk = va_arg(args, const ads_binary*);
                if (chunk != nullptr && chunk->clen > 0) {
                    rb->resval.rbinary.clen = chunk->clen;
                    rb->resval.rbinary.buf = static_cast<char*>(std::malloc(chunk->clen));
                    std::memcpy(rb->resval.rbinary.buf, chunk->buf, chunk->clen);
                }
                break;
            }
            case Payload::Real:
                rb->resval.rreal = va_arg(args, double);
                break;
            case Payload::Point: {
                const double* pt = va_arg(args, const double*);
                rb->resval.rpoint[0] = pt[0];
                rb->resval.rpoint[1] = pt[1];
                rb->resval.rpoint[2] = pt[2];
                break;
            }
            case Payload::Short:
                rb->resval.rint = static_cast<short>(va_arg(args, int));
                break;
            case Payload::Long:
                rb->resval.rlong = static_cast<Adesk::Int32>(va_arg(args, long));
                break;
            case Payload::Int64:
                rb->resval.mnInt64 = va_arg(args, Adesk::Int64);
                break;
            case Payload::Name: {
                const Adesk::LongPtr* name = va_arg(args, const Adesk::LongPtr*);
                rb->resval.rlname[0] = name[0];
                rb->resval.rlname[1] = name[1];
                break;
            }
            case Payload::None:
                break;
        }
        if (tail != nullptr)
            tail->rbnext = rb;
        else
            head = rb;
        tail = rb;
    }
    va_end(args);
    return head;
}

void acutDelString(ACHAR*& string) {
    std::free(string);
    string = nullptr;
}

int acutNewString(const ACHAR* source, ACHAR*& dest) {
    dest = nullptr;
    if (source == nullptr)
        return RTNORM;
    dest = duplicate(source);
    return dest != nullptr ? RTNORM : RTERROR;
}

ads_real acutDistance(const ads_point pt1, const ads_point pt2) {
    double dx = pt2[X] - pt1[X], dy = pt2[Y] - pt1[Y], dz = pt2[Z] - pt1[Z];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---- Wild-card matching ---------------------------------------------------------

namespace {

struct WcToken {
    enum Kind { Star, Any, Digit, Alpha, NonAlnum, Class, Literal } kind;
    wchar_t c;
    bool negate;
    std::wstring ranges;  // pairs lo,hi for a class
};

bool tokenMatches(const WcToken& t, wchar_t c) {
    switch (t.kind) {
        case WcToken::Any:
            return true;
        case WcToken::Digit:
            return std::iswdigit(c) != 0;
        case WcToken::Alpha:
            return std::iswalpha(c) != 0;
        case WcToken::NonAlnum:
            return std::iswalnum(c) == 0;
        case WcToken::Literal:
            return c == t.c;
        case WcToken::Class: {
            bool found = false;
            for (size_t i = 0; i + 1 < t.ranges.size(); i += 2)
                found = found || (c >= t.ranges[i] && c <= t.ranges[i + 1]);
            return found != t.negate;
        }
        case WcToken::Star:
            break;
    }
    return false;
}

// One alternative of a pattern: # digit, @ letter, . neither, * any run,
// ? any character, [...] and [~...] classes with ranges, ` quotes the next.
std::vector<WcToken> tokenize(const wchar_t* p, const wchar_t* end) {
    std::vector<WcToken> tokens;
    while (p < end) {
        WcToken t{WcToken::Literal, *p, false, {}};
        switch (*p) {
            case L'*':
                t.kind = WcToken::Star;
                break;
            case L'?':
                t.kind = WcToken::Any;
                break;
            case L'#':
                t.kind = WcToken::Digit;
                break;
            case L'@':
                t.kind = WcToken::Alpha;
                break;
            case L'.':
                t.kind = WcToken::NonAlnum;
                break;
            case L'`':
                if (p + 1 < end)
                    t.c = *++p;
                break;
            case L'[': {
                t.kind = WcToken::Class;
                ++p;
                if (p < end && *p == L'~')
                    t.negate = true, ++p;
                bool first = true;
                while (p < end && (*p != L']' || first)) {
                    wchar_t lo = *p;
                    if (lo == L'`' && p + 1 < end)
                        lo = *++p;
                    wchar_t hi = lo;
                    if (p + 2 < end && p[1] == L'-' && p[2] != L']')
                        hi = p[2], p += 2;
                    t.ranges += lo;
                    t.ranges += hi;
                    ++p;
                    first = false;
                }
                break;  // p is on the ']' (or at the end)
            }
            default:
                break;
        }
        if (!(t.kind == WcToken::Star && !tokens.empty() && tokens.back().kind == WcToken::Star))
            tokens.push_back(t);
        ++p;
    }
    return tokens;
}

// Greedy matching that backs up to the last star only: no exponential search
// whatever the pattern.
bool matchTokens(const wchar_t* s, const std::vector<WcToken>& tokens) {
    size_t ti = 0;
    const wchar_t* starText = nullptr;
    size_t starToken = 0;
    while (*s != L'\0') {
        if (ti < tokens.size() && tokens[ti].kind == WcToken::Star) {
            starToken = ++ti;
            starText = s;
        } else if (ti < tokens.size() && tokenMatches(tokens[ti], *s)) {
            ++ti;
            ++s;
        } else if (starText != nullptr) {
            ti = starToken;
            s = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == WcToken::Star)
        ++ti;
    return ti == tokens.size();
}

}  // namespace

int acutWcMatch(const ACHAR* string, const ACHAR* pattern) {
    if (string == nullptr || pattern == nullptr)
        return RTERROR;
    // A comma separates alternatives; a back-quoted comma is literal.
    const wchar_t* start = pattern;
    for (const wchar_t* p = pattern;; ++p) {
        if (*p == L'`' && p[1] != L'\0') {
            ++p;
            continue;
        }
        if (*p == L',' || *p == L'\0') {
            const wchar_t* begin = start;
            bool negate = false;
            if (begin < p && *begin == L'~') {
                negate = true;
                ++begin;
            }
            if (matchTokens(string, tokenize(begin, p)) != negate)
                return RTNORM;
            if (*p == L'\0')
                break;
            start = p + 1;
        }
    }
    return RTERROR;
}
