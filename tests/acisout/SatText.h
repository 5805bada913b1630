// Reading back what the SAT writer wrote, as far as the tests look into it:
// the records by type name.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace acisouttest {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Record names after the three header lines, up to End-of-ACIS-data.
inline std::vector<std::string> RecordNames(const std::string& sat) {
    std::istringstream in(sat);
    std::string line;
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {
    }
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < rest.size()) {
        std::size_t end = rest.find(" #", at);
        std::string record =
            rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::istringstream r(record);
        std::string name;
        r >> name;
        if (name.empty() || name.rfind("End-of-ACIS-data", 0) == 0)
            break;
        names.push_back(name);
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return names;
}

inline std::map<std::string, int> Census(const std::string& sat) {
    std::map<std::string, int> n;
    for (const std::string& name : RecordNames(sat))
        ++n[name];
    return n;
}

}  // namespace acisouttest
