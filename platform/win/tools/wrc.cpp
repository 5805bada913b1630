// wrc: compiles the resource-script subset the module uses into C++ tables.
//
//   wrc INPUT.rc -o OUTPUT.cpp [-n NAME] [-I DIR]...
//
// Understood: #include "file" (<...> of the SDK headers is taken as read: their
// constants are built in), #define, #undef, #ifdef, #ifndef, #if with
// defined(), #else, #endif, #pragma; LANGUAGE; DIALOG/DIALOGEX with STYLE,
// EXSTYLE, CAPTION, FONT and the controls CONTROL, LTEXT, RTEXT, CTEXT,
// PUSHBUTTON, DEFPUSHBUTTON, AUTORADIOBUTTON, RADIOBUTTON, CHECKBOX,
// AUTOCHECKBOX, GROUPBOX, EDITTEXT; STRINGTABLE; VERSIONINFO. Anything else
// stops the build with the file and line.
//
// The generated file registers the tables under the HINSTANCE of the module it
// is linked into, at static initialisation, and unregisters them at unload.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "windows.h"
#include "commctrl.h"

namespace {

// The SDK's constants that resource scripts name, taken from our own headers.
#define K(name) \
    { #name, static_cast < long long>(name) }
const std::map<std::string, long long> kBuiltins = {
    K(WS_OVERLAPPED),
    K(WS_POPUP),
    K(WS_CHILD),
    K(WS_MINIMIZE),
    K(WS_VISIBLE),
    K(WS_DISABLED),
    K(WS_CLIPSIBLINGS),
    K(WS_CLIPCHILDREN),
    K(WS_MAXIMIZE),
    K(WS_CAPTION),
    K(WS_BORDER),
    K(WS_DLGFRAME),
    K(WS_VSCROLL),
    K(WS_HSCROLL),
    K(WS_SYSMENU),
    K(WS_THICKFRAME),
    K(WS_GROUP),
    K(WS_TABSTOP),
    K(WS_MINIMIZEBOX),
    K(WS_MAXIMIZEBOX),
    K(WS_EX_DLGMODALFRAME),
    K(WS_EX_NOPARENTNOTIFY),
    K(WS_EX_TOPMOST),
    K(WS_EX_TRANSPARENT),
    K(WS_EX_TOOLWINDOW),
    K(WS_EX_WINDOWEDGE),
    K(WS_EX_CLIENTEDGE),
    K(WS_EX_CONTEXTHELP),
    K(WS_EX_STATICEDGE),
    K(DS_ABSALIGN),
    K(DS_SYSMODAL),
    K(DS_LOCALEDIT),
    K(DS_SETFONT),
    K(DS_MODALFRAME),
    K(DS_NOIDLEMSG),
    K(DS_SETFOREGROUND),
    K(DS_3DLOOK),
    K(DS_FIXEDSYS),
    K(DS_NOFAILCREATE),
    K(DS_CONTROL),
    K(DS_CENTER),
    K(DS_CENTERMOUSE),
    K(DS_CONTEXTHELP),
    K(DS_SHELLFONT),
    K(BS_PUSHBUTTON),
    K(BS_DEFPUSHBUTTON),
    K(BS_CHECKBOX),
    K(BS_AUTOCHECKBOX),
    K(BS_RADIOBUTTON),
    K(BS_3STATE),
    K(BS_AUTO3STATE),
    K(BS_GROUPBOX),
    K(BS_USERBUTTON),
    K(BS_AUTORADIOBUTTON),
    K(BS_PUSHBOX),
    K(BS_OWNERDRAW),
    K(BS_LEFTTEXT),
    K(BS_TEXT),
    K(BS_LEFT),
    K(BS_RIGHT),
    K(BS_CENTER),
    K(BS_TOP),
    K(BS_BOTTOM),
    K(BS_VCENTER),
    K(BS_MULTILINE),
    K(BS_FLAT),
    K(SS_LEFT),
    K(SS_CENTER),
    K(SS_RIGHT),
    K(SS_ICON),
    K(SS_BLACKRECT),
    K(SS_GRAYRECT),
    K(SS_WHITERECT),
    K(SS_BLACKFRAME),
    K(SS_GRAYFRAME),
    K(SS_WHITEFRAME),
    K(SS_SIMPLE),
    K(SS_LEFTNOWORDWRAP),
    K(SS_ETCHEDHORZ),
    K(SS_ETCHEDVERT),
    K(SS_ETCHEDFRAME),
    K(SS_NOPREFIX),
    K(SS_NOTIFY),
    K(SS_CENTERIMAGE),
    K(SS_SUNKEN),
    K(ES_LEFT),
    K(ES_CENTER),
    K(ES_RIGHT),
    K(ES_MULTILINE),
    K(ES_UPPERCASE),
    K(ES_LOWERCASE),
    K(ES_PASSWORD),
    K(ES_AUTOVSCROLL),
    K(ES_AUTOHSCROLL),
    K(ES_NOHIDESEL),
    K(ES_READONLY),
    K(ES_WANTRETURN),
    K(ES_NUMBER),
    K(TBS_AUTOTICKS),
    K(TBS_VERT),
    K(TBS_HORZ),
    K(TBS_TOP),
    K(TBS_BOTTOM),
    K(TBS_LEFT),
    K(TBS_RIGHT),
    K(TBS_BOTH),
    K(TBS_NOTICKS),
    K(TBS_ENABLESELRANGE),
    K(TBS_FIXEDLENGTH),
    K(TBS_NOTHUMB),
    K(TBS_TOOLTIPS),
    K(IDOK),
    K(IDCANCEL),
    K(IDABORT),
    K(IDRETRY),
    K(IDIGNORE),
    K(IDYES),
    K(IDNO),
    K(IDCLOSE),
    K(IDHELP),
    K(IDC_STATIC),
    {"VS_VERSION_INFO", 1},
    {"VS_FF_DEBUG", 1},
    {"VS_FF_PRERELEASE", 2},
    {"VS_FF_PATCHED", 4},
    {"VS_FF_PRIVATEBUILD", 8},
    {"VS_FF_INFOINFERRED", 0x10},
    {"VS_FF_SPECIALBUILD", 0x20},
    {"VS_FFI_FILEFLAGSMASK", 0x3F},
    {"VOS_UNKNOWN", 0},
    {"VOS_NT", 0x40000},
    {"VOS__WINDOWS32", 4},
    {"VOS_NT_WINDOWS32", 0x40004},
    {"VFT_UNKNOWN", 0},
    {"VFT_APP", 1},
    {"VFT_DLL", 2},
    {"VFT2_UNKNOWN", 0},
    {"LANG_NEUTRAL", 0},
    {"LANG_ENGLISH", 9},
    {"SUBLANG_NEUTRAL", 0},
    {"SUBLANG_DEFAULT", 1},
    {"SUBLANG_ENGLISH_US", 1},
};
#undef K

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- Preprocessing: lines with their origin, macros applied later by the parser.

struct Line {
    std::string file;
    int number;
    std::string text;
};

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> includeDirs)
        : m_includeDirs(std::move(includeDirs)) {}

