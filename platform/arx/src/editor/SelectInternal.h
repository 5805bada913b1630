// Shared by the selection calls: the drawing's selectable entities, picks,
// filters and the store of selection sets.
#pragma once

#include <string>
#include <vector>

#include "acedsel.h"
#include "dbmain.h"

// Which entities a way of selecting reaches, as the host's layers rule it:
// picks, windows and Last see only what is shown (layer on and thawed);
// ALL takes what is on thawed layers; mode "X" takes everything.
enum class AcedReach { Visible, Thawed, Everything };

// Model-space entities of the working database that are not erased, in
// drawing order.
std::vector<AcDbObjectId> acedSelectableEntities(AcedReach reach = AcedReach::Visible);

// Parses "x,y" or "x,y,z" (blanks allowed around numbers).
bool acedParsePoint(const std::wstring& text, AcGePoint3d& pt);

// The entity nearest to pt in plan within the pick box, or null.
AcDbObjectId acedPickAt(const AcGePoint3d& pt);

// Entities whose plan extents lie wholly inside (window) or touch
// (crossing) the rectangle of two corners, in drawing order.
std::vector<AcDbObjectId> acedEntitiesInRect(const AcGePoint3d& c1, const AcGePoint3d& c2,
                                             bool crossing);

// A compiled selection filter. Supports group 0 (type names, wildcards,
// comma lists) and 8 (layer names); anything else makes it invalid.
class AcedSelFilter {
public:
    explicit AcedSelFilter(const resbuf* filter);
    bool isValid() const { return m_valid; }
    bool accepts(const AcDbObjectId& id) const;

private:
    bool m_valid = true;
    std::vector<std::wstring> m_types;
    std::vector<std::wstring> m_layers;
};

// The store: a new set, or false when the host's 128 sets are in use.
bool acedNewSelectionSet(const std::vector<AcDbObjectId>& ids, ads_name ss);
std::vector<AcDbObjectId>* acedFindSelectionSet(const ads_name ss);

// The previous selection set ("P").
const std::vector<AcDbObjectId>& acedPreviousSelection();
void acedSetPreviousSelection(const std::vector<AcDbObjectId>& ids);

std::wstring acedUpper(const std::wstring& s);
std::wstring acedTrim(const std::wstring& s);
