// A value, or the reason there is none, in the spirit of LLVM's Expected:
// what the ACIS code's steps hand back where a plain flag would need a
// sentinel value or a separate error string. Internal to the library.
#pragma once

#include <string>
#include <utility>

namespace acis {

template <class T>
class Expected {
public:
    Expected(T value) : m_value(std::move(value)), m_ok(true) {}
    static Expected Failure(std::string why) {
        Expected e;
        e.m_why = std::move(why);
        return e;
    }

    explicit operator bool() const { return m_ok; }
    const T& operator*() const { return m_value; }
    // Why there is no value; empty when there is one.
    const std::string& Why() const { return m_why; }
    // The value into `out`, or false (and `out` as it was) when there is none.
    bool Into(T& out) const {
        if (m_ok)
            out = m_value;
        return m_ok;
    }

private:
    Expected() = default;

    T m_value{};
    bool m_ok = false;
    std::string m_why;
};

}  // namespace acis
