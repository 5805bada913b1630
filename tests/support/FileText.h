// A whole file as bytes, and bytes as a whole file, for tests that look at
// what was written.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testsupport
