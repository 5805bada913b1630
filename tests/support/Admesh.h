// What admesh, an independent STL reader, says of a file. admesh is a test
// dependency (scripts/setup.sh installs it; the build refuses to configure the
// tests without it), so a test that needs it never skips.
#pragma once

#include <cstdio>
#include <regex>
#include <string>

namespace testsupport {

struct AdmeshReport {
    bool read = false;  // admesh ran, exited 0 and counted the facets
    long facets = -1;
    long disconnected = -1;  // facets with an edge not shared
    long parts = -1;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    double volume = 0;
    std::string output;  // everything admesh printed, for failure messages
};

inline AdmeshReport ReadWithAdmesh(const std::string& stlPath) {
    AdmeshReport report;
    std::string quoted;
    for (char c : stlPath)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string command = std::string(TRIVANE_ADMESH) + " '" + quoted + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return report;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        report.output.append(buffer, n);
    if (::pclose(pipe) != 0)
        return report;

    const std::string& out = report.output;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(Number of facets\s*:\s*(\d+))")))
        report.facets = std::stol(m[1]);
    if (std::regex_search(out, m, std::regex(R"(Total disconnected facets\s*:\s*(\d+))")))
        report.disconnected = std::stol(m[1]);
    if (std::regex_search(out, m, std::regex(R"(Number of parts\s*:\s*(\d+))")))
        report.parts = std::stol(m[1]);
    if (std::regex_search(out, m, std::regex(R"(Volume\s*:\s*(\S+))")))
        report.volume = std::stod(m[1]);
    const char axes[] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i) {
        const std::regex range(std::string("Min ") + axes[i] + R"( =\s*(\S+), Max )" + axes[i] +
                               R"( =\s*(\S+))");
        if (std::regex_search(out, m, range)) {
            report.min[i] = std::stod(m[1]);
            report.max[i] = std::stod(m[2]);
        }
    }
    report.read = report.facets >= 0;
    return report;
}

}  // namespace testsupport
