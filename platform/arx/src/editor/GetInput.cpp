// The editor's get calls: keywords, strings, numbers and points.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "../core/HostState.h"
#include "acedads.h"
#include "acutads.h"

namespace {

struct Keyword {
    std::wstring text;    // as written in the list, without ",ABBR"
    std::wstring global;  // the global keyword at the same place, or text
    std::wstring abbrev;  // explicit abbreviation after ',' ("" if none)
};

std::vector<std::wstring> splitBlanks(const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t c : text) {
        if (std::iswspace(c)) {
            if (!word.empty())
                words.push_back(word), word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// "Yes No" or "Oui Non _Yes No": local keywords, then "_" and the global ones.
std::vector<Keyword> parseKeywords(const std::wstring& list) {
    std::vector<std::wstring> words = splitBlanks(list);
    std::vector<std::wstring> local, global;
    bool inGlobal = false;
    for (std::wstring& word : words) {
        if (!inGlobal && word[0] == L'_') {
            inGlobal = true;
            word.erase(0, 1);
            if (word.empty())
                continue;
        }
        (inGlobal ? global : local).push_back(word);
    }
    std::vector<Keyword> keywords;
    for (size_t i = 0; i < local.size(); ++i) {
        Keyword k;
        std::wstring word = local[i];
        size_t comma = word.find(L',');
        if (comma != std::wstring::npos) {
            k.abbrev = word.substr(comma + 1);
            word.erase(comma);
        }
        k.text = word;
        k.global = i < global.size() ? global[i] : word;
        size_t gComma = k.global.find(L',');
        if (gComma != std::wstring::npos)
            k.global.erase(gComma);
        keywords.push_back(k);
    }
    return keywords;
}

// The host's rule: the capital letters are the abbreviation. An answer is the
// abbreviation alone, or any prefix of the keyword that takes in every
// capital ("LType": lt, lty ... ltype; "eXit": x, ex ... exit). A keyword with
// no capitals, or only capitals, must be typed whole; "LTYPE,LT" names its
// abbreviation after the comma.
bool matches(const std::wstring& keyword, const std::wstring& abbrev, const std::wstring& input) {
    std::wstring upperKey = acHostUpper(keyword);
    std::wstring upperIn = acHostUpper(input);
    if (upperIn.empty() || upperIn.size() > upperKey.size())
        return false;
    bool isPrefix = upperKey.compare(0, upperIn.size(), upperIn) == 0;
    if (!abbrev.empty())
        return isPrefix && upperIn.size() >= abbrev.size();

    std::wstring caps;
    size_t lastCap = 0;
    bool anyLower = false;
    for (size_t i = 0; i < keyword.size(); ++i) {
        if (std::iswupper(keyword[i]))
            caps += keyword[i], lastCap = i;
        anyLower = anyLower || std::iswlower(keyword[i]);
    }
    if (caps.empty() || !anyLower)
        return upperIn == upperKey;
    return upperIn == caps || (isPrefix && upperIn.size() > lastCap);
}

bool matchKeyword(const std::wstring& list, const std::wstring& input, std::wstring& result) {
    std::vector<Keyword> keywords = parseKeywords(list);
    // "_Word" answers with a global keyword.
    if (input.size() > 1 && input[0] == L'_') {
        std::wstring global = input.substr(1);
        for (const Keyword& k : keywords) {
            if (matches(k.global, L"", global)) {
                result = k.global;
                return true;
            }
        }
        return false;
    }
    for (const Keyword& k : keywords) {
        if (matches(k.text, k.abbrev, input)) {
            result = k.global;
            return true;
        }
    }
    return false;
}

// What acedInitGet set applies to the next get call only.
struct InitGet {
    int bits;
    std::wstring keywords;
};

InitGet takeInitGet() {
    AcHost::State& s = acHostState();
    InitGet init{s.initGetBits, s.initGetKeywords};
    s.initGetBits = 0;
    s.initGetKeywords.clear();
    return init;
}

enum class Got { Value, Keyword, None, Cancel };

// What a get call makes of one answer: its value, not its kind of input (a
// keyword may still match), or refused with a message already shown.
enum class Verdict { Take, Other, Refused };

// Reads answers until `judge` takes one, a keyword matches, Enter is allowed,
// or the user cancels; anything else shows `invalidText` and asks again.
template <typename Judge>
Got getLoop(const ACHAR* prompt, const InitGet& init, Judge judge, const wchar_t* invalidText) {
    AcHost& host = AcHost::instance();
    std::wstring shown = prompt != nullptr ? prompt : L"";
    for (;;) {
        std::wstring answer;
        AcHost::Answer a = host.readAnswer(shown, answer);
        if (a == AcHost::Answer::Cancel)
            return Got::Cancel;
        if (a == AcHost::Answer::Enter) {
            if ((init.bits & RSG_NONULL) == 0)
                return Got::None;
            continue;
        }
        Verdict verdict = judge(answer);
        if (verdict == Verdict::Take)
            return Got::Value;
        if (verdict == Verdict::Refused)
            continue;
        std::wstring keyword;
        if (!init.keywords.empty() && matchKeyword(init.keywords, answer, keyword)) {
            acHostState().lastKeyword = keyword;
            return Got::Keyword;
        }
        host.print(invalidText);
    }
}

int statusOf(Got got) {
    switch (got) {
        case Got::Value:
            return RTNORM;
        case Got::Keyword:
            return RTKWORD;
        case Got::None:
            return RTNONE;
        case Got::Cancel:
            return RTCAN;
    }
    return RTERROR;
}

bool parseReal(const std::wstring& text, double& value) {
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    value = std::wcstod(text.c_str(), &end);
    return end != nullptr && *end == L'\0' && std::isfinite(value);
}

// "x,y" or "x,y,z"; "@dx,dy[,dz]" relative to `base` when there is one.
bool parsePoint(const std::wstring& text, const double* base, double* point, bool& hadZ) {
    std::wstring body = text;
    bool relative = !body.empty() && body[0] == L'@';
    if (relative) {
        if (base == nullptr)
            return false;
        body.erase(0, 1);
    }
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = body.find(L',', start);
        parts.push_back(acHostTrim(body.substr(start, comma - start)));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    double values[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parseReal(parts[i], values[i]))
            return false;
    hadZ = parts.size() == 3;
    for (int i = 0; i < 3; ++i)
        point[i] = relative ? base[i] + values[i] : values[i];
    return true;
}

Verdict checkNumber(const InitGet& init, double value) {
    const wchar_t* complaint = nullptr;
    bool noZero = (init.bits & RSG_NOZERO) != 0, noNeg = (init.bits & RSG_NONEG) != 0;
    if ((noZero && value == 0.0) || (noNeg && value < 0.0))
        complaint = noZero && noNeg ? L"Value must be positive and nonzero.\n"
                    : noZero        ? L"Value must be nonzero.\n"
                                    : L"Value must be positive.\n";
    if (complaint == nullptr)
        return Verdict::Take;
    AcHost::instance().print(complaint);
    return Verdict::Refused;
}

// Copies at most what the answer needs, within the documented buffer size.
void copyOut(ACHAR* result, const std::wstring& text, size_t capacity) {
    size_t length = std::min(text.size(), capacity - 1);
    std::wmemcpy(result, text.c_str(), length);
    result[length] = L'\0';
}

const size_t kAnswerBuffer = 512;  // what ObjectARX documents for keyword answers
const size_t kStringLimit = 132;   // the longest string acedGetString returns

}  // namespace

bool acHostMatchKeyword(const std::wstring& keywordList, const std::wstring& input,
                        std::wstring& keyword) {
    return matchKeyword(keywordList, input, keyword);
}

int acedInitGet(int val, const ACHAR* kwl) {
    AcHost::State& s = acHostState();
    s.initGetBits = val;
    s.initGetKeywords = kwl != nullptr ? kwl : L"";
    return RTNORM;
}

int acedGetKword(const ACHAR* prompt, ACHAR* result) {
    InitGet init = takeInitGet();
    if (result == nullptr)
        return RTERROR;
    Got got = getLoop(
        prompt, init, [](const std::wstring&) { return Verdict::Other; },
        L"Invalid option keyword.\n");
    if (got == Got::Keyword) {
        copyOut(result, acHostState().lastKeyword, kAnswerBuffer);
        return RTNORM;
    }
    if (got == Got::None)
        result[0] = L'\0';
    return statusOf(got);
}

int acedGetInput(ACHAR* str) {
    if (str == nullptr)
        return RTERROR;
    copyOut(str, acHostState().lastKeyword, kAnswerBuffer);
    return RTNORM;
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufLen) {
    takeInitGet();
    if (result == nullptr || bufLen == 0)
        return RTERROR;
    std::wstring answer;
    AcHost::Answer a = AcHost::instance().readAnswer(prompt != nullptr ? prompt : L"", answer);
    if (a == AcHost::Answer::Cancel)
        return RTCAN;
    // Without cronly a blank ends the answer, as the space bar does.
    if (!cronly) {
        size_t blank = answer.find_first_of(L" \t");
        if (blank != std::wstring::npos)
            answer.erase(blank);
    }
    copyOut(result, answer, bufLen);
    return answer.size() >= bufLen ? RTINPUTTRUNCATED : RTNORM;
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result) {
    return acedGetString(cronly, prompt, result, kStringLimit + 1);
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
    InitGet init = takeInitGet();
    if (result == nullptr)
        return RTERROR;
    double value = 0;
    Got got = getLoop(
        prompt, init,
        [&](const std::wstring& text) {
            return parseReal(text, value) ? checkNumber(init, value) : Verdict::Other;
        },
        L"Requires numeric value.\n");
    if (got == Got::Value)
        *result = value;
    return statusOf(got);
}

int acedGetInt(const ACHAR* prompt, int* result) {
    InitGet init = takeInitGet();
    if (result == nullptr)
        return RTERROR;
    long value = 0;
    Got got = getLoop(
        prompt, init,
        [&](const std::wstring& text) {
            wchar_t* end = nullptr;
            value = std::wcstol(text.c_str(), &end, 10);
            if (text.empty() || end == nullptr || *end != L'\0')
                return Verdict::Other;
            if (value < -32768 || value > 32767) {
                AcHost::instance().print(L"Requires an integer between -32768 and 32767.\n");
                return Verdict::Refused;
            }
            return checkNumber(init, static_cast<double>(value));
        },
        L"Requires an integer value.\n");
    if (got == Got::Value)
        *result = static_cast<int>(value);
    return statusOf(got);
}

int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result) {
    InitGet init = takeInitGet();
    if (result == nullptr)
        return RTERROR;
    double point[3];
    Got got = getLoop(
        prompt, init,
        [&](const std::wstring& text) {
            bool hadZ = false;
            return parsePoint(text, pt, point, hadZ) ? Verdict::Take : Verdict::Other;
        },
        init.keywords.empty() ? L"Invalid point.\n" : L"Point or option keyword required.\n");
    if (got == Got::Value)
        std::memcpy(result, point, sizeof point);
    return statusOf(got);
}

int acedGetCorner(const ads_point pt, const ACHAR* prompt, ads_point result) {
    return acedGetPoint(pt, prompt, result);
}

// A distance typed as a number, or as a point whose distance from the base
// point (asked for when there is none) is taken.
int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result) {
    InitGet init = takeInitGet();
    if (result == nullptr)
        return RTERROR;
    double value = 0;
    bool cancelled = false;
    Got got = getLoop(
        prompt, init,
        [&](const std::wstring& text) {
            if (parseReal(text, value))
                return checkNumber(init, value);
            double first[3];
            bool hadZ = false;
            if (!parsePoint(text, pt, first, hadZ))
                return Verdict::Other;
            double second[3];
            if (pt != nullptr) {
                std::memcpy(second, pt, sizeof second);
            } else {
                std::wstring answer;
                for (;;) {
                    AcHost::Answer a =
                        AcHost::instance().readAnswer(L"Specify second point: ", answer);
                    if (a == AcHost::Answer::Cancel) {
                        cancelled = true;
                        return Verdict::Take;
                    }
                    if (parsePoint(answer, first, second, hadZ))
                        break;
                    AcHost::instance().print(L"Invalid point.\n");
                }
            }
            value = acutDistance(first, second);
            return checkNumber(init, value);
        },
        init.keywords.empty() ? L"Requires numeric distance or two points.\n"
                              : L"Requires numeric distance, two points, or option keyword.\n");
    if (cancelled)
        return RTCAN;
    if (got == Got::Value)
        *result = value;
    return statusOf(got);
}
