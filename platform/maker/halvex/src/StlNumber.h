// Exact decimal-to-float parsing with a fast path for the short decimals
// that STL files hold.
#ifndef HALVEX_STLNUMBER_H
#define HALVEX_STLNUMBER_H

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace halvex {

// Parses a float at [p, end) as std::from_chars does (correctly rounded, no
// leading '+'), returning the end of the number or nullptr when there is none,
// and outOfRange for a value beyond float's range. A value too small for a
// float reads as zero.
//
// Fast path (Clinger): a mantissa of at most 2^53 and a power of ten of at
// most 22 are exact doubles, so one multiplication or division rounds the
// value correctly to double. Rounding that double to float is then correct
// unless it lies exactly halfway between two floats; only then, and for every
// other form, std::from_chars decides.
static inline const char* ParseFloat(const char* p, const char* end, float& value,
                                     bool& outOfRange) {
    static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    outOfRange = false;
    const char* s = p;
    bool negative = false;
    if (s < end && *s == '-') {
        negative = true;
        ++s;
    }
    std::uint64_t mantissa = 0;
    const char* q = s;
    while (q < end && static_cast<unsigned>(*q - '0') < 10) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        ++q;
    }
    int digits = static_cast<int>(q - s), scale = 0;
    if (q < end && *q == '.') {
        ++q;
        const char* f = q;
        while (q < end && static_cast<unsigned>(*q - '0') < 10) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
            ++q;
        }
        scale = static_cast<int>(q - f);
        digits += scale;
    }
    bool any = digits > 0;
    int exponent = 0;
    // 19 digits cannot overflow the mantissa; its size is checked below.
    bool fast = any && digits <= 19;
    if (fast && q < end && (*q == 'e' || *q == 'E')) {
        const char* x = q + 1;
        bool eneg = false;
        if (x < end && (*x == '-' || *x == '+'))
            eneg = *x++ == '-';
        const char* xd = x;
        while (x < end && static_cast<unsigned>(*x - '0') < 10 && exponent < 1000)
            exponent = exponent * 10 + (*x++ - '0');
        if (x == xd || (x < end && static_cast<unsigned>(*x - '0') < 10)) {
            fast = false;
        } else {
            if (eneg)
                exponent = -exponent;
            q = x;
        }
    }
    int e10 = exponent - scale;
    if (fast && e10 >= -22 && e10 <= 22 && mantissa <= (1ull << 53) &&
        (q == end || (*q != 'e' && *q != 'E' && *q != '.'))) {
        double d = static_cast<double>(mantissa);
        d = e10 < 0 ? d / kPow10[-e10] : d * kPow10[e10];
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        // Exactly halfway between two floats: the low 29 of the double's 52
        // fraction bits are 1 followed by zeros (normal floats only here).
        if ((bits & 0x1FFFFFFFull) != 0x10000000ull) {
            float f = static_cast<float>(d);
            value = negative ? -f : f;
            return q;
        }
    }
    auto r = std::from_chars(p, end, value);
    if (r.ec == std::errc::invalid_argument)
        return nullptr;
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; the C library tells a value too
        // small for a float (it reads as zero) from one too large.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        value = static_cast<float>(strtod_l(std::string(p, r.ptr).c_str(), nullptr, c));
        outOfRange = !std::isfinite(value);
    }
    return r.ptr;
}

}  // namespace halvex

#endif
