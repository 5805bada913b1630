// Sets or unsets an environment variable for a scope and puts back what was
// there before, set or not.
#pragma once

#include <stdlib.h>

#include <string>

namespace testsupport {

class EnvGuard {
public:
    // Sets name to value.
    EnvGuard(const char* name, const std::string& value) : EnvGuard(name) { ::setenv(name, value.c_str(), 1); }
    // Unsets name.
    explicit EnvGuard(const char* name) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        ::unsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

}  // namespace testsupport