    void Run(const std::string& path, std::vector<Line>& out) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw Error(path + ": cannot open");
        if (++m_depth > 16)
            throw Error(path + ": #include nested too deeply");
        const std::string folder =
            path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
        std::string raw;
        int number = 0;
        std::vector<bool> active{true};  // stack of #if states
        std::vector<bool> taken;         // whether a branch of each #if was taken
        bool inComment = false;
        while (std::getline(in, raw)) {
            ++number;
            if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
                raw.erase(0, 3);
            std::string text = StripComments(raw, inComment);
            while (!text.empty() && text.back() == '\\' && std::getline(in, raw)) {
                ++number;
                text.pop_back();
                text += StripComments(raw, inComment);
            }
            const std::string t = Trim(text);
            const std::string where = path + ":" + std::to_string(number);
            if (!t.empty() && t[0] == '#') {
                std::istringstream d(t.substr(1));
                std::string directive;
                d >> directive;
                std::string rest;
                std::getline(d, rest);
                rest = Trim(rest);
                const bool on = active.back();
                if (directive == "ifdef" || directive == "ifndef") {
                    const bool def = m_defines.count(rest) || kBuiltins.count(rest);
                    const bool cond = directive == "ifdef" ? def : !def;
                    active.push_back(on && cond);
                    taken.push_back(cond);
                } else if (directive == "if") {
                    const bool cond = EvalIf(rest, where);
                    active.push_back(on && cond);
                    taken.push_back(cond);
                } else if (directive == "elif") {
                    if (taken.empty())
                        throw Error(where + ": #elif without #if");
                    const bool cond = !taken.back() && EvalIf(rest, where);
                    active.back() = active[active.size() - 2] && cond;
                    taken.back() = taken.back() || cond;
                } else if (directive == "else") {
                    if (taken.empty())
                        throw Error(where + ": #else without #if");
                    active.back() = active[active.size() - 2] && !taken.back();
                    taken.back() = true;
                } else if (directive == "endif") {
                    if (taken.empty())
                        throw Error(where + ": #endif without #if");
                    active.pop_back();
                    taken.pop_back();
                } else if (!on) {
                    // skipped
                } else if (directive == "define") {
                    std::istringstream dd(rest);
                    std::string name;
                    dd >> name;
                    if (name.empty() || name.find('(') != std::string::npos)
                        throw Error(where + ": only object-like #define is supported");
                    std::string value;
                    std::getline(dd, value);
                    m_defines[name] = Trim(value);
                } else if (directive == "undef") {
                    m_defines.erase(rest);
                } else if (directive == "include") {
                    Include(rest, folder, where, out);
                } else if (directive == "pragma") {
                    // code_page and the like: the script is UTF-8.
                } else {
                    throw Error(where + ": unsupported directive #" + directive);
                }
                out.push_back({path, number, std::string()});
                continue;
            }
            out.push_back({path, number, active.back() ? text : std::string()});
        }
        if (active.size() != 1)
            throw Error(path + ": missing #endif");
        --m_depth;
    }

    const std::map<std::string, std::string>& Defines() const { return m_defines; }

