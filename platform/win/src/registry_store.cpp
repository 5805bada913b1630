#include "registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <set>
#include <sstream>

#include "winplat/atomicfile.h"
#include "winplat/registry.h"
#include "winplat/strconv.h"

namespace winplat::regstore {

namespace {

const char kHeader[] = "TRIVANE-REGISTRY 1";
const std::size_t kMaxStore = 64u << 20;  // far beyond any real store

std::string g_overridePath;
std::set<std::string> g_reported;

std::string DefaultPath() {
    if (const char* p = std::getenv("TRIVANE_REGISTRY"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/trivane/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/trivane/registry";
}

void Report(const std::string& path, const std::string& message) {
    if (g_reported.insert(path).second)
        std::fprintf(stderr, "registry store %s: %s\n", path.c_str(), message.c_str());
}

std::string Escape(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\\' || c == '"')
            r += '\\', r += c;
        else if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else
            r += c;
    }
    return r;
}

// Reads a quoted string at s[pos] (pos at the opening quote); false on bad syntax.
bool Unquote(const std::string& s, std::size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= s.size())
                return false;
            c = s[pos];
            if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
            else if (c != '\\' && c != '"')
                return false;
        }
        out += c;
    }
    return false;
}

}  // namespace

std::vector<BYTE> WideBytes(const std::wstring& s) {
    std::vector<BYTE> data((s.size() + 1) * sizeof(wchar_t));
    std::memcpy(data.data(), s.c_str(), data.size());
    return data;
}

std::wstring BytesWide(const std::vector<BYTE>& data) {
    std::wstring s(data.size() / sizeof(wchar_t), L'\0');
    if (!s.empty())
        std::memcpy(&s[0], data.data(), s.size() * sizeof(wchar_t));
    const auto nul = s.find(L'\0');
    if (nul != std::wstring::npos)
        s.resize(nul);
    return s;
}

namespace {

bool ParseValue(const std::string& text, Value& v) {
    if (text.rfind("dword:", 0) == 0) {
        const std::string hex = text.substr(6);
        if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        const DWORD d = static_cast<DWORD>(std::strtoul(hex.c_str(), nullptr, 16));
        v.type = REG_DWORD;
        v.data.resize(sizeof d);
        std::memcpy(v.data.data(), &d, sizeof d);
        return true;
    }
    if (!text.empty() && text[0] == '"') {
        std::size_t pos = 0;
        std::string s;
        if (!Unquote(text, pos, s) || pos != text.size())
            return false;
        v.type = REG_SZ;
        v.data = WideBytes(winplat::FromUtf8(s));
        return true;
    }
    if (text.rfind("hex(", 0) == 0) {
        const auto close = text.find("):");
        if (close == std::string::npos)
            return false;
        char* end = nullptr;
        v.type = static_cast<DWORD>(std::strtoul(text.c_str() + 4, &end, 16));
        if (end != text.c_str() + close)
            return false;
        v.data.clear();
        std::string bytes = text.substr(close + 2);
        std::istringstream in(bytes);
        std::string b;
        while (std::getline(in, b, ',')) {
            if (b.size() != 2 || b.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return false;
            v.data.push_back(static_cast<BYTE>(std::strtoul(b.c_str(), nullptr, 16)));
        }
        return true;
    }
    return false;
}

std::string FormatValue(const Value& v) {
    char buf[16];
    if (v.type == REG_DWORD && v.data.size() == sizeof(DWORD)) {
        DWORD d;
        std::memcpy(&d, v.data.data(), sizeof d);
        std::snprintf(buf, sizeof buf, "%08x", d);
        return std::string("dword:") + buf;
    }
    if (v.type == REG_SZ)
        return "\"" + Escape(winplat::ToUtf8(BytesWide(v.data))) + "\"";
    std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
    std::string r = buf;
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
        r += buf;
    }
    return r;
}

// The whole file, or false with errno: a store that exists but cannot be
// read (permission, a folder, a read error) is never taken for an empty one.
bool ReadWhole(const std::string& path, std::string& text, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || text.size() + static_cast<std::size_t>(n) > kMaxStore) {
            const int err = n < 0 ? errno : EFBIG;
            ::close(fd);
            errno = err;
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

int MakeParentDirs(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return -1;
    }
    return 0;
}

}  // namespace

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::string Path() { return g_overridePath.empty() ? DefaultPath() : g_overridePath; }

