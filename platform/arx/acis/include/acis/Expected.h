// A value, or the reason there is none, in the spirit of LLVM's Expected:
// how the ACIS library hands back what it reads, builds and writes, so that
// a reason travels one way only, from the step that failed to the caller.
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
    T& operator*() { return m_value; }
    const T* operator->() const { return &m_value; }
    T* operator->() { return &m_value; }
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