private:
    static std::string StripComments(const std::string& s, bool& inComment) {
        std::string out;
        bool inString = false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (inComment) {
                if (s.compare(i, 2, "*/") == 0) {
                    inComment = false;
                    ++i;
                }
                continue;
            }
            if (s[i] == '"')
                inString = !inString;
            if (!inString && s.compare(i, 2, "//") == 0)
                break;
            if (!inString && s.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
                continue;
            }
            out += s[i];
        }
        return out;
    }

    bool EvalIf(std::string expr, const std::string& where) {
        // defined(X) / defined X become 1 or 0; then names are looked up; the
        // rest is a small || && ! == expression over integers.
        std::string e;
        for (std::size_t i = 0; i < expr.size();) {
            if (expr.compare(i, 7, "defined") == 0 &&
                (i + 7 >= expr.size() || !std::isalnum(static_cast<unsigned char>(expr[i + 7])))) {
                i += 7;
                while (i < expr.size() && (expr[i] == ' ' || expr[i] == '('))
                    ++i;
                std::string name;
                while (i < expr.size() &&
                       (std::isalnum(static_cast<unsigned char>(expr[i])) || expr[i] == '_'))
                    name += expr[i++];
                while (i < expr.size() && (expr[i] == ' ' || expr[i] == ')'))
                    ++i;
                e += m_defines.count(name) || kBuiltins.count(name) ? " 1 " : " 0 ";
            } else {
                e += expr[i++];
            }
        }
        std::size_t pos = 0;
        const long long v = Or(e, pos, where);
        return v != 0;
    }

    long long Or(const std::string& e, std::size_t& p, const std::string& w) {
        long long v = And(e, p, w);
        while (Skip(e, p), e.compare(p, 2, "||") == 0) {
            p += 2;
            const long long r = And(e, p, w);
            v = v || r;
        }
        return v;
    }
    long long And(const std::string& e, std::size_t& p, const std::string& w) {
        long long v = Cmp(e, p, w);
        while (Skip(e, p), e.compare(p, 2, "&&") == 0) {
            p += 2;
            const long long r = Cmp(e, p, w);
            v = v && r;
        }
        return v;
    }
    long long Cmp(const std::string& e, std::size_t& p, const std::string& w) {
        long long v = Unary(e, p, w);
        Skip(e, p);
        if (e.compare(p, 2, "==") == 0) {
            p += 2;
            return v == Unary(e, p, w);
        }
        if (e.compare(p, 2, "!=") == 0) {
            p += 2;
            return v != Unary(e, p, w);
        }
        return v;
    }
    long long Unary(const std::string& e, std::size_t& p, const std::string& w) {
        Skip(e, p);
        if (p < e.size() && e[p] == '!') {
            ++p;
            return !Unary(e, p, w);
        }
        if (p < e.size() && e[p] == '(') {
            ++p;
            const long long v = Or(e, p, w);
            Skip(e, p);
            if (p >= e.size() || e[p] != ')')
                throw Error(w + ": missing ')' in #if");
            ++p;
            return v;
        }
        std::string tok;
        while (p < e.size() && (std::isalnum(static_cast<unsigned char>(e[p])) || e[p] == '_'))
            tok += e[p++];
        if (tok.empty())
            throw Error(w + ": bad #if expression");
        if (std::isdigit(static_cast<unsigned char>(tok[0])))
            return std::stoll(tok, nullptr, 0);
        auto it = m_defines.find(tok);
        if (it != m_defines.end()) {
            try {
                return std::stoll(it->second, nullptr, 0);
            } catch (...) {
                return 0;
            }
        }
        auto b = kBuiltins.find(tok);
        return b == kBuiltins.end() ? 0 : b->second;  // an unknown name is 0, as in C
    }
    static void Skip(const std::string& e, std::size_t& p) {
        while (p < e.size() && (e[p] == ' ' || e[p] == '\t'))
            ++p;
    }

    void Include(const std::string& spec, const std::string& folder, const std::string& where,
                 std::vector<Line>& out) {
        if (spec.size() < 2)
            throw Error(where + ": bad #include");
        const std::string name = spec.substr(1, spec.size() - 2);
        if (spec[0] == '<') {
            // The SDK's headers: their constants are built in.
            return;
        }
        if (spec[0] != '"' || spec.back() != '"')
            throw Error(where + ": bad #include");
        std::vector<std::string> dirs{folder};
        dirs.insert(dirs.end(), m_includeDirs.begin(), m_includeDirs.end());
        for (const auto& d : dirs) {
            const std::string candidate = d + "/" + name;
            if (std::ifstream(candidate)) {
                Run(candidate, out);
                return;
            }
        }
        // winres.h, afxres.h: the SDK's again.
        if (name == "winres.h" || name == "afxres.h" || name == "windows.h" ||
            name == "commctrl.h" || name == "winresrc.h" || name == "verrsrc.h")
            return;
        throw Error(where + ": cannot find \"" + name + "\"");
    }

    std::vector<std::string> m_includeDirs;
    std::map<std::string, std::string> m_defines;
    int m_depth = 0;
};

