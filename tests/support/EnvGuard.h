// Keeps an environment variable for a scope: whatever the scope does to it,
// what was there before (set or not) is put back at its end.
#pragma once

#include <stdlib.h>

#include <string>

namespace testsupport {

class EnvGuard {
public:
    // Saves name and leaves it as it is.
    explicit EnvGuard(const char* name) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
    }
    // Saves name and sets it to value.
    EnvGuard(const char* name, const std::string& value) : EnvGuard(name) { Set(value); }
    ~EnvGuard() {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void Set(const std::string& value) const { ::setenv(m_name.c_str(), value.c_str(), 1); }
    void Unset() const { ::unsetenv(m_name.c_str()); }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

}  // namespace testsupport
