// arxhost: the host program. Loads modules, opens a drawing, then runs the
// commands and answers of a script or of standard input.
//
//   arxhost [-l MODULE]... [-s SCRIPT] [DRAWING.dxf]
//
// Without -l it loads Trivane_VC80.arx from its own folder. Input is one answer
// a line: an empty line is Enter, "^C" cancels, and in a script a line that
// starts with ';' is a comment. Exits 0 when the input ends, 1 when a module
// or the drawing cannot be loaded, 2 on a bad command line.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "acedads.h"
#include "acrxhost.h"
#include <winplat/strconv.h>

namespace {

void usage() { std::fprintf(stderr, "usage: arxhost [-l MODULE]... [-s SCRIPT] [DRAWING.dxf]\n"); }

std::string ownFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    std::string self(path);
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::wstring> modules;
    std::wstring script, drawing;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-l" || arg == "-s") && i + 1 < argc) {
            std::wstring value = winplat::FromNativeText(argv[++i]);
            if (arg == "-l")
                modules.push_back(value);
            else
                script = value;
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            usage();
            return 2;
        } else if (drawing.empty()) {
            drawing = winplat::FromNativeText(arg);
        } else {
            usage();
            return 2;
        }
    }
    if (modules.empty())
        modules.push_back(winplat::FromNativeText(ownFolder() + "/Trivane_VC80.arx"));

    AcHost& host = AcHost::instance();
    host.setEcho(true);

    int status = 0;
    for (const std::wstring& module : modules) {
        if (!host.loadModule(module)) {
            std::fprintf(stderr, "arxhost: cannot load module %s\n",
                         winplat::ToNativeText(module).c_str());
            status = 1;
            break;
        }
    }

    if (status == 0 && !drawing.empty()) {
        if (!host.hasHostCommand(L"_dxfin")) {
            host.print(L"DXF import is unavailable in this host.\n");
            std::fprintf(stderr, "arxhost: cannot open %s: no DXF import\n",
                         winplat::ToNativeText(drawing).c_str());
            status = 1;
        } else if (acedCommand(RTSTR, L"_dxfin", RTSTR, drawing.c_str(), RTNONE) != RTNORM) {
            std::fprintf(stderr, "arxhost: cannot open %s\n",
                         winplat::ToNativeText(drawing).c_str());
            status = 1;
        }
    }

    if (status == 0) {
        if (!script.empty()) {
            if (!host.setScript(script)) {
                std::fprintf(stderr, "arxhost: cannot open script %s\n",
                             winplat::ToNativeText(script).c_str());
                status = 1;
            }
        } else {
            host.setTerminal(isatty(STDIN_FILENO) != 0);
        }
    }

    if (status == 0)
        host.runInput();
    // Modules first, then the drawing: what is left after that is a leak.
    host.shutdown();
    std::fflush(stdout);
    return status;
}
