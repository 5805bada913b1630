// What the host's own commands share: reading points, distances, keywords
// and colours from the editor's input as the command line does, and putting
// what they make into model space.
#pragma once

#include "dbcolor.h"
#include "gepnt3d.h"

#include <string>
#include <vector>

class AcDbEntity;

namespace hostcmd {

enum class Got { Value, Keyword, Enter, Cancel };

// A point typed as "x,y" or "x,y,z"; hasZ tells which.
Got GetPoint(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
             AcGePoint3d& point, bool& hasZ, std::wstring& keyword);
// A number, or a point whose distance from base (when given) is the value.
Got GetDistance(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
                const AcGePoint3d* base, double& value, std::wstring& keyword);
// Distance prompts that refuse zero (and, with positive, negative values).
Got GetNonzeroDistance(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
                       const AcGePoint3d* base, bool positive, double& value,
                       std::wstring& keyword);
// A keyword of the list, or Enter.
Got GetKeyword(const std::wstring& prompt, const std::vector<std::wstring>& keywords,
               std::wstring& keyword);
Got GetText(const std::wstring& prompt, std::wstring& text);

// The keyword of the list that the answer names ("_" prefix allowed, any
// case, at least the capitalised abbreviation), or empty.
std::wstring MatchKeyword(const std::wstring& answer, const std::vector<std::wstring>& keywords);

// "1".."255", a standard colour name, and optionally BYLAYER/BYBLOCK.
bool ParseColor(const std::wstring& text, bool allowByLayerBlock, AcCmColor& color);
// "r,g,b", each 0..255: a true colour.
bool ParseRgb(const std::wstring& text, AcCmColor& color);
// As the command line shows a colour: "BYLAYER", "1 (red)", "17", "255,0,0".
std::wstring ColorText(const AcCmColor& color);

void Print(const std::wstring& text);
// The status of a command that a prompt cancelled (the prompt has already
// said "*Cancel*").
int Cancelled();

// Appends to model space of the working database on the current layer with
// the current colour and closes it; deletes it if the append fails.
bool AppendToModelSpace(AcDbEntity* entity);

}  // namespace hostcmd