// ---- Tokens over the preprocessed lines.

enum class Tok { Name, Number, String, Punct, End };

struct Token {
    Tok kind;
    std::string text;  // names upper-cased are compared by the parser as keywords
    std::string str;   // decoded UTF-8 text of a string
    long long number = 0;
    std::string where;
};

class Lexer {
public:
    Lexer(const std::vector<Line>& lines, const std::map<std::string, std::string>& defines)
        : m_defines(defines) {
        for (const auto& l : lines)
            Scan(l.text, l.file + ":" + std::to_string(l.number), 0);
        m_tokens.push_back(
            {Tok::End, "", "", 0, lines.empty() ? "" : lines.back().file + ": end of file"});
    }

    const Token& Peek(std::size_t ahead = 0) const {
        const std::size_t i = m_pos + ahead;
        return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
    }
    Token Next() {
        const Token t = Peek();
        if (m_pos < m_tokens.size() - 1)
            ++m_pos;
        return t;
    }
    bool IsKeyword(const char* kw, std::size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == Tok::Name && Upper(t.text) == kw;
    }
    bool IsPunct(const char* p) const { return Peek().kind == Tok::Punct && Peek().text == p; }
    void Expect(const char* p) {
        if (!IsPunct(p))
            throw Error(Peek().where + ": expected '" + p + "' before '" + Peek().text + "'");
        Next();
    }
    // BEGIN or '{'.
    bool IsBegin() const { return IsKeyword("BEGIN") || IsPunct("{"); }
    bool IsEnd() const { return IsKeyword("END") || IsPunct("}"); }
    static std::string Upper(std::string s) {
        for (auto& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

private:
    void Scan(const std::string& s, const std::string& where, int depth) {
        std::size_t i = 0;
        while (i < s.size()) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (std::isspace(c)) {
                ++i;
            } else if (c == '"' ||
                       ((c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"')) {
                if (c != '"')
                    ++i;
                Token t{Tok::String, "", "", 0, where};
                ++i;
                for (;;) {
                    if (i >= s.size())
                        throw Error(where + ": unterminated string");
                    if (s[i] == '"') {
                        if (i + 1 < s.size() && s[i + 1] == '"') {  // "" is a quote in rc
                            t.str += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (s[i] == '\\' && i + 1 < s.size()) {
                        const char e = s[i + 1];
                        i += 2;
                        switch (e) {
                            case 'n':
                                t.str += '\n';
                                break;
                            case 't':
                                t.str += '\t';
                                break;
                            case 'r':
                                t.str += '\r';
                                break;
                            case 'a':
                                t.str += '\b';
                                break;  // rc's \a is a backspace-free alert; keep as is
                            case '\\':
                                t.str += '\\';
                                break;
                            case '"':
                                t.str += '"';
                                break;
                            case '0':
                                t.str += '\0';
                                break;
                            default:
                                throw Error(where + ": unknown escape \\" + std::string(1, e));
                        }
                        continue;
                    }
                    t.str += s[i++];
                }
                t.text = "\"" + t.str + "\"";
                m_tokens.push_back(t);
            } else if (std::isdigit(c)) {
                std::size_t j = i;
                while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j]))))
                    ++j;
                std::string num = s.substr(i, j - i);
                while (!num.empty() && (num.back() == 'L' || num.back() == 'l' ||
                                        num.back() == 'U' || num.back() == 'u'))
                    num.pop_back();
                Token t{Tok::Number, s.substr(i, j - i), "", 0, where};
                try {
                    std::size_t used = 0;
                    t.number = std::stoll(num, &used, 0);
                    if (used != num.size())
                        throw Error("");
                } catch (...) {
                    throw Error(where + ": bad number " + t.text);
                }
                m_tokens.push_back(t);
                i = j;
            } else if (std::isalpha(c) || c == '_') {
                std::size_t j = i;
                while (j < s.size() &&
                       (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                    ++j;
                const std::string name = s.substr(i, j - i);
                auto it = m_defines.find(name);
                if (it != m_defines.end() && depth < 32)
                    Scan(it->second, where, depth + 1);  // macros expand to their tokens
                else
                    m_tokens.push_back({Tok::Name, name, "", 0, where});
                i = j;
            } else {
                m_tokens.push_back(
                    {Tok::Punct, std::string(1, static_cast<char>(c)), "", 0, where});
                ++i;
            }
        }
    }

    const std::map<std::string, std::string>& m_defines;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

// ---- The resource model.

struct Control {
    std::string className, text;
    long long id, style, exStyle, x, y, cx, cy;
};

struct Dialog {
    long long id;
    std::string caption;
    long long style = 0, exStyle = 0, x = 0, y = 0, cx = 0, cy = 0;
    long long pointSize = 0, weight = 0, italic = 0;
    std::string face;
    std::vector<Control> controls;
    std::string where;
};

struct Version {
    bool present = false;
    long long fileVersion[4] = {}, productVersion[4] = {};
    long long flagsMask = 0, flags = 0, os = 0, type = 0, subtype = 0;
    std::string block;
    std::vector<std::pair<std::string, std::string>> values;
    long long lang = 0, codePage = 0;
};

struct Script {
    std::vector<Dialog> dialogs;
    std::map<long long, std::string> strings;
    Version version;
};

class Parser {
public:
    explicit Parser(Lexer& lex) : m_lex(lex) {}

    Script Parse() {
        while (m_lex.Peek().kind != Tok::End) {
            if (m_lex.IsKeyword("LANGUAGE")) {
                m_lex.Next();
                Expr();
                m_lex.Expect(",");
                Expr();
            } else if (m_lex.IsKeyword("STRINGTABLE")) {
                m_lex.Next();
                StringTable();
            } else if (m_lex.IsKeyword("DIALOG", 1) || m_lex.IsKeyword("DIALOGEX", 1)) {
                DialogResource();
            } else if (m_lex.IsKeyword("VERSIONINFO", 1)) {
                VersionResource();
            } else {
                throw Error(m_lex.Peek().where + ": unsupported statement '" + m_lex.Peek().text +
                            "'");
            }
        }
        return std::move(m_script);
    }

private:
    // Options like DISCARDABLE and PRELOAD that may follow a resource's type.
    void SkipMemoryOptions() {
        while (m_lex.IsKeyword("DISCARDABLE") || m_lex.IsKeyword("PRELOAD") ||
               m_lex.IsKeyword("MOVEABLE") || m_lex.IsKeyword("PURE") ||
               m_lex.IsKeyword("LOADONCALL") || m_lex.IsKeyword("FIXED") ||
               m_lex.IsKeyword("IMPURE"))
            m_lex.Next();
    }

    long long Primary() {
        const Token t = m_lex.Next();
        if (t.kind == Tok::Number)
            return t.number;
        if (t.kind == Tok::Punct && t.text == "(") {
            const long long v = Expr();
            m_lex.Expect(")");
            return v;
        }
        if (t.kind == Tok::Punct && t.text == "-")
            return -Primary();
        if (t.kind == Tok::Punct && t.text == "~")
            return ~Primary();
        if (t.kind == Tok::Name) {
            auto b = kBuiltins.find(t.text);
            if (b != kBuiltins.end())
                return b->second;
            throw Error(t.where + ": unknown name '" + t.text + "'");
        }
        throw Error(t.where + ": expected a number before '" + t.text + "'");
    }

    long long Term() {
        long long v = Primary();
        while (m_lex.IsPunct("*") || m_lex.IsPunct("/")) {
            const bool mul = m_lex.Next().text == "*";
            const long long r = Primary();
            if (!mul && r == 0)
                throw Error(m_lex.Peek().where + ": division by zero");
            v = mul ? v * r : v / r;
        }
        return v;
    }

    long long Sum() {
        long long v = Term();
        while (m_lex.IsPunct("+") || m_lex.IsPunct("-")) {
            const bool add = m_lex.Next().text == "+";
            const long long r = Term();
            v = add ? v + r : v - r;
        }
        return v;
    }

    long long Expr() {
        long long v = Sum();
        while (m_lex.IsPunct("|") || m_lex.IsPunct("&")) {
            const bool orOp = m_lex.Next().text == "|";
            const long long r = Sum();
            v = orOp ? (v | r) : (v & r);
        }
        return v;
    }

    // A style list: terms joined by '|', "NOT x" clearing x from the defaults too.
    long long Style(long long defaults) {
        long long set = 0, cleared = 0;
        for (;;) {
            if (m_lex.IsKeyword("NOT")) {
                m_lex.Next();
                cleared |= Sum();
            } else {
                set |= Sum();
            }
            if (!m_lex.IsPunct("|"))
                break;
            m_lex.Next();
        }
        return ((defaults & ~cleared) | set) & 0xFFFFFFFFLL;
    }

    std::string String() {
        const Token t = m_lex.Next();
        if (t.kind != Tok::String)
            throw Error(t.where + ": expected a string before '" + t.text + "'");
        return t.str;
    }

    bool Comma() {
        if (!m_lex.IsPunct(","))
            return false;
        m_lex.Next();
        return true;
    }

    void StringTable() {
        SkipMemoryOptions();
        while (!m_lex.IsBegin()) {  // LANGUAGE and the like
            if (m_lex.IsKeyword("LANGUAGE")) {
                m_lex.Next();
                Expr();
                m_lex.Expect(",");
                Expr();
            } else {
                throw Error(m_lex.Peek().where + ": expected BEGIN");
            }
        }
        m_lex.Next();
        while (!m_lex.IsEnd()) {
            const std::string where = m_lex.Peek().where;
            const long long id = Expr();
            Comma();
            const std::string text = String();
            if (id < 0 || id > 0xFFFF)
                throw Error(where + ": string id out of range");
            if (!m_script.strings.emplace(id, text).second)
                throw Error(where + ": string " + std::to_string(id) + " defined twice");
        }
        m_lex.Next();
    }

    void DialogResource() {
        Dialog d;
        d.where = m_lex.Peek().where;
        d.id = Expr();
        const bool ex = m_lex.IsKeyword("DIALOGEX");
        m_lex.Next();
        SkipMemoryOptions();
        d.x = Expr();
        m_lex.Expect(",");
        d.y = Expr();
        m_lex.Expect(",");
        d.cx = Expr();
        m_lex.Expect(",");
        d.cy = Expr();
        if (ex && Comma())
            Expr();  // help id
        bool hasStyle = false;
        while (!m_lex.IsBegin()) {
            if (m_lex.IsKeyword("STYLE")) {
                m_lex.Next();
                d.style = Style(0);
                hasStyle = true;
            } else if (m_lex.IsKeyword("EXSTYLE")) {
                m_lex.Next();
                d.exStyle = Style(0);
            } else if (m_lex.IsKeyword("CAPTION")) {
                m_lex.Next();
                d.caption = String();
            } else if (m_lex.IsKeyword("FONT")) {
                m_lex.Next();
                d.pointSize = Expr();
                m_lex.Expect(",");
                d.face = String();
                if (Comma()) {
                    d.weight = Expr();
                    if (Comma()) {
                        d.italic = Expr();
                        if (Comma())
                            Expr();  // charset
                    }
                }
            } else if (m_lex.IsKeyword("LANGUAGE")) {
                m_lex.Next();
                Expr();
                m_lex.Expect(",");
                Expr();
            } else if (m_lex.IsKeyword("MENU") || m_lex.IsKeyword("CLASS")) {
                throw Error(m_lex.Peek().where + ": dialog menus and classes are not supported");
            } else {
                throw Error(m_lex.Peek().where + ": unexpected '" + m_lex.Peek().text +
                            "' in dialog header");
            }
        }
        // As rc does: a caption implies WS_CAPTION; FONT implies DS_SETFONT.
        if (!hasStyle)
            d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        if (!d.caption.empty())
            d.style |= WS_CAPTION;
        if (!d.face.empty())
            d.style |= DS_SETFONT;
        m_lex.Next();
        while (!m_lex.IsEnd())
            d.controls.push_back(ControlStatement());
        m_lex.Next();
        for (const auto& other : m_script.dialogs)
            if (other.id == d.id)
                throw Error(d.where + ": dialog " + std::to_string(d.id) + " defined twice");
        m_script.dialogs.push_back(std::move(d));
    }

    void Rect(Control& c) {
        c.x = Expr();
        m_lex.Expect(",");
        c.y = Expr();
        m_lex.Expect(",");
        c.cx = Expr();
        m_lex.Expect(",");
        c.cy = Expr();
    }

    Control ControlStatement() {
        const Token kw = m_lex.Next();
        const std::string k = Lexer::Upper(kw.text);
        const long long base = WS_CHILD | WS_VISIBLE;
        Control c{};
        c.exStyle = 0;
        if (kw.kind != Tok::Name)
            throw Error(kw.where + ": expected a control before '" + kw.text + "'");
        if (k == "CONTROL") {
            c.text = String();
            m_lex.Expect(",");
            c.id = Expr();
            m_lex.Expect(",");
            c.className = ClassName(String(), kw.where);
            m_lex.Expect(",");
            c.style = Style(base);
            m_lex.Expect(",");
            Rect(c);
            if (Comma())
                c.exStyle = Style(0);
            return c;
        }
        struct Kind {
            const char* keyword;
            const char* className;
            long long defaults;
            bool hasText;
        };
        static const Kind kinds[] = {
            {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
            {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
            {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
            {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
            {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
            {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {"RADIOBUTTON", "Button", BS_RADIOBUTTON, true},
            {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, true},
            {"GROUPBOX", "Button", BS_GROUPBOX, true},
            {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
        };
        for (const Kind& kind : kinds) {
            if (k != kind.keyword)
                continue;
            c.className = kind.className;
            if (kind.hasText) {
                c.text = String();
                m_lex.Expect(",");
            }
            c.id = Expr();
            m_lex.Expect(",");
            Rect(c);
            c.style = base | kind.defaults;
            if (Comma()) {
                c.style = Style(base | kind.defaults);
                if (Comma())
                    c.exStyle = Style(0);
            }
            return c;
        }
        throw Error(kw.where + ": unsupported control '" + kw.text + "'");
    }

    // Predefined classes take the names Windows reports for them.
    static std::string ClassName(const std::string& name, const std::string& where) {
        static const char* predefined[] = {"Button",  "Edit",      "Static",
                                           "ListBox", "ScrollBar", "ComboBox"};
        for (const char* p : predefined)
            if (Lexer::Upper(name) == Lexer::Upper(p))
                return p;
        if (name.empty())
            throw Error(where + ": empty class name");
        return name;
    }

    void VersionResource() {
        Version& v = m_script.version;
        const std::string where = m_lex.Peek().where;
        if (Expr() != 1)
            throw Error(where + ": the version resource must be VS_VERSION_INFO (1)");
        if (v.present)
            throw Error(where + ": second VERSIONINFO");
        m_lex.Next();  // VERSIONINFO
        v.present = true;
        while (!m_lex.IsBegin()) {
            const Token t = m_lex.Next();
            const std::string k = Lexer::Upper(t.text);
            if (k == "FILEVERSION" || k == "PRODUCTVERSION") {
                long long* out = k == "FILEVERSION" ? v.fileVersion : v.productVersion;
                for (int i = 0; i < 4; ++i) {
                    out[i] = Expr();
                    if (i < 3 && !Comma())
                        break;
                }
            } else if (k == "FILEFLAGSMASK") {
                v.flagsMask = Expr();
            } else if (k == "FILEFLAGS") {
                v.flags = Expr();
            } else if (k == "FILEOS") {
                v.os = Expr();
            } else if (k == "FILETYPE") {
                v.type = Expr();
            } else if (k == "FILESUBTYPE") {
                v.subtype = Expr();
            } else {
                throw Error(t.where + ": unexpected '" + t.text + "' in VERSIONINFO");
            }
        }
        m_lex.Next();
        while (!m_lex.IsEnd()) {
            const Token b = m_lex.Next();
            if (Lexer::Upper(b.text) != "BLOCK")
                throw Error(b.where + ": expected BLOCK");
            const std::string name = String();
            if (!m_lex.IsBegin())
                throw Error(m_lex.Peek().where + ": expected BEGIN");
            m_lex.Next();
            if (name == "StringFileInfo") {
                while (!m_lex.IsEnd()) {
                    const Token inner = m_lex.Next();
                    if (Lexer::Upper(inner.text) != "BLOCK")
                        throw Error(inner.where + ": expected BLOCK");
                    v.block = String();
                    if (!m_lex.IsBegin())
                        throw Error(m_lex.Peek().where + ": expected BEGIN");
                    m_lex.Next();
                    while (!m_lex.IsEnd()) {
                        const Token val = m_lex.Next();
                        if (Lexer::Upper(val.text) != "VALUE")
                            throw Error(val.where + ": expected VALUE");
                        const std::string key = String();
                        m_lex.Expect(",");
                        v.values.emplace_back(key, String());
                    }
                    m_lex.Next();
                }
            } else if (name == "VarFileInfo") {
                while (!m_lex.IsEnd()) {
                    const Token val = m_lex.Next();
                    if (Lexer::Upper(val.text) != "VALUE")
                        throw Error(val.where + ": expected VALUE");
                    if (String() != "Translation")
                        throw Error(val.where + ": only Translation is known in VarFileInfo");
                    m_lex.Expect(",");
                    v.lang = Expr();
                    m_lex.Expect(",");
                    v.codePage = Expr();
                }
            } else {
                throw Error(b.where + ": unknown block \"" + name + "\"");
            }
            m_lex.Next();
        }
        m_lex.Next();
    }

    Lexer& m_lex;
    Script m_script;
};

// ---- Output.

// A wide literal whose every non-ASCII or special character is a universal name.
std::string WideLiteral(const std::string& utf8) {
    std::string out = "L\"";
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = b;
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || i + extra >= utf8.size() + (extra ? 0 : 1))
            throw Error("invalid UTF-8 in a string");
        if (extra) {
            cp = b & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                const unsigned char n = static_cast<unsigned char>(utf8[i + k]);
                if ((n & 0xC0) != 0x80)
                    throw Error("invalid UTF-8 in a string");
                cp = (cp << 6) | (n & 0x3F);
            }
        }
        i += 1 + extra;
        char buf[16];
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp >= 0x20 && cp < 0x7F && cp != '?') {
            out += static_cast<char>(cp);
        } else if (cp < 0xA0) {
            // Control characters have no universal name in C++: octal escapes.
            std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned>(cp));
            out += buf;
        } else {
            std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(cp));
            out += buf;
        }
    }
    return out + "\"";
}

std::string Hex(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%08llXu", static_cast<unsigned long long>(v) & 0xFFFFFFFFULL);
    return buf;
}

std::string Generate(const Script& s, const std::string& name, const std::string& source) {
    std::ostringstream o;
    o << "// Generated by wrc from " << source << ". Do not edit.\n"
      << "#include \"winplat/resources.h\"\n\nnamespace {\n\n";
    for (const auto& d : s.dialogs) {
        if (d.controls.empty())
            continue;
        o << "const winplat::DialogItemTemplate kDialog" << d.id << "Items[] = {\n";
        for (const auto& c : d.controls)
            o << "    {" << WideLiteral(c.className) << ", " << WideLiteral(c.text) << ", "
              << static_cast<int>(static_cast<short>(c.id)) << ", " << Hex(c.style) << ", "
              << Hex(c.exStyle) << ", " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy
              << "},\n";
        o << "};\n\n";
    }
    o << "const winplat::DialogTemplate kDialogs[] = {\n";
    for (const auto& d : s.dialogs)
        o << "    {" << d.id << ", " << WideLiteral(d.caption) << ", " << Hex(d.style) << ", "
          << Hex(d.exStyle) << ", " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << ", "
          << d.pointSize << ", " << d.weight << ", " << d.italic << ", " << WideLiteral(d.face)
          << ", "
          << (d.controls.empty() ? std::string("nullptr")
                                 : "kDialog" + std::to_string(d.id) + "Items")
          << ", " << d.controls.size() << "},\n";
    if (s.dialogs.empty())
        o << "    {0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0},\n";
    o << "};\n\nconst winplat::StringTableEntry kStrings[] = {\n";
    for (const auto& e : s.strings)
        o << "    {" << e.first << ", " << WideLiteral(e.second) << "},\n";
    if (s.strings.empty())
        o << "    {0, nullptr},\n";
    o << "};\n\n";
    if (s.version.present) {
        const Version& v = s.version;
        o << "const winplat::VersionValue kVersionValues[] = {\n";
        for (const auto& kv : v.values)
            o << "    {" << WideLiteral(kv.first) << ", " << WideLiteral(kv.second) << "},\n";
        if (v.values.empty())
            o << "    {nullptr, nullptr},\n";
        o << "};\n\nconst winplat::VersionInfoTemplate kVersion = {\n"
          << "    {" << v.fileVersion[0] << ", " << v.fileVersion[1] << ", " << v.fileVersion[2]
          << ", " << v.fileVersion[3] << "},\n"
          << "    {" << v.productVersion[0] << ", " << v.productVersion[1] << ", "
          << v.productVersion[2] << ", " << v.productVersion[3] << "},\n"
          << "    " << Hex(v.flagsMask) << ", " << Hex(v.flags) << ", " << Hex(v.os) << ", "
          << Hex(v.type) << ", " << Hex(v.subtype) << ",\n"
          << "    " << WideLiteral(v.block) << ", kVersionValues, " << v.values.size() << ", "
          << v.lang << ", " << v.codePage << "};\n\n";
    }
    o << "const winplat::ModuleResources kResources = {kDialogs, " << s.dialogs.size()
      << ", kStrings, " << s.strings.size() << ", " << (s.version.present ? "&kVersion" : "nullptr")
      << "};\n\n"
      << "// The module is whatever shared object (or program) these tables are linked into.\n"
      << "struct Registrar {\n"
      << "    HINSTANCE module;\n"
      << "    Registrar() : module(winplat::ModuleHandleFromAddress(&kResources))\n"
      << "    {\n"
      << "        winplat::RegisterModuleResources(module, &kResources);\n"
      << "    }\n"
      << "    ~Registrar() { winplat::UnregisterModuleResources(module); }\n"
      << "} g_registrar;\n\n"
      << "}  // namespace\n\n"
      << "// The handle the tables are registered under.\n"
      << "HINSTANCE " << name << "ResourceModule()\n{\n    return g_registrar.module;\n}\n";
    return o.str();
}

int Usage() {
    std::cerr << "usage: wrc INPUT.rc -o OUTPUT.cpp [-n NAME] [-I DIR]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output, name = "Module";
    std::vector<std::string> includes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "-o" || a == "-n" || a == "-I") && i + 1 < argc) {
            (a == "-o"   ? output
             : a == "-n" ? name
                         : (includes.emplace_back(), includes.back())) = argv[++i];
        } else if (a.rfind("-I", 0) == 0 && a.size() > 2) {
            includes.push_back(a.substr(2));
        } else if (!a.empty() && a[0] != '-' && input.empty()) {
            input = a;
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty())
        return Usage();
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            std::cerr << "wrc: -n needs an identifier\n";
            return 2;
        }
    try {
        Preprocessor pp(includes);
        std::vector<Line> lines;
        pp.Run(input, lines);
        Lexer lex(lines, pp.Defines());
        Parser parser(lex);
        const Script script = parser.Parse();
        const std::string code = Generate(script, name, input.substr(input.find_last_of('/') + 1));
        // Written beside the target and renamed: a failed run leaves no half file.
        const std::string tmp = output + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary);
            out << code;
            if (!out.flush()) {
                std::cerr << "wrc: cannot write " << tmp << "\n";
                std::remove(tmp.c_str());
                return 1;
            }
        }
        if (std::rename(tmp.c_str(), output.c_str()) != 0) {
            std::cerr << "wrc: cannot write " << output << "\n";
            std::remove(tmp.c_str());
            return 1;
        }
    } catch (const Error& e) {
        std::cerr << "wrc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