std::wstring Lower(const std::wstring& s) {
    std::wstring r(s);
    for (auto& c : r)
        c = static_cast<wchar_t>(std::towlower(c));
    return r;
}

Store Load(const std::string& path) {
    Store store;
    std::string text;
    bool missing = false;
    if (!ReadWhole(path, text, missing)) {
        if (!missing) {
            store.state = Store::State::Unreadable;
            store.why = std::strerror(errno);
        }
        return store;
    }
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    Key* current = nullptr;
    auto fail = [&](const std::string& why) {
        store.keys.clear();
        store.state = Store::State::Damaged;
        store.why = "line " + std::to_string(lineNo) + ": " + why;
        return store;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1) {
            if (line != kHeader)
                return fail("not a registry store");
            continue;
        }
        if (line.empty())
            continue;
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 3)
                return fail("bad key line");
            const std::wstring name = winplat::FromUtf8(line.substr(1, line.size() - 2));
            Key& k = store.keys[Lower(name)];
            k.name = name;
            current = &k;
            continue;
        }
        if (!current)
            return fail("value outside a key");
        Value v;
        std::size_t pos = 0;
        std::string name;
        if (line[0] == '@') {
            pos = 1;
        } else if (!Unquote(line, pos, name)) {
            return fail("bad value name");
        }
        if (pos >= line.size() || line[pos] != '=')
            return fail("missing '='");
        if (!ParseValue(line.substr(pos + 1), v))
            return fail("bad value data");
        v.name = winplat::FromUtf8(name);
        current->values[Lower(v.name)] = v;
    }
    if (lineNo == 0)
        return fail("empty file");
    return store;
}

Store LoadForRead(const std::string& path) {
    Store store = Load(path);
    if (store.state == Store::State::Damaged)
        Report(path, "damaged (" + store.why + "); its values read as absent");
    else if (store.state == Store::State::Unreadable)
        Report(path, "cannot be read (" + store.why +
                         "); its values read as absent and it is not written");
    return store;
}

LONG LoadForWrite(const std::string& path, Store& store) {
    store = Load(path);
    if (store.state == Store::State::Unreadable) {
        Report(path, "cannot be read (" + store.why +
                         "); its values read as absent and it is not written");
        return ERROR_CANTREAD;
    }
    if (store.state == Store::State::Ok)
        return ERROR_SUCCESS;
    std::string aside = path + ".damaged";
    for (int n = 1; access(aside.c_str(), F_OK) == 0; ++n)
        aside = path + ".damaged." + std::to_string(n);
    if (rename(path.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr, "registry store %s: damaged and cannot be kept aside; not written\n",
                     path.c_str());
        return ERROR_REGISTRY_CORRUPT;
    }
    std::fprintf(stderr, "registry store %s: damaged (%s); kept as %s, starting a new store\n",
                 path.c_str(), store.why.c_str(), aside.c_str());
    g_reported.insert(path);
    store = Store();
    return ERROR_SUCCESS;
}

LONG Save(const std::string& path, const Store& store) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& kv : store.keys) {
        text += "\n[" + winplat::ToUtf8(kv.second.name) + "]\n";
        for (const auto& vv : kv.second.values) {
            const Value& v = vv.second;
            text +=
                v.name.empty() ? std::string("@") : "\"" + Escape(winplat::ToUtf8(v.name)) + "\"";
            text += "=" + FormatValue(v) + "\n";
        }
    }
    if (MakeParentDirs(path) != 0)
        return ERROR_CANTWRITE;
    winplat::AtomicFile file;
    if (!file.Open(path, 0600) || !file.Write(text) || !file.Commit())
        return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}

Lock::Lock(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    MakeParentDirs(path);
    m_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0)
        while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

Lock::~Lock() {
    if (m_fd >= 0)
        close(m_fd);  // releases the lock
}

}  // namespace winplat::regstore

namespace winplat {

void SetRegistryStorePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(regstore::Mutex());
    regstore::g_overridePath = path;
    regstore::g_reported.erase(regstore::Path());
}

std::string GetRegistryStorePath() {
    std::lock_guard<std::mutex> lock(regstore::Mutex());
    return regstore::Path();
}

}  // namespace winplat
