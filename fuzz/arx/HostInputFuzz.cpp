// Whatever text reaches the host — commands and answers typed or scripted,
// keyword lists, wild-card patterns, menu files — it answers with a status and
// a message, never a crash or a hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "acrxhost.h"
#include "adslib.h"
#include <winplat/strconv.h>

namespace {

std::vector<std::wstring> lines(const std::wstring& text) {
    std::vector<std::wstring> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    AcHost& host = AcHost::instance();
    host.reset();
    std::wstring text =
        winplat::FromUtf8(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::vector<std::wstring> parts = lines(text);

    switch (data[0] % 4) {
        case 0:  // the command loop
            host.queueInput(parts);
            host.runInput();
            break;
        case 1: {  // a pattern and the strings it is matched against
            for (size_t i = 1; i < parts.size(); ++i)
                acutWcMatch(parts[i].c_str(), parts[0].c_str());
            break;
        }
        case 2: {  // a keyword list, then the answers typed at its prompt
            host.queueInput(std::vector<std::wstring>(parts.begin() + 1, parts.end()));
            acedInitGet(data[0] >> 2, parts[0].c_str());
            ACHAR answer[512];
            acedGetKword(L"? ", answer);
            ads_real real;
            acedInitGet(data[0] >> 2, parts[0].c_str());
            acedGetReal(L"? ", &real);
            ads_point pt;
            acedGetPoint(nullptr, L"? ", pt);
            break;
        }
        case 3: {  // a menu file, then menu commands
            char path[] = "/tmp/host_input_fuzz_XXXXXX";
            int fd = mkstemp(path);
            if (fd < 0)
                return 0;
            std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
            if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
                close(fd);
                unlink(path);
                return 0;
            }
            close(fd);
            std::wstring wpath = winplat::FromUtf8(path);
            acedCommand(RTSTR, L"_menuload", RTSTR, wpath.c_str(), RTNONE);
            for (const std::wstring& line : parts)
                acedMenuCmd(line.c_str());
            unlink(path);
            break;
        }
    }
    return 0;
}
